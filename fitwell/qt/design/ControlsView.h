#pragma once

// The property page "Controls" drawn with Qt widgets, with the property sheet's Apply under it:
// the rules as a tree widget with a check box and five columns per line, "Check All..." and
// "Uncheck All...", and beside Apply "Suggest..." once the view previews the form. Ticks, the
// selection, double-clicks and the buttons go to the page's own handlers; the page's message boxes
// and the dialog it opens come through the message box and modal host it was made with. Each Qt
// widget is named as the page's widget it draws; Apply is "cmdApply".

#include <fitwell/Export.h>
#include <fitwell/design/Controls.h>
#include <fitwell/qt/design/PreviewPane.h>
#include <fitwell/qt/design/PreviewSource.h>
#include <fitwell/qt/design/TwipScale.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::qt {

class FITWELL_EXPORT ControlsView : public QWidget {
  Q_OBJECT

 public:
  ControlsView(design::Controls& page, widgets::MsgBox& failures, TwipScale scale = {},
               QWidget* parent = nullptr);

  design::Controls& page() const { return page_; }
  QTreeWidget& list() const { return *list_; }
  QPushButton& check_all() const { return *check_all_; }
  QPushButton& uncheck_all() const { return *uncheck_all_; }
  QPushButton& apply() const { return *apply_; }
  // Suggests the rules of every control of the previewed form and the form's minimum size; rules
  // that differ from a new rule's are replaced only when the developer confirms it. Enabled once
  // the view previews a form.
  QPushButton& suggest() const { return *suggest_; }
  // Draws the page's state again.
  void Refresh();

  // Adds the live preview beside the page: the edited control's form from members, the
  // selected line's control highlighted.
  void ShowPreview(const PreviewMembers& members);
  // The live preview, or null without one.
  PreviewPane* preview() const { return preview_; }
  // The lines' rule keys (cmdGo.2), in list order, and the item of one.
  std::vector<std::string> LineKeys() const;
  QTreeWidgetItem* Line(const std::string& key) const;
  // Selects the line of key, as a click on it does.
  void SelectLine(const std::string& key);

 signals:
  // The page has applied its changes to the control.
  void applied();
  // Suggest has written rules and the form's minimum size into the control.
  void suggested();
  // The selected line is another one now: its rule key, empty for none.
  void lineSelected(const QString& key);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // False when the handler failed.
  bool Drive(const std::function<void()>& handler);
  void DrawList();
  void ItemChanged(QTreeWidgetItem* item);
  void SelectionChanged();
  void DoubleClicked(QTreeWidgetItem* item);
  void DrawPreview();
  void Suggest();

  design::Controls& page_;
  widgets::MsgBox& failures_;
  TwipScale scale_;
  QWidget* area_;
  QHBoxLayout* page_row_;
  QGroupBox* frame_;
  QLabel* info_;
  QTreeWidget* list_;
  QPushButton* check_all_;
  QPushButton* uncheck_all_;
  QPushButton* apply_;
  QPushButton* suggest_;
  std::vector<widgets::ListColumn> drawn_columns_;
  PreviewPane* preview_ = nullptr;
  PreviewMembers preview_members_;
  std::optional<std::string> announced_line_;
  bool drawing_ = false;
};

}  // namespace fitwell::qt
