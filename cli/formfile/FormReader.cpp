/*
 * Turns parsed nodes into specs in two stages. ReadScreen, ReadHostForm and ReadMember each check
 * one object, its keys before its values; AddMember appends a member to the list, and
 * CheckContainers and CheckMemberKeys then compare the members with each other. A fault ends the
 * reading at once and names its place. Reading a Fitwell member empties the bag in its node, so
 * such a node can be read only once.
 */
#include <cli/formfile/FormReader.h>

#include <cli/formfile/FormSchema.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/settings/RepeatFinder.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace fitwell::cli::formfile {

ScreenSpec ReadScreen(const Node& node, const Place& place) {
  const Fields fields(node, place,
                      {"width", "height", "twipsPerPixelX", "twipsPerPixelY", "wholePixels"});
  // A key left out keeps the value ScreenSpec starts with, so the defaults are set in that type
  // alone.
  ScreenSpec screen;
  screen.width = fields.Optional("width", kLength).value_or(screen.width);
  screen.height = fields.Optional("height", kLength).value_or(screen.height);
  screen.twips_per_pixel_x =
      fields.Optional("twipsPerPixelX", kTwipsPerPixel).value_or(screen.twips_per_pixel_x);
  screen.twips_per_pixel_y =
      fields.Optional("twipsPerPixelY", kTwipsPerPixel).value_or(screen.twips_per_pixel_y);
  screen.whole_pixels = fields.Optional("wholePixels", kBoolean).value_or(screen.whole_pixels);
  screen.key_order = OrderOf(node.keys);
  return screen;
}

HostFormSpec ReadHostForm(const Node& node, const Place& place) {
  const Fields fields(node, place, {"name", "width", "height", "windowState", "caption"});
  // The initialisers run in the order written, so a form without name and width is reported for
  // its name. A missing windowState becomes 0, while a missing caption stays empty and so differs
  // from a caption of no characters.
  return {.name = fields.Required("name", kString),
          .width = fields.Required("width", kLength),
          .height = fields.Required("height", kLength),
          .window_state = fields.Optional("windowState", kWindowState).value_or(0),
          .caption = fields.Optional("caption", kString),
          .key_order = OrderOf(node.keys)};
}

namespace {

// Every "properties" object was read as a bag (ParseDocument); its faults are reported here, in
// the format's order.
BagEntries ReadBag(const Node& node, const Place& place) {
  // This must come before the bag is used: the parser attaches a bag only to an object, so for
  // "properties": 5 the pointer is null.
  if (node.kind != Node::Kind::Object) place.Expected("an object", node);
  settings::BagRead& bag = *node.bag;
  // A repeated key is reported ahead of a refused value, wherever the two stand in the bag.
  if (bag.repeated) place.Key(bag.entries.Key(*bag.repeated)).Fail(settings::kAppearsTwice);
  if (bag.refused) place.Key(bag.entries.Key(bag.refused->entry)).Fail(bag.refused->text);
  // The entries are moved out through the node's pointer, although the node itself is const.
  return std::move(bag.entries);
}

// A missing length stays empty and does not become 0. Only the float range is checked here: 3e9 is
// read, and RefuseLengthsBeyondTwips is what refuses it later.
void ReadGeometry(const Fields& fields, MemberSpec& member) {
  member.left = fields.Optional("left", kLength);
  member.top = fields.Optional("top", kLength);
  member.width = fields.Optional("width", kLength);
  member.height = fields.Optional("height", kLength);
}

// The container and the page of it the member is on; a page means nothing without a container.
void ReadContainer(const Fields& fields, MemberSpec& member) {
  member.container = fields.Optional("container", kString);
  member.page = fields.Optional("page", kPageIndex);
  // Presence is tested, so page 0 without a container is refused too.
  if (member.page && !member.container) {
    fields.At("page").Fail("a page needs the \"container\" whose page it is");
  }
}

// The size of the area the member's contained members lie in, given whole or not at all.
void ReadContents(const Fields& fields, MemberSpec& member) {
  member.contents_width = fields.Optional("contentsWidth", kLength);
  member.contents_height = fields.Optional("contentsHeight", kLength);
  // A size of 0 counts as given. The fault is placed at the key that is there: contentsWidth alone
  // is reported at contentsWidth, with contentsHeight named as missing.
  if (member.contents_width.has_value() != member.contents_height.has_value()) {
    const std::string_view given = member.contents_width ? "contentsWidth" : "contentsHeight";
    const std::string_view missing = member.contents_width ? "contentsHeight" : "contentsWidth";
    fields.At(given).Fail("given without \"" + std::string(missing) +
                          "\"; the contents' size needs both");
  }
}

}  // namespace

MemberSpec ReadMember(const Node& node, const Place& place) {
  // Repeats are refused before the type is looked up, because FindKey takes the first match and
  // the type decides which keys are allowed.
  CheckObject(node, place);
  const Node* type_node = FindKey(node, "type");
  if (!type_node) place.Key("type").Fail("missing; expected a string");
  MemberSpec member;
  member.type = Read(*type_node, place.Key("type"), kString);
  if (member.type.empty())
    place.Key("type").Expected("a member type such as \"TextBox\"", *type_node);

  static const std::vector<std::string_view> kFormKeys = {"type", "name", "width", "height"};
  static const std::vector<std::string_view> kFitwellKeys = {
      "type", "name", "container", "page", "left", "top", "width", "height", "properties"};
  static const std::vector<std::string_view> kControlKeys = {
      "type", "name",  "index",  "container",     "page",           "left",
      "top",  "width", "height", "contentsWidth", "contentsHeight", "caption"};
  // Types are compared with their exact case, and whatever is neither "Form" nor "Fitwell" is read
  // as a control.
  if (member.type == "Form") {
    const Fields fields(node, place, kFormKeys, " of a Form member");
    // The type is known to be present, so a single key means the type alone. {"type": "Form"} is
    // the host form; with a width added it is another form.
    member.kind = node.keys.size() == 1 ? MemberSpec::Kind::HostForm : MemberSpec::Kind::OtherForm;
    member.name = fields.Optional("name", kString);
    member.width = fields.Optional("width", kLength);
    member.height = fields.Optional("height", kLength);
  } else if (member.type == "Fitwell") {
    const Fields fields(node, place, kFitwellKeys, " of a Fitwell member");
    member.kind = MemberSpec::Kind::Fitwell;
    member.name = fields.Required("name", kString);
    ReadContainer(fields, member);
    ReadGeometry(fields, member);
    // The bag is read last, so a fault in the name, container or geometry is reported before one
    // in the properties, although the bag was filled during parsing.
    if (const Node* bag = fields.Find("properties")) {
      member.properties = ReadBag(*bag, fields.At("properties"));
    }
  } else {
    const Fields fields(node, place, kControlKeys, " of a control member");
    member.kind = MemberSpec::Kind::Control;
    member.name = fields.Required("name", kString);
    member.index = fields.Optional("index", kInt32);
    ReadContainer(fields, member);
    ReadGeometry(fields, member);
    ReadContents(fields, member);
    member.caption = fields.Optional("caption", kString);
  }
  member.key_order = OrderOf(node.keys);
  return member;
}

void AddMember(std::vector<MemberSpec>& members, const Node& node, const Place& place) {
  // The member is complete before the list grows, so a fault in it leaves the list as it was.
  MemberSpec& member = members.emplace_back(ReadMember(node, place));
  if (members.size() > 1) {
    const KeyOrder& before = members[members.size() - 2].key_order;
    // The lists must match in order as well as content. Assigning the earlier one drops this
    // member's own copy, so a run of similar members holds one list between them.
    if (*before.keys == *member.key_order.keys) member.key_order = before;
  }
}

void CheckContainers(const std::vector<MemberSpec>& members, const std::string& file_name) {
  // The names of the control members listed so far that can hold others, so that a form of many
  // contained members is not searched member by member.
  std::unordered_set<std::string_view, CaseInsensitiveHash, CaseInsensitiveEqual> holders;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberSpec& member = members[i];
    // The member's own name is added only after this test, so a member cannot be its own
    // container.
    if (member.container && !holders.contains(*member.container)) {
      const Place all(file_name, "members");
      all.Index(i)
          .Key("container")
          .Fail(Quoted(*member.container) +
                ": expected the name of a control member listed before it, not in a control array");
    }
    if (member.kind == MemberSpec::Kind::Control && member.name && !member.index) {
      holders.insert(*member.name);
    }
  }
}

namespace {

struct MemberKey {
  std::string_view name;
  std::optional<std::int32_t> index;
};

struct MemberKeys {
  static constexpr bool kTagged = true;
  static std::size_t Hash(const MemberKey& key) {
    // No index gives 0, index 0 gives 1 and index -1 gives 4294967296 where size_t has 64 bits, so
    // a missing index stays apart from the real ones. The widening to 64 bits keeps the + 1 from
    // wrapping to 0.
    const std::size_t index = key.index ? static_cast<std::uint32_t>(*key.index) + 1ull : 0;
    return HashIgnoringCase(key.name) ^ (index * 0x9E3779B97F4A7C15ull);
  }
  static bool Equal(const MemberKey& a, const MemberKey& b) {
    // Letter case is ignored here as in Hash, since equal keys must hash alike. A missing index
    // equals only another missing one, so Option1 and Option1(0) are different keys.
    return a.index == b.index && EqualIgnoringCase(a.name, b.name);
  }
};

}  // namespace

void CheckMemberKeys(const std::vector<MemberSpec>& members, const std::string& file_name) {
  std::vector<std::size_t> keyed;  // the members with a key, by position in the finder
  keyed.reserve(members.size());
  settings::RepeatFinder<MemberKeys> finder;
  // The finder works with positions in keyed, not in members. With a Form first and two controls
  // after it, keyed is {1, 2} and the second control is position 1. The key views the name held in
  // members, so no text is copied.
  const auto key_at = [&](std::size_t i) {
    const MemberSpec& member = members[keyed[i]];
    return MemberKey{*member.name, member.index};
  };
  const Place all(file_name, "members");
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberSpec& member = members[i];
    // Forms have no key, so this check lets a form share its name with a control.
    if (member.kind != MemberSpec::Kind::Control && member.kind != MemberSpec::Kind::Fitwell) {
      continue;
    }
    if (!member.name) continue;  // refused by the writer, which names what is missing
    if (member.name->find('.') != std::string::npos) {
      all.Index(i).Key("name").Fail(
          Quoted(*member.name) +
          ": a name cannot hold a full stop, which the key of a control array's member uses "
          "(Option1.2 is Option1(2))");
    }
    // The push must come before Add, which may ask key_at for this very position. The position Add
    // returns goes back through keyed to give the member's index for the message.
    keyed.push_back(i);
    if (const auto earlier = finder.Add(keyed.size() - 1, key_at)) {
      all.Index(i).Key("name").Fail(
          Quoted(*member.name) +
          (member.index ? " with index " + std::to_string(*member.index) : std::string()) +
          " is already the key of members[" + std::to_string(keyed[*earlier]) +
          "]; names compare without regard to letter case");
    }
  }
}

}  // namespace fitwell::cli::formfile
