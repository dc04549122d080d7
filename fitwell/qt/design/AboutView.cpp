/*
 * Shows the About box's state in Qt widgets and sends clicks back to it. The constructor makes one
 * Qt widget for each box widget and binds it under that widget's name; Draw later copies the state
 * across. Click handlers go through Drive instead of calling the box directly.
 */
#include <fitwell/qt/design/AboutView.h>

#include <fitwell/qt/design/Drawing.h>

namespace fitwell::qt {

AboutView::AboutView(about::FrmAbout& box, widgets::MsgBox& failures, TwipScale scale,
                     QWidget* parent)
    : ModalView(box.window, failures, scale, parent), box_(box) {
  title_ = new QLabel(this);
  Bind(box.lblTitle.name, title_);
  version_ = new QLabel(this);
  Bind(box.lblVersion.name, version_);
  logo_ = new PictureWidget(box.Image1, this);
  Bind(box.Image1.name, logo_);
  // The picture reports a click through a callback member, where the buttons use Qt's clicked
  // signal.
  logo_->on_click = [this] { Drive([this] { box_.Image1.Click(); }); };
  info_ = new QLabel(this);
  Bind(box.lblInfo.name, info_);
  upgrade_ = new QPushButton(this);
  Bind(box.cmdUpgrade.name, upgrade_);
  connect(upgrade_, &QPushButton::clicked, this,
          [this] { Drive([this] { box_.cmdUpgrade.Click(); }); });
  close_ = new QPushButton(this);
  Bind(box.cmdClose.name, close_);
  connect(close_, &QPushButton::clicked, this,
          [this] { Drive([this] { box_.cmdClose.Click(); }); });
  // Comes after the last Bind, because Draw dereferences all six widget pointers.
  Refresh();
}

QPushButton* AboutView::Button(const std::string& name) const {
  // Gives nullptr for a name bound to something other than a push button, such as the logo or a
  // label.
  return qobject_cast<QPushButton*>(Widget(name));
}

void AboutView::Draw() {
  DrawLabel(*title_, box_.lblTitle, scale());
  DrawLabel(*version_, box_.lblVersion, scale());
  DrawBase(*logo_, box_.Image1, scale());
  DrawLabel(*info_, box_.lblInfo, scale());
  DrawButton(*upgrade_, box_.cmdUpgrade, scale());
  DrawButton(*close_, box_.cmdClose, scale());
  DrawWindow();
}

}  // namespace fitwell::qt
