#pragma once

// The dialog in which the developer defines one control's resize rule. It edits the live rule
// handed to it: the load refreshes the minimums of the axes that use the current value, OK writes
// the whole rule, Cancel and the close command write nothing. Its handlers catch nothing; only
// reading the live control's geometry, which a rule without a control cannot do, is tolerated.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Button.h>
#include <fitwell/design/widgets/CheckBox.h>
#include <fitwell/design/widgets/Frame.h>
#include <fitwell/design/widgets/ImageCombo.h>
#include <fitwell/design/widgets/ImageList.h>
#include <fitwell/design/widgets/Label.h>
#include <fitwell/design/widgets/MessageBox.h>
#include <fitwell/design/widgets/ModalHost.h>
#include <fitwell/design/widgets/Picture.h>
#include <fitwell/design/widgets/TextBox.h>
#include <fitwell/design/widgets/Window.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ResizeObject.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::design {

// The definition dialog, by the name stored forms and automation callers know it by.
class FITWELL_EXPORT FrmDefineResize {
 public:
  FrmDefineResize(widgets::ModalHost& modal, widgets::MsgBox& messages);
  FrmDefineResize(const FrmDefineResize&) = delete;
  FrmDefineResize& operator=(const FrmDefineResize&) = delete;

  // The rule to edit; set before Show.
  void SetControl(std::shared_ptr<ResizeObject> rule) { control_ = std::move(rule); }
  // Loads, then shows the dialog modally; returns once it has closed.
  void Show(const widgets::Window* owner);
  Boolean SettingFromCurrent() const { return setting_from_current_; }

  // The dialog's widgets by name, for a front end and for tools; null for another name.
  widgets::ImageCombo* FindList(const std::string& name);
  widgets::TextBox* FindBox(const std::string& name);
  widgets::CheckBox* FindCheck(const std::string& name);
  widgets::Label* FindLabel(const std::string& name);
  widgets::WidgetBase* FindWidget(const std::string& name);
  const std::vector<widgets::ImageCombo*>& lists() const { return lists_; }
  const std::vector<widgets::Label*>& labels() const { return labels_; }
  const std::vector<widgets::TextBox*>& boxes() const { return boxes_; }
  const std::vector<widgets::CheckBox*>& checks() const { return checks_; }
  // The widgets of one axis that OK reads.
  const widgets::ImageCombo& ActionList(Edge edge) const { return *axes_[IndexOf(edge)].action; }
  const widgets::ImageCombo& AmountList(Edge edge) const { return *axes_[IndexOf(edge)].amount; }
  const widgets::TextBox& MinimumBox(Edge edge) const { return *axes_[IndexOf(edge)].box; }
  const widgets::CheckBox& UseCurrentBox(Edge edge) const { return *axes_[IndexOf(edge)].check; }

  widgets::Window window;
  widgets::Frame fraMain, fraTolerances;
  widgets::Picture Image1;
  widgets::Label lblControlName;
  widgets::Button cmdReset, cmdOK, cmdCancel;
  widgets::ImageCombo cmbTopPosition, cmbLeftPosition, cmbHeightAction, cmbWidthAction;
  widgets::ImageCombo cmbTopPercentageAmount, cmbLeftPercentageAmount, cmbHeightPercentageAmount,
      cmbWidthPercentageAmount;
  widgets::Label lblTopPercentageAmount, lblLeftPercentageAmount, lblHeightPercentageAmount,
      lblWidthPercentageAmount;
  widgets::Label lblMinWidth, lblMinHeight, lblMinTop, lblMinLeft;
  widgets::Label lblMinWidthTwips, lblMinHeightTwips, lblMinTopTwips, lblMinLeftTwips;
  widgets::TextBox txtMinWidth, txtMinHeight, txtMinTop, txtMinLeft;
  widgets::CheckBox chkUseCurrentWidth, chkUseCurrentHeight, chkUseCurrentTop, chkUseCurrentLeft;
  widgets::ImageList imgList;

 private:
  // One axis' widgets, its partner list of the same direction and the texts of its action list.
  struct Axis {
    Edge edge = Edge::Left;
    std::string title;
    widgets::ImageCombo* action = nullptr;
    Axis* pair = nullptr;
    widgets::Label* amount_label = nullptr;
    widgets::ImageCombo* amount = nullptr;
    widgets::Label* question = nullptr;
    widgets::TextBox* box = nullptr;
    widgets::Label* units = nullptr;
    widgets::CheckBox* check = nullptr;
    std::string with_form_text;
    std::string percentage_text;
    std::string picture;
  };

  Axis& AxisOf(Edge edge) { return axes_[IndexOf(edge)]; }
  void Layout();
  void Wire();
  void Load();
  void PopulateCombos();
  // The selection handler of an axis' action list; a size list's also runs its partner's.
  void ActionChosen(Axis& axis);
  void UseCurrentChanged(Axis& axis);
  void MinimumChanged(Axis& axis);
  void Commit();
  void Reset();
  void Close();
  // The live control's present value of the axis' property, or nothing without one.
  std::optional<float> CurrentValue(const Axis& axis) const;
  // Refuses with a message naming the field and the focus on it.
  void Refuse(const std::string& text, const std::string& focus);

  widgets::ModalHost& modal_;
  widgets::MsgBox& messages_;
  std::shared_ptr<ResizeObject> control_;
  Boolean setting_from_current_ = kFalse;
  // By Edge.
  std::array<Axis, 4> axes_;
  std::vector<widgets::ImageCombo*> lists_;
  std::vector<widgets::Label*> labels_;
  std::vector<widgets::TextBox*> boxes_;
  std::vector<widgets::CheckBox*> checks_;
  std::vector<widgets::WidgetBase*> all_;
};

}  // namespace fitwell::design
