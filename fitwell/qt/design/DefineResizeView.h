#pragma once

// The definition dialog frmDefineResize drawn with Qt widgets: its action and amount lists as
// combo boxes with their pictures, the minimum boxes as line edits whose keys go through the
// dialog's key filters, the "Use Current" check boxes and the buttons. Each Qt widget is named as
// the dialog's widget it draws. Unlike the dialog, which speaks twips, the minimums are shown and
// typed in pixels of the screen, as every other length of a Qt tool.

#include <fitwell/Export.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/design/FrmDefineResize.h>
#include <fitwell/qt/design/ModalView.h>
#include <fitwell/qt/design/PreviewPane.h>
#include <fitwell/qt/design/PreviewSource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <optional>
#include <vector>

namespace fitwell::qt {

class RoutedLineEdit;
class PictureWidget;

class FITWELL_EXPORT DefineResizeView : public ModalView {
  Q_OBJECT

 public:
  DefineResizeView(design::FrmDefineResize& dialog, widgets::MsgBox& failures, TwipScale scale,
                   QWidget* parent = nullptr);

  design::FrmDefineResize& dialog() const { return dialog_; }
  QComboBox* List(const std::string& name) const;
  QLineEdit* Box(const std::string& name) const;
  QCheckBox* Check(const std::string& name) const;
  QPushButton* Button(const std::string& name) const;
  // Adds the live preview beside the dialog's widgets: control's form from members, with the
  // rule under key as the dialog would write it, redrawn after every change in the dialog.
  void ShowPreview(const PreviewMembers& members, Fitwell& control, std::string key);
  // The live preview, or null without one.
  PreviewPane* preview() const { return preview_; }

 protected:
  void Draw() override;

 private:
  struct ListView {
    widgets::ImageCombo* state;
    QComboBox* combo;
  };
  // A minimum box shown in pixels: the keys go to a box of pixel text with the dialog box's own
  // filters and length, and each change reaches the dialog's box in twips. Twips set by the dialog
  // (its load, "Use Current") show as pixels, and are kept as they are until the user changes
  // the pixels, so that a minimum left alone is stored back unchanged.
  struct BoxView {
    widgets::TextBox* state;
    std::unique_ptr<widgets::TextBox> pixels;
    RoutedLineEdit* edit;
    float twips_per_pixel;
    // The dialog box's text as last shown or written.
    std::string shown_twips;
    // The twips the dialog last set, which pixels that show as them stand for.
    std::optional<Twips> set_twips;
  };
  struct CheckView {
    widgets::CheckBox* state;
    QCheckBox* check;
  };
  struct LabelView {
    widgets::Label* state;
    QLabel* label;
  };
  struct ButtonView {
    widgets::Button* state;
    QPushButton* button;
  };

  QWidget* FrameOf(const std::string& name) const;
  static void ShowPixels(BoxView& view);
  static void WriteTwips(BoxView& view);
  static void DrawList(QComboBox& combo, const widgets::ImageCombo& state);
  void DrawControlName();

  design::FrmDefineResize& dialog_;
  QGroupBox* main_;
  QGroupBox* tolerances_;
  PictureWidget* picture_;
  PreviewPane* preview_ = nullptr;
  PreviewMembers preview_members_;
  Fitwell* preview_control_ = nullptr;
  std::string preview_key_;
  std::vector<ListView> lists_;
  std::vector<BoxView> boxes_;
  std::vector<CheckView> checks_;
  std::vector<LabelView> labels_;
  std::vector<ButtonView> buttons_;
};

}  // namespace fitwell::qt
