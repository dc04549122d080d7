#pragma once

// The edit command: one rule of a form file edited as a developer would, through the definition
// dialog and the Controls page, and the control's settings saved back into the form.

#include <cli/formfile/FormFile.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fitwell::cli {

// A form size limit, width and height in twips.
struct FormLimit {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The control's own settings, each set through its property as a host program sets it.
struct SettingsEdit {
  std::optional<FormLimit> minimum;  // MinFormSizeX, MinFormSizeY
  std::optional<FormLimit> maximum;  // MaxFormSizeX, MaxFormSizeY
  std::optional<bool> enforce;       // EnforceFormSize
  std::optional<bool> resize;        // Enabled

  bool empty() const { return !minimum && !maximum && !enforce && !resize; }
};

// The control's settings and, per axis, in the order Left, Top, Width, Height, one rule.
struct RuleEdit {
  std::string control;
  // Absent: no rule is edited, only the settings.
  std::optional<std::string> rule;
  SettingsEdit settings;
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
  // One line of what changed: "Fitwell1: MinFormSizeX 6000 -> 7000; Fitwell1 txtUser:
  // WidthResizeAction 1 -> 2", or "nothing changed" after the control or the rule.
  std::string changes;
};

// The settings are set first, on the form run as the host program runs it, and saved; the rule is
// then edited on the saved form at design time. Refuses, with EditRefusedError, a control whose
// stored rules could not be loaded: rule groups stored with a missing, mistyped or negative
// ResizeObjectCount, which saving would replace with new rules; and settings whose limits
// enforcement could not keep (a minimum above the maximum, a maximum of 0).
EditedForm EditRule(FormFile form, const RuleEdit& edit);

}  // namespace fitwell::cli
