#pragma once

// "Edit Resize Rules..." on a Fitwell of a form being designed: a dialog with the Controls page
// over the form's widgets, a control in design mode loaded from the widget's settings, the "Form
// size" group (resizing, holding the form, and its limits in pixels), and the page's Apply, OK,
// Cancel and "About...". The form window is never changed here: Apply and OK
// hand the new settings to write, which goes through Qt Designer so that Undo and Save see it.

#include <fitwell/Export.h>
#include <fitwell/about/FrmAbout.h>
#include <fitwell/about/XdgOpenDesktop.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/design/Controls.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/design/ControlsView.h>
#include <fitwell/qt/design/QtMessageBox.h>
#include <fitwell/qt/design/QtModalHost.h>
#include <fitwell/qt/host/QtContainer.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace fitwell::qt {

class FITWELL_EXPORT RulesEditor : public QDialog {
  Q_OBJECT

 public:
  using Write = std::function<void(const QString& settings)>;

  // form: the form being designed (its top widget), which widget is on. Settings that do not load
  // are reported in a message box and the control starts newly placed.
  RulesEditor(FitwellWidget& widget, QWidget& form, Write write, QWidget* parent = nullptr);
  ~RulesEditor() override;

  ControlsView& controls_view() const { return *view_; }
  QPushButton& ok() const { return *ok_; }
  QPushButton& cancel() const { return *cancel_; }
  QPushButton& about() const { return *about_button_; }
  QtModalHost& modal() { return modal_; }
  QtMessageBox& messages() { return messages_; }
  Fitwell& control() const { return *control_; }
  // The "Form size" group.
  QCheckBox& resize_enabled() const { return *resize_enabled_; }
  QCheckBox& enforce() const { return *enforce_; }
  QSpinBox& minimum_width() const { return *lengths_[0]; }
  QSpinBox& minimum_height() const { return *lengths_[1]; }
  QSpinBox& maximum_width() const { return *lengths_[2]; }
  QSpinBox& maximum_height() const { return *lengths_[3]; }
  QPushButton& minimum_from_form() const { return *minimum_from_form_; }
  QPushButton& maximum_from_form() const { return *maximum_from_form_; }
  // Says why a newly placed control keeps the form from shrinking; hidden for stored settings.
  QLabel& newly_placed_note() const { return *newly_placed_note_; }

 private:
  void Save();
  QWidget* MakeFormSizeGroup(bool newly_placed);
  // The form's outer size in pixels, as the control takes it for its minimum.
  QSize FormPixels();

  Write write_;
  // The settings as the widget held them, and what they hold: a save that holds the same values
  // hands the text back as it was.
  QString stored_text_;
  std::optional<memory::InMemoryPropertyBag> stored_;
  TwipScale scale_;
  QtMessageBox messages_;
  QtModalHost modal_;
  about::XdgOpenDesktop desktop_;
  about::FrmAbout about_box_;
  std::unique_ptr<QtContainer> container_;
  std::shared_ptr<Fitwell> control_;
  design::Controls page_;
  ControlsView* view_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* about_button_ = nullptr;
  QCheckBox* resize_enabled_ = nullptr;
  QCheckBox* enforce_ = nullptr;
  std::array<QSpinBox*, 4> lengths_{};
  QPushButton* minimum_from_form_ = nullptr;
  QPushButton* maximum_from_form_ = nullptr;
  QLabel* newly_placed_note_ = nullptr;
};

// The About box of the control, shown modally.
FITWELL_EXPORT void ShowAboutFitwell(QWidget* parent);

}  // namespace fitwell::qt
