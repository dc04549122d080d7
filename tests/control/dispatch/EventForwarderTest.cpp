/*
 * Follows a form's resize through the control and an EventForwarder into a host's event sink, and
 * the sink's Cancel answer back again. HostSink records what arrives and can overwrite Cancel, and
 * the fixture supplies a form, a container and a control that is already listening. Whether
 * Resized follows BeforeResize in the record tells if the control took the cancel.
 */
#include <fitwell/control/dispatch/EventForwarder.h>
#include <fitwell/control/dispatch/MemberTable.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fitwell::dispatch {
namespace {

using ::testing::ElementsAre;

// A host program's sink for __Fitwell: it notes each call and may answer Cancel.
class HostSink : public Dispatch {
 public:
  // Holds copies of the arguments, so later writes by a sink do not alter what was recorded.
  struct Call {
    DispId id;
    std::vector<Variant> arguments;
    bool operator==(const Call&) const = default;
  };

  explicit HostSink(std::optional<Variant> cancel_with = std::nullopt)
      : cancel_with_(std::move(cancel_with)) {}

  std::optional<DispId> FindMember(std::string_view name) const override {
    return FindMemberId(FitwellEventsInterface(), name);
  }
  // The call is recorded before Cancel is overwritten, so calls shows the value that came in and
  // not the sink's answer. That is why a cancelling sink still records False.
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override {
    ResolveCall(FitwellEventsInterface(), id, kind, arguments.size());
    calls.push_back({id, {arguments.begin(), arguments.end()}});
    if (id == fitwell_events_id::kBeforeResize && cancel_with_) arguments[0] = *cancel_with_;
    return {};
  }

  std::vector<Call> calls;

 private:
  // When empty, the sink leaves Cancel as it received it.
  std::optional<Variant> cancel_with_;
};

// A running form whose control has taken hold of it, so that its resizes reach the control.
class EventForwarderTest : public ::testing::Test {
 protected:
  // The form has to be in the container before ReadProperties runs, as that is the step in which
  // the control takes hold of it.
  EventForwarderTest() {
    container_.members().push_back(form_);
    control_.ReadProperties(memory::InMemoryPropertyBag());
  }

  // Cancel starts out as False on each resize, so this is what the first sink to be called sees.
  const HostSink::Call kBeforeResize{fitwell_events_id::kBeforeResize,
                                     {Variant::OfBoolean(kFalse)}};
  const HostSink::Call kResized{fitwell_events_id::kResized, {}};

  std::shared_ptr<memory::InMemoryForm> form_ =
      std::make_shared<memory::InMemoryForm>("Form1", 6000.0f, 4000.0f);
  memory::InMemoryContainer container_;
  // Declared after the container it refers to, so it is built later and destroyed earlier.
  Fitwell control_{container_};
};

TEST_F(EventForwarderTest, ForwardsBothEventsAsMethodCallsInOrder) {
  const auto sink = std::make_shared<HostSink>();
  EventForwarder forwarder(control_, sink);

  form_->RaiseResize();
  form_->RaiseResize();

  EXPECT_THAT(sink->calls, ElementsAre(kBeforeResize, kResized, kBeforeResize, kResized));
}

// Forwarders are served in the order they were created: the first sink sees False and writes True,
// and the second then receives True. Neither records Resized, because the cancelled resize ends
// there.
TEST_F(EventForwarderTest, CancelWrittenBySinkReachesTheControl) {
  const auto cancelling = std::make_shared<HostSink>(Variant::OfBoolean(kTrue));
  const auto later = std::make_shared<HostSink>();
  EventForwarder first(control_, cancelling);
  EventForwarder second(control_, later);

  form_->RaiseResize();

  // The control hands the same Cancel to every sink, so the second sees what the first wrote.
  EXPECT_THAT(cancelling->calls, ElementsAre(kBeforeResize));
  EXPECT_THAT(later->calls, ElementsAre(HostSink::Call{fitwell_events_id::kBeforeResize,
                                                       {Variant::OfBoolean(kTrue)}}));
}

// The sink answers with the Int32 value 1 where a Boolean is expected. The missing Resized shows
// that it was taken as a cancel.
TEST_F(EventForwarderTest, CancelWrittenAsAnotherTypeIsConverted) {
  const auto sink = std::make_shared<HostSink>(Variant::OfInt32(1));
  EventForwarder forwarder(control_, sink);

  form_->RaiseResize();

  EXPECT_THAT(sink->calls, ElementsAre(kBeforeResize));
}

TEST_F(EventForwarderTest, StopsForwardingOnceGone) {
  const auto sink = std::make_shared<HostSink>();
  // Held in an optional so that the forwarder can be destroyed halfway through the test, while the
  // control and the sink live on. The second resize must then add nothing to the two calls of the
  // first.
  std::optional<EventForwarder> forwarder(std::in_place, control_, sink);
  form_->RaiseResize();
  forwarder.reset();
  form_->RaiseResize();

  EXPECT_THAT(sink->calls, ElementsAre(kBeforeResize, kResized));
}

}  // namespace
}  // namespace fitwell::dispatch
