#pragma once

// The control's property page "Controls": one line per rule of the edited Fitwell control with a
// check box for its Active flag. The check boxes are held back until apply; the definition dialog
// opened by a double-click writes into the rule at once. Its handlers catch nothing.

#include <fitwell/Export.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/design/FrmDefineResize.h>
#include <fitwell/design/widgets/Button.h>
#include <fitwell/design/widgets/Frame.h>
#include <fitwell/design/widgets/ImageList.h>
#include <fitwell/design/widgets/Label.h>
#include <fitwell/design/widgets/ListView.h>
#include <fitwell/design/widgets/MessageBox.h>
#include <fitwell/design/widgets/ModalHost.h>
#include <fitwell/design/widgets/Window.h>

#include <memory>
#include <span>

namespace fitwell::design {

class FITWELL_EXPORT Controls {
 public:
  Controls(widgets::ModalHost& modal, widgets::MsgBox& messages);
  Controls(const Controls&) = delete;
  Controls& operator=(const Controls&) = delete;

  // The property sheet's notifications. A selected control of another kind is null.
  void SelectionChanged(std::span<Fitwell* const> selected_controls);
  void ApplyChanges();
  void Paint() { lstControls.Refresh(); }
  // The edited control's rules were changed beside the page, several at once: the list shows
  // them again and the page is changed.
  void RulesChanged();

  bool Changed() const { return changed_; }
  Fitwell* EditedControl() const { return edited_control_; }
  // The definition dialog while it is shown, else null.
  FrmDefineResize* OpenDialog() const { return dialog_; }

  widgets::Window window;
  widgets::Frame fraControls;
  widgets::Label lblInfo;
  widgets::ListView lstControls;
  widgets::Button cmdCheckAll, cmdUncheckAll;
  widgets::ImageList imgList;

 private:
  void PopulateList();
  void SetAllChecks(bool checked, const char* text, const char* title);
  void ListDoubleClicked();

  widgets::ModalHost& modal_;
  widgets::MsgBox& messages_;
  Fitwell* edited_control_ = nullptr;
  bool changed_ = false;
  FrmDefineResize* dialog_ = nullptr;
};

}  // namespace fitwell::design
