/*
 * Covers CreateObject, which turns a ProgID and a container into a control paired with its
 * dispatch object. The tests show that both halves of the pair refer to the same control, that the
 * dispatch shares ownership of it, and that a name other than the control's own is refused with a
 * message giving the reason.
 */
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryContainer.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace fitwell::dispatch {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

TEST(ClassFactoryTest, CreatesTheControlByItsProgIdInAnyCase) {
  for (const char* prog_id :
       {"ZavoFitwell.Fitwell", "zavofitwell.fitwell", "ZAVOFITWELL.FITWELL"}) {
    SCOPED_TRACE(prog_id);
    memory::InMemoryContainer container;
    const auto [control, dispatch] = CreateObject(prog_id, container);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(dispatch->Control(), control);

    // A put through the dispatch has to show on the control, and the container's count of 1 shows
    // that the control reports its changes to the container passed in.
    PutProperty(*dispatch, "MinFormSizeX", Variant::OfInt32(4321));
    EXPECT_EQ(control->MinFormSizeX(), 4321);
    EXPECT_EQ(container.property_changed_count(), 1);
  }
}

TEST(ClassFactoryTest, TheDispatchAloneKeepsTheControlAlive) {
  memory::InMemoryContainer container;
  // Only the dispatch is taken from the temporary result, whose own pointer to the control is gone
  // after this statement. The put and get below therefore rely on the dispatch's ownership.
  std::shared_ptr<FitwellDispatch> dispatch = CreateObject(kFitwellProgId, container).dispatch;
  PutProperty(*dispatch, "MaxFormSizeY", Variant::OfInt32(99));
  EXPECT_EQ(GetProperty(*dispatch, "MaxFormSizeY"), Variant::OfInt32(99));
}

TEST(ClassFactoryTest, RefusesEveryOtherProgId) {
  // Known classes that a host cannot create directly get a different message from unknown names.
  // Names are not trimmed, so a leading space makes one unknown.
  const std::pair<const char*, const char*> refused[] = {
      {"ZavoFitwell.ResizeObject", "only through a Fitwell control"},
      {"zavofitwell.resizeobjects", "only through a Fitwell control"},
      {"ZavoFitwell.ObjectSizePosTracking", "only through a Fitwell control"},
      {"ZavoFitwell.ObjectSizePosTrackings", "only through a Fitwell control"},
      {"ZavoFitwell.Fitwell2", "no class of that name"},
      {"Fitwell", "no class of that name"},
      {" ZavoFitwell.Fitwell", "no class of that name"},
      {"", "no class of that name"},
  };
  memory::InMemoryContainer container;
  for (const auto& [prog_id, message] : refused) {
    // The init capture copies the binding into an ordinary variable, since lambdas could not
    // capture structured bindings before C++20.
    const auto create = [&, name = prog_id] { CreateObject(name, container); };
    EXPECT_THAT(create, ThrowsMessage<Error>(HasSubstr(message))) << prog_id;
  }
}

}  // namespace
}  // namespace fitwell::dispatch
