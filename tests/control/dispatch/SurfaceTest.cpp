// The automation surface as a contract: which members each interface has, in which slot order,
// under which identifiers, and that a live object answers to each of them by name in any letter
// case and by identifier with the right kind only.

#include <fitwell/control/dispatch/Enumerator.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/control/dispatch/MemberTable.h>
#include <fitwell/control/dispatch/ResizeObjectDispatch.h>
#include <fitwell/control/dispatch/ResizeObjectsDispatch.h>
#include <fitwell/control/dispatch/TrackingDispatch.h>
#include <fitwell/control/dispatch/TrackingsDispatch.h>
#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/model/ModelInternals.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

namespace fitwell::dispatch {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Decides both the slots a member takes up in its interface and the kinds of call it must refuse.
// ReadWrite takes two slots under one identifier, the other two take one.
enum class Access { ReadWrite, ReadOnly, Method };

struct Member {
  // A view is enough here because the names come from string literals, which last for the whole
  // program.
  std::string_view name;
  DispId id;
  Access access;
};

// Which half of a ReadWrite pair comes first in the slot order. In the table below only _Fitwell
// lists its gets first.
enum class PairOrder { PutFirst, GetFirst };

// One row of the contract: an interface's label, its members in slot order, and the order within
// each get and put pair.
struct Surface {
  std::string_view label;
  // A function rather than a reference, so the interface is looked up when a test runs and not
  // while the parameters are being set up.
  const InterfaceInfo& (*info)();
  std::vector<Member> members;
  PairOrder pair_order;
};

// One live object of every class, built the way a host program reaches them.
struct LiveObjects {
  // The control made for _Fitwell refers to this container, so a LiveObjects has to outlive the
  // objects it hands out. The tests declare it before them for that reason.
  memory::InMemoryContainer container;
  std::shared_ptr<ResizeObjects> rules = std::make_shared<ResizeObjects>();
  std::shared_ptr<ObjectSizePosTrackings> records = std::make_shared<ObjectSizePosTrackings>();

  // Builds the object behind a label. The collections are shared with this struct, so a rule or
  // record made here is also in the collection returned for its plural label. Each test asks for a
  // label once per LiveObjects, since another _ResizeObject would add a second rule named Text1 to
  // the same collection.
  std::shared_ptr<Dispatch> For(std::string_view label) {
    if (label == "_ResizeObject") {
      return std::make_shared<ResizeObjectDispatch>(
          rules->Add(kInternal, "Text1", nullptr, lftFixed, topFixed, rtFixed, btFixed, 0, 0));
    }
    if (label == "_ResizeObjects") return std::make_shared<ResizeObjectsDispatch>(rules);
    if (label == "_ObjectSizePosTracking") {
      return std::make_shared<TrackingDispatch>(records->Add("Form1", 0, 0, 0, 0, 0, 0, 0, 0));
    }
    if (label == "_ObjectSizePosTrackings") return std::make_shared<TrackingsDispatch>(records);
    if (label == "_Fitwell") {
      // The dispatch is the only owner of this control, which lives exactly as long as the
      // returned object needs it.
      return std::make_shared<FitwellDispatch>(std::make_shared<Fitwell>(container));
    }
    // Any label not matched above ends up here, and so does a misspelled one. The enumerator has
    // no items, which is enough for looking up members and refusing calls.
    return std::make_shared<Enumerator>(std::vector<Variant>{});
  }
};

// Expands the members into the flat slot list an interface should have. For example, Enabled of
// _Fitwell becomes a get followed by a put, both with 0x68030008, while Active of _ResizeObject
// becomes a put followed by a get. Count becomes a single get and Exists a single method.
std::vector<std::tuple<std::string_view, DispId, InvokeKind>> ExpectedSlots(const Surface& s) {
  std::vector<std::tuple<std::string_view, DispId, InvokeKind>> slots;
  for (const Member& m : s.members) {
    const auto get = std::tuple(m.name, m.id, InvokeKind::PropertyGet);
    const auto put = std::tuple(m.name, m.id, InvokeKind::PropertyPut);
    switch (m.access) {
      case Access::Method:
        slots.emplace_back(m.name, m.id, InvokeKind::Method);
        break;
      case Access::ReadOnly:
        slots.push_back(get);
        break;
      case Access::ReadWrite:
        // Both halves are always added; pair_order only decides which of them goes first.
        slots.push_back(s.pair_order == PairOrder::PutFirst ? put : get);
        slots.push_back(s.pair_order == PairOrder::PutFirst ? get : put);
        break;
    }
  }
  return slots;
}

// Takes the C functions toupper or tolower as the change to make. They are defined only for values
// of an unsigned char and EOF, so each character is cast before the call, as a negative char would
// be undefined behaviour.
std::string Recased(std::string_view name, int (*change)(int)) {
  std::string text(name);
  for (char& c : text) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return text;
}

// The kinds that have no slot for such a member, which makes it the complement of what
// ExpectedSlots adds. ReadWrite has both a get and a put, so only Method is left to refuse.
std::vector<InvokeKind> RefusedKinds(Access access) {
  switch (access) {
    case Access::ReadWrite:
      return {InvokeKind::Method};
    case Access::ReadOnly:
      return {InvokeKind::PropertyPut, InvokeKind::Method};
    case Access::Method:
      return {InvokeKind::PropertyGet, InvokeKind::PropertyPut};
  }
  // Not reached for the three enumerators. It gives the function a result on the path after the
  // switch.
  return {};
}

// Runs each TEST_P below once for every Surface in the table, so a new interface needs only a new
// row there.
class SurfaceTest : public ::testing::TestWithParam<Surface> {};

TEST_P(SurfaceTest, ListsTheMembersInSlotOrderWithTheirIdentifiers) {
  const Surface& surface = GetParam();
  const InterfaceInfo& info = surface.info();
  std::vector<std::tuple<std::string_view, DispId, InvokeKind>> listed;
  // Reduces each slot to the name, identifier and kind that the contract fixes. Parameters and the
  // hidden mark are checked by other tests.
  for (const Slot& slot : info.slots) listed.emplace_back(slot.name, slot.id, slot.kind);

  EXPECT_EQ(info.name, surface.label);
  // Compares the whole list in order, so an added, dropped or moved slot fails even if every
  // identifier is right. Callers bound to slot positions depend on that order.
  EXPECT_THAT(listed, ElementsAreArray(ExpectedSlots(surface)));
}

// Works on an object and not on the interface description, so it covers the lookup and the refusal
// that a host really meets. All three spellings of a name must give the same identifier.
TEST_P(SurfaceTest, LiveObjectFindsEveryMemberInAnyCaseAndRefusesOtherKinds) {
  const Surface& surface = GetParam();
  LiveObjects live;
  const auto object = live.For(surface.label);

  for (const Member& m : surface.members) {
    SCOPED_TRACE(std::string(m.name));
    EXPECT_EQ(object->FindMember(m.name), m.id);
    EXPECT_EQ(object->FindMember(Recased(m.name, ::toupper)), m.id);
    EXPECT_EQ(object->FindMember(Recased(m.name, ::tolower)), m.id);
    for (const InvokeKind kind : RefusedKinds(m.access)) {
      // Made anew for each call because Invoke takes a writable span and may change what it is
      // given.
      std::vector<Variant> value(1);
      EXPECT_THROW(object->Invoke(m.id, kind, value), Error) << NameOf(kind);
    }
  }
}

// Calls each argument-free get by identifier on a fresh object, to show that a listed slot is
// really handled. Only the absence of an exception is checked, not the value.
TEST_P(SurfaceTest, LiveObjectAnswersEveryPlainGet) {
  const Surface& surface = GetParam();
  LiveObjects live;
  const auto object = live.For(surface.label);

  for (const Slot& slot : surface.info().slots) {
    // Puts, methods and gets that take an argument, such as Item of _ResizeObjects, are passed
    // over. The Enumerator has only methods, so nothing is called for it.
    if (slot.kind != InvokeKind::PropertyGet || !slot.parameters.empty()) continue;
    SCOPED_TRACE(std::string(slot.name));
    EXPECT_NO_THROW(object->Invoke(slot.id, InvokeKind::PropertyGet, {}));
  }
}

// Rows follow slot order, which is not the order of the identifiers, so they must not be sorted.
// ObjectName is read-only on a rule but writable on a tracking record. Identifiers 0 and -4 are
// those COM Automation reserves for the default member and the enumerator. The pair order has no
// effect for the two collections and the Enumerator, as they have no ReadWrite member.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, SurfaceTest,
    ::testing::Values(Surface{"_ResizeObject",
                              ResizeObjectInterface,
                              {
                                  {"WidthPercentageAmount", 0x68030045, Access::ReadWrite},
                                  {"HeightPercentageAmount", 0x68030044, Access::ReadWrite},
                                  {"LeftPercentageAmount", 0x68030043, Access::ReadWrite},
                                  {"TopPercentageAmount", 0x68030042, Access::ReadWrite},
                                  {"UseCurrentLeft", 0x68030041, Access::ReadWrite},
                                  {"UseCurrentTop", 0x68030040, Access::ReadWrite},
                                  {"UseCurrentWidth", 0x6803003f, Access::ReadWrite},
                                  {"UseCurrentHeight", 0x6803003e, Access::ReadWrite},
                                  {"MinLeftTwips", 0x6803003d, Access::ReadWrite},
                                  {"MinTopTwips", 0x6803003c, Access::ReadWrite},
                                  {"MinimumHeightTwips", 0x68030038, Access::ReadWrite},
                                  {"MinimumWidthTwips", 0x68030037, Access::ReadWrite},
                                  {"HeightResizeAction", 0x68030031, Access::ReadWrite},
                                  {"WidthResizeAction", 0x68030030, Access::ReadWrite},
                                  {"TopPositionAction", 0x6803002f, Access::ReadWrite},
                                  {"LeftPositionAction", 0x6803002e, Access::ReadWrite},
                                  {"Active", 0x6803002d, Access::ReadWrite},
                                  {"ObjectName", 0x68030023, Access::ReadOnly},
                                  {"TopPositionActionDesc", 0x68030052, Access::ReadOnly},
                                  {"LeftPositionActionDesc", 0x68030051, Access::ReadOnly},
                                  {"WidthResizeActionDesc", 0x68030050, Access::ReadOnly},
                                  {"HeightResizeActionDesc", 0x6803004f, Access::ReadOnly},
                              },
                              PairOrder::PutFirst},
                      Surface{"_ResizeObjects",
                              ResizeObjectsInterface,
                              {
                                  {"Item", 0, Access::ReadOnly},
                                  {"Count", 0x68030000, Access::ReadOnly},
                                  {"NewEnum", -4, Access::ReadOnly},
                                  {"Exists", 0x60030006, Access::Method},
                              },
                              PairOrder::PutFirst},
                      Surface{"_ObjectSizePosTracking",
                              TrackingInterface,
                              {
                                  {"LeftChange", 0x6803000c, Access::ReadWrite},
                                  {"TopChange", 0x6803000b, Access::ReadWrite},
                                  {"WidthChange", 0x6803000a, Access::ReadWrite},
                                  {"HeightChange", 0x68030009, Access::ReadWrite},
                                  {"CurrentHeight", 0x68030008, Access::ReadWrite},
                                  {"CurrentWidth", 0x68030007, Access::ReadWrite},
                                  {"CurrentTop", 0x68030006, Access::ReadWrite},
                                  {"CurrentLeft", 0x68030005, Access::ReadWrite},
                                  {"LastKnownLeft", 0x68030004, Access::ReadWrite},
                                  {"LastKnownTop", 0x68030003, Access::ReadWrite},
                                  {"LastKnownHeight", 0x68030002, Access::ReadWrite},
                                  {"LastKnownWidth", 0x68030001, Access::ReadWrite},
                                  {"ObjectName", 0x68030000, Access::ReadWrite},
                              },
                              PairOrder::PutFirst},
                      Surface{"_ObjectSizePosTrackings",
                              TrackingsInterface,
                              {
                                  {"Add", 0x60030001, Access::Method},
                                  {"Item", 0, Access::ReadOnly},
                                  {"Count", 0x68030000, Access::ReadOnly},
                                  {"Remove", 0x60030002, Access::Method},
                                  {"NewEnum", -4, Access::ReadOnly},
                                  {"Exists", 0x60030005, Access::Method},
                              },
                              PairOrder::PutFirst},
                      Surface{"_Fitwell",
                              FitwellInterface,
                              {
                                  {"ShowAbout", -552, Access::Method},
                                  {"EnforceFormSize", 0x68030009, Access::ReadWrite},
                                  {"Enabled", 0x68030008, Access::ReadWrite},
                                  {"UseCurrentFormSizeAsMin", 0x68030007, Access::ReadWrite},
                                  {"UseScreenSizeAsMax", 0x68030006, Access::ReadWrite},
                                  {"MinFormSizeX", 0x68030005, Access::ReadWrite},
                                  {"MinFormSizeY", 0x68030004, Access::ReadWrite},
                                  {"MaxFormSizeX", 0x68030003, Access::ReadWrite},
                                  {"MaxFormSizeY", 0x68030002, Access::ReadWrite},
                                  {"ResizeObjects", 0x68030000, Access::ReadOnly},
                              },
                              PairOrder::GetFirst},
                      Surface{"Enumerator",
                              EnumeratorInterface,
                              {{"Next", 1, Access::Method}, {"Reset", 2, Access::Method}},
                              PairOrder::PutFirst}),
    [](const auto& instance) {
      // GoogleTest builds test names from this text and advises against underscores in them, so
      // _ResizeObject becomes ResizeObject. The six labels stay distinct without their
      // underscores, as the names have to be unique.
      std::string name(instance.param.label);
      std::erase(name, '_');
      return name;
    });

// The order of the interfaces is left open, but each must appear exactly once. The seven are the
// six of the table above and __Fitwell, the event interface, whose slots are checked here because
// the table leaves it out.
TEST(SurfaceListingTest, ListsEveryInterfaceOnceWithTheEventsTakingCancelByReference) {
  std::vector<std::string_view> names;
  for (const InterfaceInfo* info : Interfaces()) names.push_back(info->name);
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("_Fitwell", "__Fitwell", "_ResizeObject",
                                                     "_ResizeObjects", "_ObjectSizePosTracking",
                                                     "_ObjectSizePosTrackings", "Enumerator"));

  const auto& events = FitwellEventsInterface().slots;
  // An ASSERT, because the lines below index both slots and would read past the end of a shorter
  // list.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(std::tuple(events[0].name, events[0].id, events[0].parameters.size()),
            std::tuple("Resized", 1, 0u));
  // BeforeResize has the later slot and identifier although it is raised before Resized, so the
  // order of the slots says nothing about the order of the events.
  EXPECT_EQ(std::tuple(events[1].name, events[1].id), std::tuple("BeforeResize", 2));
  ASSERT_EQ(events[1].parameters.size(), 1u);
  EXPECT_EQ(events[1].parameters[0].type, ValueType::Boolean);
  // By reference is what lets a sink write its answer into Cancel and have the control see it.
  EXPECT_TRUE(events[1].parameters[0].by_reference);
}

// Checks both directions at once: NewEnum must be hidden wherever it occurs, and a slot of any
// other name must not be.
TEST(SurfaceListingTest, OnlyNewEnumIsHidden) {
  for (const InterfaceInfo* info : Interfaces()) {
    for (const Slot& slot : info->slots) {
      EXPECT_EQ(slot.hidden, slot.name == "NewEnum") << info->name << "." << slot.name;
    }
  }
}

// Some of these can be called from C++, as LiveObjects does with Add of the rule collection, but a
// host must not reach them by name. The restriction is per interface: _ObjectSizePosTrackings does
// offer Add and Remove.
TEST(SurfaceCallTest, InternalMembersAreNotFoundByName) {
  const std::pair<std::string_view, std::vector<std::string_view>> internals[] = {
      {"_ResizeObject",
       {"TargetControl", "LeftHoldUntil", "TopHoldUntil", "WidthHoldUntil", "HeightHoldUntil",
        "SetObjectName"}},
      {"_ResizeObjects", {"Add", "Remove", "RemoveUnlinked", "Rename"}},
      {"_Fitwell",
       {"SyncRules", "MembershipChanged", "MarkPropertiesChanged", "RulesSynchronised", "HostForm",
        "Engine", "Connect", "InitProperties", "FormResize"}},
  };
  // One set of objects serves all three labels, each of which is asked for only once.
  LiveObjects live;
  for (const auto& [label, names] : internals) {
    const auto object = live.For(label);
    for (const std::string_view name : names) {
      EXPECT_EQ(object->FindMember(name), std::nullopt) << label << "." << name;
      // FindMember reports an unknown name as an empty result, whereas GetProperty throws. The
      // message has to quote the name as it was asked for.
      EXPECT_THAT([&] { GetProperty(*object, name); },
                  ThrowsMessage<Error>(HasSubstr("no member \"" + std::string(name) + "\"")));
    }
  }
}

// Uses the rule collection because it has a get with one argument, Item, and one with none, Count.
// That allows a call with too few arguments as well as one with too many.
TEST(SurfaceCallTest, RefusesUnknownIdentifiersAndWrongArgumentCounts) {
  LiveObjects live;
  const auto rules = live.For("_ResizeObjects");
  std::vector<Variant> none;
  std::vector<Variant> two(2);

  // The identifier 0x7fff belongs to no member of this interface, so the call must fail on the
  // identifier before arguments matter.
  EXPECT_THAT([&] { rules->Invoke(0x7fff, InvokeKind::PropertyGet, none); },
              ThrowsMessage<Error>(HasSubstr("no member")));
  EXPECT_THAT([&] { rules->Invoke(resize_objects_id::kItem, InvokeKind::PropertyGet, none); },
              ThrowsMessage<Error>(HasSubstr("takes 1, given 0")));
  EXPECT_THAT([&] { rules->Invoke(resize_objects_id::kCount, InvokeKind::PropertyGet, two); },
              ThrowsMessage<Error>(HasSubstr("takes 0, given 2")));
  // Count exists but has only a get slot, so the put is answered with read-only and not with the
  // message for an unknown member.
  EXPECT_THAT([&] { PutProperty(*rules, "Count", Variant::OfInt32(3)); },
              ThrowsMessage<Error>(HasSubstr("read-only")));
}

}  // namespace
}  // namespace fitwell::dispatch
