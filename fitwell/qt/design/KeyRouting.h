#pragma once

// A Qt line edit over a headless text box: every key press goes to the box (its key-down filter,
// typed-character filter, caret and length), never to the line edit, which only shows the box's
// text and caret. The context menu offers Paste, the box's paste with the mouse.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/TextBox.h>

#include <QLineEdit>

#include <functional>

namespace fitwell::qt {

class FITWELL_EXPORT RoutedLineEdit : public QLineEdit {
 public:
  RoutedLineEdit(widgets::TextBox& box, QWidget* parent);

  // Runs each input on the box: the view runs it as a handler and draws the box afterwards.
  std::function<void(const std::function<void()>& input)> run_input;
  // Shows the box's text and caret.
  void Draw();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  widgets::TextBox& box_;
};

}  // namespace fitwell::qt
