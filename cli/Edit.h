#pragma once

// The edit command: one rule of a form file edited as a developer would, through the definition
// dialog and the Controls page, and the control's settings saved back into the form.

#include <cli/formfile/FormFile.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fitwell::cli {

// Per axis, in the order Left, Top, Width, Height.
struct RuleEdit {
  std::string control;
  std::string rule;
  // "fixed", "with-form" or "percent".
  std::array<std::optional<std::string>, 4> actions;
  // "75", "66.66", "50", "33.33" or "25".
  std::array<std::optional<std::string>, 4> amounts;
  // A whole number for the minimum box, or "current" for its "Use Current" box.
  std::array<std::optional<std::string>, 4> minimums;
  std::optional<bool> active;
};

// The developer could not make the edit, or the dialog refused it; the message says why.
class EditRefusedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EditedForm {
  // The form with the control's bag as saved after the edit, its entries in the stored bag's
  // order and those the bag lacked after them.
  FormFile form;
  // The stored entries the control does not read, which the save leaves out.
  std::vector<std::string> dropped;
};

// Refuses, with EditRefusedError, a control whose stored rules could not be loaded: rule groups
// stored with a missing, mistyped or negative ResizeObjectCount, which saving would replace with
// new rules.
EditedForm EditRule(FormFile form, const RuleEdit& edit);

}  // namespace fitwell::cli
