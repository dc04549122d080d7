#pragma once

// A headless window shown as a Qt dialog. The view draws the window's state and hands the user's
// input to the window's own handlers; it closes once the headless window is no longer open. Esc
// presses the window's cancel button, or gives the close command when it has none; the close box
// gives the close command.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Button.h>
#include <fitwell/design/widgets/MessageBox.h>
#include <fitwell/design/widgets/Window.h>
#include <fitwell/qt/design/TwipScale.h>

#include <QDialog>

#include <functional>
#include <map>
#include <string>

namespace fitwell::qt {

class FITWELL_EXPORT ModalView : public QDialog {
  Q_OBJECT

 public:
  ModalView(widgets::Window& window, widgets::MsgBox& failures, TwipScale scale, QWidget* parent);
  // Qt moves the focus while it deletes the child widgets, after this view's own members are
  // gone; the view stops following the focus first.
  ~ModalView() override;

  widgets::Window& window() const { return window_; }
  // Draws the headless state again; once the headless window has closed, ends the dialog.
  void Refresh();
  // The Qt widget that draws the headless widget of this name, or null.
  QWidget* Widget(const std::string& name) const;

 protected:
  virtual void Draw() = 0;
  // Runs a handler of the headless window, then draws the state it left.
  void Drive(const std::function<void()>& handler);
  // Makes widget the one that draws the headless widget of this name; it takes part in the
  // window's keyboard order and focus when it can take the focus.
  void Bind(const std::string& name, QWidget* widget);
  // The window's caption, size, keyboard order and focus.
  void DrawWindow();
  void SetCancelButton(widgets::Button* button) { cancel_ = button; }
  // Room the view adds to the right of the window's own widgets, for what it draws beside them.
  void SetRoomBeside(QSize room) { room_beside_ = room; }

  const TwipScale& scale() const { return scale_; }
  widgets::MsgBox& failures() const { return failures_; }

  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FocusChanged(QWidget* now);

  widgets::Window& window_;
  widgets::MsgBox& failures_;
  TwipScale scale_;
  std::map<std::string, QWidget*> widgets_;
  widgets::Button* cancel_ = nullptr;
  QSize room_beside_{0, 0};
  bool drawing_ = false;
  bool tab_order_set_ = false;
  QMetaObject::Connection focus_changes_;
};

}  // namespace fitwell::qt
