/*
 * Exercises the automation object of the control by reading and writing properties by name and
 * comparing the results with the control behind it. Puts have to behave like the control's own
 * setters, including their side effects, change notifications and failures. Gets have to return
 * the current state, including a rule collection that is replaced on loading. The fixture leaves
 * the control without a form in hold, though one is in the container, and the failure test depends
 * on that.
 */
#include <doubles/RecordingAboutBox.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fitwell::dispatch {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class FitwellDispatchTest : public ::testing::Test {
 protected:
  // The half twip in 6000.5 is there to make the rounding of the copied width visible: half to
  // even gives 6000.
  FitwellDispatchTest() {
    container_.members().push_back(
        std::make_shared<memory::InMemoryForm>("Form1", 6000.5f, 4000.0f));
  }

  memory::InMemoryContainer container_;
  RecordingAboutBox about_;
  // Declared after the container and the about box, as it keeps using both and must be destroyed
  // before them.
  std::shared_ptr<Fitwell> control_ = std::make_shared<Fitwell>(container_, &about_);
  FitwellDispatch object_{control_};
};

TEST_F(FitwellDispatchTest, PutsGoThroughTheControlsSetters) {
  // The five puts mix value types and letter case, and each must notify the container exactly
  // once. The sizes are overwritten further down, so here only the conversions and the count
  // matter.
  PutProperty(object_, "MinFormSizeY", Variant::OfDouble(1234.5));
  PutProperty(object_, "maxformsizex", Variant::OfInt32(7000));
  PutProperty(object_, "MaxFormSizeY", Variant::OfInt16(5000));
  PutProperty(object_, "Enabled", Variant::OfBoolean(kFalse));
  PutProperty(object_, "EnforceFormSize", Variant::OfBoolean(kFalse));
  EXPECT_EQ(container_.property_changed_count(), 5);

  // Setting the flag false copies the form's size all the same, rounded half to even.
  PutProperty(object_, "UseCurrentFormSizeAsMin", Variant::OfBoolean(kFalse));
  // The Int32 value -1 is accepted for a flag and reads back as True. Setting it also copies the
  // screen's size, so 15360 and 11520 replace the 7000 and 5000 put earlier.
  PutProperty(object_, "UseScreenSizeAsMax", Variant::OfInt32(-1));

  const std::pair<const char*, Variant> expected[] = {
      {"MinFormSizeX", Variant::OfInt32(6000)},
      {"MinFormSizeY", Variant::OfInt32(4000)},
      {"MaxFormSizeX", Variant::OfInt32(15360)},
      {"MaxFormSizeY", Variant::OfInt32(11520)},
      {"UseCurrentFormSizeAsMin", Variant::OfBoolean(kFalse)},
      {"UseScreenSizeAsMax", Variant::OfBoolean(kTrue)},
      {"Enabled", Variant::OfBoolean(kFalse)},
      {"EnforceFormSize", Variant::OfBoolean(kFalse)},
  };
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(GetProperty(object_, name), value) << name;
  }
  EXPECT_EQ(control_->MinFormSizeX(), 6000);
  EXPECT_EQ(control_->UseScreenSizeAsMax(), kTrue);
}

TEST_F(FitwellDispatchTest, GetsReadEachSettingOfItsOwn) {
  // Distinct flags, none of which starts enforcement or a resize pass.
  control_->SetEnforceFormSize(Boolean{2});
  control_->SetEnabled(kFalse);
  // Set before the maximums, because setting this flag can copy the screen's size over them. In
  // this order the 3 and 4 below survive.
  control_->SetUseScreenSizeAsMax(Boolean{3});
  control_->SetMinFormSizeX(1);
  control_->SetMinFormSizeY(2);
  control_->SetMaxFormSizeX(3);
  control_->SetMaxFormSizeY(4);
  // Set last on purpose: it replaces the minimums 1 and 2 with the form's 6000 and 4000, which the
  // gets below expect.
  control_->SetUseCurrentFormSizeAsMin(kTrue);

  // Flags come back with their raw value, so a 2 stays 2 and is not turned into True. The
  // differing values would expose a get that reads the wrong setting.
  EXPECT_EQ(GetProperty(object_, "EnforceFormSize"), Variant::OfBoolean(2));
  EXPECT_EQ(GetProperty(object_, "Enabled"), Variant::OfBoolean(kFalse));
  EXPECT_EQ(GetProperty(object_, "UseCurrentFormSizeAsMin"), Variant::OfBoolean(kTrue));
  EXPECT_EQ(GetProperty(object_, "UseScreenSizeAsMax"), Variant::OfBoolean(3));
  EXPECT_EQ(GetProperty(object_, "MinFormSizeX"), Variant::OfInt32(6000));
  EXPECT_EQ(GetProperty(object_, "MinFormSizeY"), Variant::OfInt32(4000));
  EXPECT_EQ(GetProperty(object_, "MaxFormSizeX"), Variant::OfInt32(3));
  EXPECT_EQ(GetProperty(object_, "MaxFormSizeY"), Variant::OfInt32(4));
}

TEST_F(FitwellDispatchTest, AFailureOfTheControlReachesTheCaller) {
  // While the control holds no form, enabling it cannot run the resize pass.
  EXPECT_THAT([&] { PutProperty(object_, "Enabled", Variant::OfBoolean(kTrue)); },
              ThrowsMessage<Error>(HasSubstr("no host form")));
  // The setter stores the flag before it runs the resize pass and does not undo it when the pass
  // fails. The notification is never reached, so the count stays 0.
  EXPECT_EQ(GetProperty(object_, "Enabled"), Variant::OfBoolean(kTrue));
  EXPECT_EQ(container_.property_changed_count(), 0);
}

// Two reads in different letter case give equal values. The casts reach the collection inside each
// dispatch, as that is what has to match the control's own.
TEST_F(FitwellDispatchTest, ResizeObjectsIsTheLiveCollectionOnEveryRead) {
  const auto first = GetProperty(object_, "ResizeObjects");
  EXPECT_EQ(GetProperty(object_, "RESIZEOBJECTS"), first);
  const auto rules = std::dynamic_pointer_cast<ResizeObjectsDispatch>(first.AsObject());
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->Rules(), control_->ResizeObjects());

  // Loading the stored rules gives the control a new collection, which the next read returns.
  control_->ReadProperties(memory::InMemoryPropertyBag());
  const auto reloaded = std::dynamic_pointer_cast<ResizeObjectsDispatch>(
      GetProperty(object_, "ResizeObjects").AsObject());
  EXPECT_EQ(reloaded->Rules(), control_->ResizeObjects());
  // The object handed out before the load goes on referring to the old collection, so a host must
  // read the property again after loading.
  EXPECT_NE(reloaded->Rules(), rules->Rules());

  EXPECT_THAT([&] { PutProperty(object_, "ResizeObjects", first); },
              ThrowsMessage<Error>(HasSubstr("_Fitwell.ResizeObjects is read-only")));
}

// A method without a result answers with an empty Variant, not with a status value.
TEST_F(FitwellDispatchTest, ShowAboutShowsTheAboutBoxOnce) {
  EXPECT_EQ(CallMethod(object_, "ShowAbout"), Variant());
  EXPECT_EQ(about_.shown(), 1);
}

}  // namespace
}  // namespace fitwell::dispatch
