// Arbitrary typed bag entries: load them, synchronise, run resize passes, save and load the saved
// bag into a new control. The second load must give the rules and settings the first control
// saved.

#include "ByteReader.h"

#include <fitwell/control/Fitwell.h>
#include <fitwell/control/RuleFields.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/sizelimit/Globals.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using fitwell::Boolean;
using fitwell::Fitwell;
using fitwell::fuzz::ByteReader;
using fitwell::memory::Geometry;
using fitwell::memory::InMemoryContainer;
using fitwell::memory::InMemoryControl;
using fitwell::memory::InMemoryForm;
using fitwell::memory::InMemoryPropertyBag;

// The names the control reads, so that most entries hit one; any other name is spelled out.
std::vector<std::string> KnownNames() {
  std::vector<std::string> names = {"Enabled",      "EnforceFormSize",    "UseCurrentFormSizeAsMin",
                                    "MinFormSizeX", "MinFormSizeY",       "MaxFormSizeX",
                                    "MaxFormSizeY", "UseScreenSizeAsMax", "ResizeObjectCount"};
  // Rules in groups above 4 are reached only when the input spells the name out itself.
  for (std::int32_t group = 1; group <= 4; ++group) {
    for (const fitwell::RuleField& field : fitwell::kRuleFields) {
      names.push_back(fitwell::RuleGroupPrefix(group) + std::string(field.name));
    }
  }
  return names;
}

// The keys of the form's controls, which a stored ObjectName names most of the time.
const char* const kControlKeys[] = {"Text1", "Option1.0", "Option1.1", "Timer1", "Label1"};

// The first byte picks the type whatever the name is, so a setting may be stored as text or a
// rule's text field as a float. A Boolean takes any 16-bit value, not just the two usual ones.
fitwell::BagValue ReadValue(ByteReader& in) {
  switch (in.Byte() % 4) {
    case 0:
      return Boolean{in.Int16()};
    case 1:
      return in.Int32();
    case 2:
      return in.Float();
    default: {
      const std::uint8_t pick = in.Byte();
      if (pick < std::size(kControlKeys)) return std::string(kControlKeys[pick]);
      return in.Text();
    }
  }
}

// Every field a load sets: the settings, then each rule's stored fields with floats by their
// bits, so that a NaN equals itself.
using StoredFields = std::vector<fitwell::BagValue>;
// What two controls are compared by. Rules compare in order, so the same rules in another order
// count as a difference.
struct Loaded {
  std::vector<std::int32_t> settings;
  std::vector<StoredFields> rules;
  bool operator==(const Loaded&) const = default;
};

Loaded LoadedState(Fitwell& control) {
  Loaded state;
  state.settings = {control.Enabled(),
                    control.EnforceFormSize(),
                    control.UseCurrentFormSizeAsMin(),
                    control.UseScreenSizeAsMax(),
                    control.MinFormSizeX(),
                    control.MinFormSizeY(),
                    control.MaxFormSizeX(),
                    control.MaxFormSizeY()};
  for (const auto& rule : *control.ResizeObjects()) {
    StoredFields& fields = state.rules.emplace_back();
    for (const fitwell::RuleField& field : fitwell::kRuleFields) {
      fitwell::BagValue value = fitwell::StoredValue(*rule, field);
      if (const float* amount = std::get_if<float>(&value)) {
        // The variant now holds an integer in place of the float, which also tells 0.0 from -0.0.
        value = std::bit_cast<std::int32_t>(*amount);
      }
      fields.push_back(std::move(value));
    }
  }
  return state;
}

// A length: mostly a plain number of twips, now and then any float.
float ReadLength(ByteReader& in) {
  // Past the end of the input the byte reads as 0, which takes the Float branch and gives 0.0.
  if (in.Byte() % 8 == 0) return in.Float();
  return static_cast<float>(in.Int16());
}

}  // namespace

// The input is used in a fixed order: a flags byte, the label's lengths, an entry count with its
// entries, then a pass count with a width and height for each pass. Adding a read in the middle
// changes what existing inputs mean.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> known = KnownNames();
  ByteReader in(data, size);
  const std::uint8_t flags = in.Byte();
  // Flags 0 gives user mode with missing controls' rules kept; flags 3 clears user mode and passes
  // kTrue to SyncRules.
  const bool user_mode = (flags & 1) == 0;
  const Boolean remove_missing = (flags & 2) != 0 ? fitwell::kTrue : fitwell::kFalse;

  auto members = std::make_shared<InMemoryContainer::Members>();
  auto windows = std::make_shared<fitwell::memory::InMemoryWindowSystem>();
  auto form = std::make_shared<InMemoryForm>("frmMain", 9000.0f, 6000.0f, windows->NewWindow());
  members->push_back(form);
  members->push_back(std::make_shared<InMemoryControl>("TextBox", "Text1", std::nullopt,
                                                       Geometry::Of(120, 240, 3000, 375)));
  // The two share one name and differ by index, with tops at 800 and 1200.
  for (std::int32_t index : {0, 1}) {
    members->push_back(std::make_shared<InMemoryControl>(
        "OptionButton", "Option1", index, Geometry::Of(120, 800.0f + 400 * index, 1500, 300)));
  }
  members->push_back(std::make_shared<InMemoryControl>("Timer", "Timer1"));
  Geometry label_geometry;
  // The label is the one control whose geometry comes from the input, so it can start with
  // negative, huge or NaN lengths.
  for (const auto property : fitwell::kLengthProperties) label_geometry[property] = ReadLength(in);
  auto label = std::make_shared<InMemoryControl>("Label", "Label1", std::nullopt, label_geometry);
  // Gives the resize passes a control that fails partway through being written.
  label->RefuseWrites(fitwell::MemberProperty::Width);
  members->push_back(label);
  auto site = std::make_shared<InMemoryControl>("Fitwell", "Fitwell1", std::nullopt,
                                                Geometry::Of(0, 0, 480, 480));
  members->push_back(site);

  InMemoryContainer container(members, std::make_shared<fitwell::memory::InMemoryScreen>(),
                              windows);
  container.set_user_mode(user_mode);
  container.set_own_member(site);

  InMemoryPropertyBag stored;
  // At most 255 entries, and fewer when the input ends first. The same name may be drawn more than
  // once, with a different type each time.
  for (std::size_t count = in.Byte(); count > 0 && !in.AtEnd(); --count) {
    const std::uint8_t pick = in.Byte();
    const std::string name = pick < known.size() ? known[pick] : in.Text();
    stored.Write(name, ReadValue(in));
  }

  {
    // The inner block destroys both controls before the window table is dropped below.
    Fitwell first(container);
    first.ReadProperties(stored);
    // An error raised here is an accepted outcome and the run goes on with the rules as they then
    // stand. The loads and the save have no such guard, so an error from them escapes.
    fitwell::SkipStepOnFailure([&] { first.SyncRules(remove_missing); });
    // Zero to five passes: a byte of 13 gives one.
    for (std::size_t passes = in.Byte() % 6; passes > 0; --passes) {
      // The width is read in its own statement because C++ leaves the order of evaluating
      // arguments open; two reads in one call could swap width and height between compilers.
      const float width = ReadLength(in);
      form->SetOuterSize(width, ReadLength(in));
      fitwell::SkipStepOnFailure([&] { first.FormResize(); });
    }

    InMemoryPropertyBag saved;
    first.WriteProperties(saved);
    Fitwell second(container);
    second.ReadProperties(saved);
    // The comparison is with the first control as it stands after syncing and resizing, not with
    // the arbitrary entries it was loaded from, since those need not survive a load unchanged.
    if (!(LoadedState(second) == LoadedState(first))) {
      std::fprintf(stderr,
                   "fuzz_bag: the saved bag loads other rules or settings than were saved\n");
      std::abort();
    }
  }
  fitwell::Globals::DropWindowTable();
  return 0;
}
