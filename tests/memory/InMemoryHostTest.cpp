#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::memory {
namespace {

using ::testing::ElementsAre;

TEST(InMemoryMemberTest, AMemberLackingAPropertyFailsToReadOrWriteIt) {
  InMemoryControl unnamed("Timer", std::nullopt);
  InMemoryControl left_only("Line", "Line1", std::nullopt,
                            Geometry{10.0f, std::nullopt, std::nullopt, std::nullopt});
  InMemoryForm bare(std::nullopt, std::nullopt, std::nullopt);

  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Name of an unnamed control", [&] { unnamed.ReadName(); }},
      {"Width of a control without one", [&] { left_only.ReadLength(MemberProperty::Width); }},
      {"writing Width of a control without one",
       [&] { left_only.WriteLength(MemberProperty::Width, 100); }},
      {"Name read as a length", [&] { left_only.ReadLength(MemberProperty::Name); }},
      {"Index of a control outside an array", [&] { left_only.ReadIndex(); }},
      {"Name of an unnamed form", [&] { bare.ReadName(); }},
      {"Height of a form without a size", [&] { bare.ReadLength(MemberProperty::Height); }},
      {"writing Width of a form without a size",
       [&] { bare.WriteLength(MemberProperty::Width, 1); }},
      {"Index of a form", [&] { InMemoryForm("Form1", 9000.0f, 6000.0f).ReadIndex(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.call(), Error);
  }
  // A failed write does not give the member the property.
  EXPECT_FALSE(left_only.geometry().width.has_value());
  EXPECT_FALSE(bare.geometry().width.has_value());
}

TEST(InMemoryMemberTest, IndexIsReadAsGivenIncludingNegativeValues) {
  EXPECT_EQ(InMemoryControl("OptionButton", "Option1", 2).ReadIndex(), 2);
  EXPECT_EQ(InMemoryControl("OptionButton", "Option1", 0).ReadIndex(), 0);
  // The platform never hands out -1, but tests of odd keys need a member that reports it.
  EXPECT_EQ(InMemoryControl("OptionButton", "Option1", -1).ReadIndex(), -1);
}

// A member that knows only how to read its index, as a host without the non-failing query.
class IndexOnly : public InMemoryControl {
 public:
  using InMemoryControl::InMemoryControl;
  std::optional<std::int32_t> ReadIndexIfAny() const override { return Member::ReadIndexIfAny(); }
};

// Asking for an index without failing gives what reading it gives, and nothing where reading it
// fails, whether the host answers itself or through ReadIndex.
TEST(InMemoryMemberTest, IndexIfAnyIsTheIndexWhereReadingItSucceeds) {
  const InMemoryForm form("Form1", 9000.0f, 6000.0f);
  const InMemoryControl outside("TextBox", "Text1");
  const InMemoryControl second("OptionButton", "Option1", 2);
  const InMemoryControl odd("OptionButton", "Option1", -1);
  const IndexOnly outside_by_reading("TextBox", "Text1");
  const IndexOnly second_by_reading("OptionButton", "Option1", 2);
  const Member* members[] = {
      &form, &outside, &second, &odd, &outside_by_reading, &second_by_reading};
  for (const Member* member : members) {
    SCOPED_TRACE(member->ReadName());
    std::optional<std::int32_t> read;
    const bool readable = SkipStepOnFailure([&] { read = member->ReadIndex(); });
    EXPECT_EQ(member->ReadIndexIfAny(), read);
    EXPECT_EQ(readable, read.has_value());
  }
  EXPECT_EQ(second_by_reading.ReadIndexIfAny(), 2);
  EXPECT_EQ(outside.ReadIndexIfAny(), std::nullopt);
}

TEST(InMemoryMemberTest, KeepsFractionalLengthsAsFloats) {
  InMemoryControl text("TextBox", "Text1", std::nullopt,
                       Geometry::Of(120.5f, 240.25f, 1500.75f, 375.5f));
  EXPECT_EQ(text.ReadLength(MemberProperty::Left), 120.5f);
  EXPECT_EQ(text.ReadLength(MemberProperty::Top), 240.25f);
  EXPECT_EQ(text.ReadLength(MemberProperty::Width), 1500.75f);
  EXPECT_EQ(text.ReadLength(MemberProperty::Height), 375.5f);

  text.WriteLength(MemberProperty::Width, 3001);
  EXPECT_EQ(text.ReadLength(MemberProperty::Width), 3001.0f);
  EXPECT_EQ(text.ReadLength(MemberProperty::Left), 120.5f);

  InMemoryForm form("Form1", 9000.5f, 6000.25f);
  EXPECT_EQ(form.ReadLength(MemberProperty::Width), 9000.5f);
  form.SetOuterSize(7000.75f, 5000.5f);
  EXPECT_EQ(form.ReadLength(MemberProperty::Width), 7000.75f);
  EXPECT_EQ(form.ReadLength(MemberProperty::Height), 5000.5f);
}

TEST(InMemoryMemberTest, ARefusedWriteFailsAndKeepsTheValue) {
  InMemoryControl text("TextBox", "Text1", std::nullopt, Geometry::Of(120, 240, 1500, 375));
  text.RefuseWrites(MemberProperty::Left);

  EXPECT_THROW(text.WriteLength(MemberProperty::Left, 500), Error);
  EXPECT_EQ(text.ReadLength(MemberProperty::Left), 120.0f);
  text.WriteLength(MemberProperty::Top, 300);
  EXPECT_EQ(text.ReadLength(MemberProperty::Top), 300.0f);
}

// Notes each event it receives as "<name> <event>" and may act on the form as it does.
class LoggingSink : public FormEvents {
 public:
  LoggingSink(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  void OnLoad() override { Note("Load"); }
  void OnResize() override { Note("Resize"); }
  void OnUnload() override { Note("Unload"); }

  std::function<void()> on_event;

 private:
  void Note(const char* event) {
    log_.push_back(name_ + " " + event);
    if (on_event) on_event();
  }
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(InMemoryFormTest, DeliversEachEventToTheSubscribersInTheOrderTheySubscribed) {
  InMemoryForm form("Form1", 9000.0f, 6000.0f);
  std::vector<std::string> log;
  LoggingSink first("first", log);
  LoggingSink second("second", log);
  form.Subscribe(first);
  form.Subscribe(second);
  form.Subscribe(first);  // already there: still one delivery each

  form.RaiseLoad();
  form.RaiseResize();
  form.RaiseUnload();

  EXPECT_EQ(form.subscriber_count(), 2u);
  EXPECT_THAT(log, ElementsAre("first Load", "second Load", "first Resize", "second Resize",
                               "first Unload", "second Unload"));
}

TEST(InMemoryFormTest, SubscriptionsChangedDuringAnEventTakeEffectAtOnce) {
  InMemoryForm form("Form1", 9000.0f, 6000.0f);
  std::vector<std::string> log;
  LoggingSink leaving("leaving", log);
  LoggingSink staying("staying", log);
  LoggingSink dropped("dropped", log);
  LoggingSink joining("joining", log);
  form.Subscribe(leaving);
  form.Subscribe(staying);
  form.Subscribe(dropped);
  // Acts once: after leaving, it hears nothing more.
  leaving.on_event = [&] {
    form.Unsubscribe(leaving);
    form.Unsubscribe(dropped);
    form.Subscribe(joining);
  };

  form.RaiseResize();
  form.RaiseResize();

  EXPECT_THAT(log, ElementsAre("leaving Resize", "staying Resize",  // dropped before its turn
                               "staying Resize", "joining Resize"));
}

TEST(InMemoryContainerTest, SharesMembersAndFollowsTheControlsOwnSize) {
  auto members = std::make_shared<InMemoryContainer::Members>();
  InMemoryContainer first(members);
  InMemoryContainer second(members);
  auto own = std::make_shared<InMemoryControl>("Fitwell", "Fitwell1", std::nullopt,
                                               Geometry::Of(0, 0, 480, 480));
  first.members().push_back(std::make_shared<InMemoryForm>("Form1", 9000.0f, 6000.0f));
  first.members().push_back(own);
  first.set_own_member(own);

  ASSERT_EQ(second.ParentControls().size(), 2u);
  EXPECT_EQ(second.ParentControls()[1], own);
  EXPECT_TRUE(second.ParentControls()[1]->IsFitwell());
  EXPECT_NE(second.ParentControls()[0]->AsForm(), nullptr);

  first.SetOwnSize(420, 360);
  EXPECT_EQ(first.own_width(), 420);
  EXPECT_EQ(first.own_height(), 360);
  EXPECT_EQ(own->ReadLength(MemberProperty::Width), 420.0f);
  EXPECT_EQ(own->ReadLength(MemberProperty::Height), 360.0f);
  EXPECT_EQ(second.own_width(), 0);
}

}  // namespace
}  // namespace fitwell::memory
