#include <fitwell/design/Controls.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/control/FitwellInternals.h>

namespace fitwell::design {

Controls::Controls(widgets::ModalHost& modal, widgets::MsgBox& messages)
    : modal_(modal), messages_(messages) {
  window.name = "Controls";
  window.caption = "Controls";
  window.client_width = 8535;
  window.client_height = 5280;
  window.tab_order = {"lstControls", "cmdCheckAll", "cmdUncheckAll"};

  fraControls.name = "fraControls";
  fraControls.caption = "Resize Controls";
  fraControls.rect = {75, 0, 8400, 5220};
  lblInfo.name = "lblInfo";
  lblInfo.caption =
      "The checked controls in the list will be resized according to their definition.  To "
      "modify a control's resize definition, double-click the control name.";
  lblInfo.word_wrap = true;
  lblInfo.rect = {120, 240, 8190, 390};
  lstControls.name = "lstControls";
  lstControls.rect = {75, 660, 8250, 4110};
  lstControls.columns = {{"Controls To Resize", 2000},
                         {"Top", 1440},
                         {"Left", 1440},
                         {"Height", 1440},
                         {"Width", 1440}};
  cmdCheckAll.name = "cmdCheckAll";
  cmdCheckAll.caption = "Check All...";
  cmdCheckAll.rect = {390, 4830, 1545, 315};
  cmdUncheckAll.name = "cmdUncheckAll";
  cmdUncheckAll.caption = "Uncheck All...";
  cmdUncheckAll.rect = {2220, 4830, 1545, 315};
  imgList.name = "imgList";
  imgList.Add("Control", "control");

  lstControls.on_item_check = [this] { changed_ = true; };
  lstControls.on_double_click = [this] { ListDoubleClicked(); };
  cmdCheckAll.on_click = [this] {
    SetAllChecks(true, "Do you want to activate all controls?", "Conform Control Activation");
  };
  cmdUncheckAll.on_click = [this] {
    SetAllChecks(false, "Do you want to de-activate all controls?", "Conform Control Deactivation");
  };
}

void Controls::SelectionChanged(std::span<Fitwell* const> selected_controls) {
  // With no control or several selected, the page keeps the previous control and its list.
  if (selected_controls.size() != 1 || selected_controls[0] == nullptr) return;
  edited_control_ = selected_controls[0];
  // Must come before PopulateList, which builds its lines from the control's rules.
  edited_control_->SyncRules(kTrue);
  PopulateList();
}

// Needs edited_control_ to be set, as it is dereferenced without a test.
void Controls::PopulateList() {
  // Taken as a copy before Clear drops the lines, so the selection can be restored by key.
  const std::optional<std::string> remembered = lstControls.selected();
  lstControls.visible = false;
  lstControls.Clear();
  for (const auto& rule : *edited_control_->ResizeObjects()) {
    // The object name is the line's key, by which ListDoubleClicked and ApplyChanges find the rule
    // again.
    widgets::ListLine& line =
        lstControls.Add({rule->ObjectName(),
                         DisplayName(rule->ObjectName()),
                         "Control",
                         {rule->TopPositionActionDesc(), rule->LeftPositionActionDesc(),
                          rule->HeightResizeActionDesc(), rule->WidthResizeActionDesc()}});
    line.checked = rule->Active() != kFalse;
  }
  lstControls.visible = true;
  // The remembered key may be gone, for instance after a switch to another control, so it is
  // looked up before being selected.
  if (remembered && lstControls.Find(*remembered) != nullptr) {
    lstControls.Select(remembered);
    lstControls.EnsureVisible(*remembered);
  }
}

void Controls::SetAllChecks(bool checked, const char* text, const char* title) {
  const auto answer = messages_.Show(
      {text, title, widgets::MessageButtons::OKCancel, widgets::MessageIcon::Question});
  // Any other answer leaves the marks and changed_ alone. On OK only the list lines change; the
  // rules follow in ApplyChanges.
  if (answer != widgets::MessageAnswer::OK) return;
  for (std::size_t i = 0; i < lstControls.lines().size(); ++i) {
    lstControls.Line(i).checked = checked;
  }
  changed_ = true;
}

void Controls::ListDoubleClicked() {
  if (!lstControls.selected()) return;
  const auto rule = edited_control_->ResizeObjects()->Item(*lstControls.selected());
  // A fresh dialog for each opening, dropped once it has closed or failed.
  FrmDefineResize dialog(modal_, messages_);
  // dialog_ points at a local object, so it must be cleared on every way out, exceptions included.
  // Being declared after dialog, this guard is destroyed first, and dialog_ never points at a
  // destroyed dialog.
  struct Showing {
    FrmDefineResize*& open;
    ~Showing() { open = nullptr; }
  } showing{dialog_ = &dialog};
  dialog.SetControl(rule);
  dialog.Show(&window);
  // The dialog works on the rule, so the action texts in the list may be out of date by now.
  PopulateList();
  changed_ = true;
}

void Controls::RulesChanged() {
  if (edited_control_ == nullptr) return;
  PopulateList();
  changed_ = true;
}

void Controls::ApplyChanges() {
  // Nothing has been selected yet, so there are no rules to write to.
  if (edited_control_ == nullptr) return;
  for (const widgets::ListLine& line : lstControls.lines()) {
    edited_control_->ResizeObjects()->Item(line.key)->SetActive(ToBoolean(line.checked));
  }
  // Comes after the loop, so the control is marked once, when all its rules have their new state.
  FitwellInternals::MarkPropertiesChanged(*edited_control_);
}

}  // namespace fitwell::design
