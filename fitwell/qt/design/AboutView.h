#pragma once

// The About box frmAbout drawn with Qt widgets: title, version, the logo that opens the maker's
// home page, the upgrade check and Close. Each Qt widget is named as the box's widget it draws.

#include <fitwell/Export.h>
#include <fitwell/about/FrmAbout.h>
#include <fitwell/qt/design/ModalView.h>

#include <QLabel>
#include <QPushButton>

namespace fitwell::qt {

class PictureWidget;

class FITWELL_EXPORT AboutView : public ModalView {
  Q_OBJECT

 public:
  AboutView(about::FrmAbout& box, widgets::MsgBox& failures, TwipScale scale,
            QWidget* parent = nullptr);

  about::FrmAbout& box() const { return box_; }
  QPushButton* Button(const std::string& name) const;

 protected:
  void Draw() override;

 private:
  about::FrmAbout& box_;
  QLabel* title_;
  QLabel* version_;
  QLabel* info_;
  PictureWidget* logo_;
  QPushButton* upgrade_;
  QPushButton* close_;
};

}  // namespace fitwell::qt
