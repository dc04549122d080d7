#pragma once

// A form as a file describes it: its screen, the host form and the container's members in order,
// with each Fitwell member's stored property bag. A scenario file is a form file with the run mode
// and the steps to play; a form file is a scenario without steps.

#include <cli/formfile/StepOp.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/settings/BagEntries.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fitwell::cli {

// A Fitwell member's stored bag, as the settings text reads and writes it.
using settings::BagEntries;
using settings::BagEntry;

// The keys of one object of the file, in the file's order, for a save to keep: it writes them in
// that order and adds only a key whose value it must hold, so that a save that changes one value
// changes one line. Absent for what was made in code, which is written in the usual order. How a
// file is laid out is not what it says: forms that differ only in it are equal. Objects that list
// the same keys, as most members do, share one list.
struct KeyOrder {
  std::shared_ptr<const std::vector<std::string>> keys;

  bool operator==(const KeyOrder&) const { return true; }
};

struct ScreenSpec {
  float width = 15360;
  float height = 11520;
  float twips_per_pixel_x = 15;
  float twips_per_pixel_y = 15;
  // The form lives on whole pixels, as a toolkit's widgets do: every length the engine writes is
  // rounded to pixels of this screen, and the form's size is held within its limits in pixels.
  bool whole_pixels = false;
  KeyOrder key_order;

  bool operator==(const ScreenSpec&) const = default;
};

struct HostFormSpec {
  std::string name;
  float width = 0;
  float height = 0;
  std::int32_t window_state = 0;
  std::optional<std::string> caption;
  KeyOrder key_order;

  bool operator==(const HostFormSpec&) const = default;
};

// One member of the container, in container order. An absent optional is a property the member
// lacks.
struct MemberSpec {
  enum class Kind { HostForm, OtherForm, Fitwell, Control };
  Kind kind = Kind::Control;
  std::string type;  // "Form", "Fitwell", or the control's type such as "TextBox"
  std::optional<std::string> name;
  std::optional<std::int32_t> index;
  std::optional<float> left, top, width, height;
  std::optional<std::string> caption;
  // The name of the control member that holds this one, listed before it; Left and Top are then
  // in its coordinates. Absent: the form holds it.
  std::optional<std::string> container;
  // The page of its container it is on (a tab of a tab widget), from 0; only with a container.
  std::optional<std::int32_t> page;
  // The size of the area the members it holds lie in, when that is not its own box: a scroll
  // area's contents, which keep their size as the scroll area changes. Both or neither.
  std::optional<float> contents_width, contents_height;
  // A Fitwell member's stored bag, in file order; absent for a newly placed instance.
  std::optional<BagEntries> properties;
  KeyOrder key_order;

  bool operator==(const MemberSpec&) const = default;
};

struct FormFile {
  ScreenSpec screen;
  HostFormSpec form;
  std::vector<MemberSpec> members;
  // The file's own keys: screen, form and members, and a scenario's userMode, webHost and steps.
  KeyOrder key_order;

  bool operator==(const FormFile&) const = default;
};

// A change of a member's keys by an editMember step.
struct MemberEdit {
  std::optional<std::string> name;
  std::optional<std::int32_t> index;
  std::optional<float> left, top, width, height;

  bool operator==(const MemberEdit&) const = default;
};

// One step of a scenario. Which fields an op uses is fixed by the op; the reader has checked that
// those are present and typed, and that no other key is given.
struct Step {
  StepOp op = StepOp::Open;
  std::optional<std::string> control;   // a Fitwell member's name; absent: the first one
  std::optional<float> width, height;   // resize, drag
  std::optional<std::string> property;  // set, get, setRule
  std::optional<BagValue> value;        // set, setRule, hostCancels (boolean)
  std::optional<std::variant<std::string, std::int32_t>> rule;  // setRule: key or position
  std::optional<std::string> name;                              // editMember, removeMember
  std::optional<std::int32_t> index;
  MemberEdit set;                      // editMember
  std::vector<std::string> drop;       // editMember: geometry keys the member loses
  std::optional<MemberSpec> member;    // addMember
  std::optional<std::int32_t> at;      // addMember: 1-based position
  std::optional<bool> remove_missing;  // syncRules
  // The design-time steps.
  std::vector<std::string> controls;     // page.select: member names
  std::optional<std::string> line;       // page.selectLine (absent: null), page.check
  std::optional<std::string> answer;     // page.checkAll, page.uncheckAll: "OK" or "Cancel"
  std::optional<std::string> list;       // dialog.pick
  std::optional<std::string> key;        // dialog.pick
  std::optional<std::string> box;        // dialog.tick, .type, .key, .setText
  std::optional<std::string> text;       // dialog.type, dialog.setText
  std::optional<std::int32_t> key_code;  // dialog.key
  std::optional<bool> upgrade_result;    // about
  std::optional<bool> open_fails;        // about.logo

  bool operator==(const Step&) const = default;
};

struct ScenarioFile {
  FormFile form_file;
  bool user_mode = true;
  // The maker's web host for the About box; absent: the default.
  std::optional<std::string> web_host;
  std::vector<Step> steps;

  bool operator==(const ScenarioFile&) const = default;
};

}  // namespace fitwell::cli
