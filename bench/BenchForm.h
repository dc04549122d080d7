#pragma once

// The generated forms every benchmark runs on: a running host form with N text boxes, each with a
// stored rule that makes all four of its axes follow the form, on the in-memory host.

#include <cli/formfile/FormFile.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/model/RuleAxis.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fitwell::bench {

inline constexpr const char* kFormName = "frmBench";
inline constexpr Twips kFormWidth = 12000;
inline constexpr Twips kFormHeight = 9000;
// The resize pass: the form alternates between its size and one 150 twips (10 pixels) smaller
// each way, so every control moves on every pass and none comes near its minimum.
inline constexpr Twips kSwing = 150;
// The holding pass: the form alternates between its size and this one, far below the size at
// which any control reaches its minimum.
inline constexpr Twips kShrunkWidth = 600;
inline constexpr Twips kShrunkHeight = 600;

// The number of controls each sized benchmark runs with.
inline const std::vector<std::int64_t> kControlCounts = {100, 1000, 10000, 100000};

// txtField1, txtField2, ...: names a developer would give, short enough for the string's own
// buffer as most control names are.
std::string ControlName(std::int32_t i);
// Spread over the form, every length at least 300 twips.
memory::Geometry ControlGeometry(std::int32_t i);

struct RuleStyle {
  // The amount of the rules that follow a fraction of the change.
  Amount percentage_amount = 0.5f;
  // The four UseCurrent flags of every rule: with them set, synchronisation refreshes the
  // minimums from the controls.
  Boolean use_current = kFalse;
};

// The control's settings: enabled, no form size enforcement.
void WriteSettings(PropertyBag& bag, std::int32_t resize_object_count);
// Rule group index, for the control name, with the four axes in Edge order, each with the
// use-current flag given.
void WriteRuleGroup(PropertyBag& bag, std::int32_t index, const std::string& name,
                    const std::array<RuleAxis, 4>& axes, Boolean use_current = kFalse);
// Rule group i for txtFieldi, i from first to last: all four actions follow the form, the whole
// change for odd i and the style's fraction for even i; every minimum 0.
void WriteRuleGroups(PropertyBag& bag, std::int32_t first, std::int32_t last, RuleStyle style);
// Settings and rules 1 to n.
memory::InMemoryPropertyBag StoredBag(std::int32_t n, RuleStyle style = {});
// Rules 1 to n added to rules with the values the loader gives them from StoredBag, unlinked.
void AddStoredRules(ResizeObjects& rules, std::int32_t n, RuleStyle style = {});

// frmBench, 12000 x 9000 twips, running, first among its container's members, then txtField1 to
// txtFieldN (none when controls is 0).
class BenchForm {
 public:
  explicit BenchForm(std::int32_t controls);

  memory::InMemoryForm& form() { return *form_; }
  memory::InMemoryContainer& container() { return container_; }
  const std::vector<std::shared_ptr<memory::InMemoryControl>>& controls() const {
    return controls_;
  }
  // What the platform does before it raises Resize.
  void SetSize(Twips width, Twips height) {
    form_->SetOuterSize(static_cast<float>(width), static_cast<float>(height));
  }

 private:
  std::shared_ptr<memory::InMemoryForm> form_;
  std::vector<std::shared_ptr<memory::InMemoryControl>> controls_;
  memory::InMemoryContainer container_;
};

// The same form as a form file: the host form, the N text boxes and Fitwell1 with the stored bag.
cli::FormFile BenchFormFile(std::int32_t n, RuleStyle style = {});

// Every control's four lengths, to compare two forms.
std::vector<float> GeometryOf(const BenchForm& form);

}  // namespace fitwell::bench
