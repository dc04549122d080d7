#pragma once

// What every view does with the headless widgets it draws: place a Qt widget where the headless
// one stands, show and enable it as the headless one is, and write labels, buttons and frames.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Button.h>
#include <fitwell/design/widgets/Frame.h>
#include <fitwell/design/widgets/Label.h>
#include <fitwell/design/widgets/Layout.h>
#include <fitwell/design/widgets/MessageBox.h>
#include <fitwell/design/widgets/Picture.h>
#include <fitwell/qt/design/TwipScale.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>

namespace fitwell::qt {

// A headless picture: its artwork drawn to its size; a click runs its handler.
class FITWELL_EXPORT PictureWidget : public QWidget {
 public:
  PictureWidget(const widgets::Picture& picture, QWidget* parent);
  std::function<void()> on_click;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const widgets::Picture& picture_;
};

FITWELL_EXPORT void DrawBase(QWidget& widget, const widgets::WidgetBase& state,
                             const TwipScale& scale);
FITWELL_EXPORT void DrawLabel(QLabel& label, const widgets::Label& state, const TwipScale& scale);
FITWELL_EXPORT void DrawButton(QPushButton& button, const widgets::Button& state,
                               const TwipScale& scale);
FITWELL_EXPORT void DrawFrame(QGroupBox& frame, const widgets::Frame& state,
                              const TwipScale& scale);

// Runs a handler of a headless form. Its handlers catch nothing, so a failure ends here, where the
// design environment reports it through the message box, titled by the form. False after a
// failure.
FITWELL_EXPORT bool RunHandler(const std::function<void()>& handler, widgets::MsgBox& failures,
                               const std::string& title);

}  // namespace fitwell::qt
