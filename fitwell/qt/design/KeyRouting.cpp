/*
 * Turns key presses into calls on the headless box and shows the result. A key becomes either a
 * bare key code for KeyDown or a character with its code for Type, wrapped in a function that
 * run_input receives. The view behind run_input runs it and redraws, and Draw then copies the
 * box's text and caret back. Key presses and mouse events are not passed to QLineEdit, so its own
 * editing and selecting stay out of play.
 */
#include <fitwell/qt/design/KeyRouting.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace fitwell::qt {

namespace {

// The virtual key codes of the keys without a typed character that the box acts on.
int EditingKeyCode(int key) {
  switch (key) {
    case Qt::Key_Delete:
      return widgets::kKeyDelete;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Home:
      return widgets::kKeyHome;
    case Qt::Key_End:
      return widgets::kKeyEnd;
    case Qt::Key_Left:
      return widgets::kKeyLeft;
    case Qt::Key_Up:
      return widgets::kKeyUp;
    case Qt::Key_Right:
      return widgets::kKeyRight;
    case Qt::Key_Down:
      return widgets::kKeyDown;
    default:
      // Zero tells keyPressEvent to try the key as a typed character.
      return 0;
  }
}

// The keypad's digits have their own key codes, 96 to 105.
constexpr int kKeypadZero = 96;

}  // namespace

RoutedLineEdit::RoutedLineEdit(widgets::TextBox& box, QWidget* parent)
    : QLineEdit(parent), box_(box) {
  // Drops, drags and input methods would change the shown text without passing the box's filters.
  setAcceptDrops(false);
  setDragEnabled(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void RoutedLineEdit::Draw() {
  const QString text = QString::fromStdString(box_.text());
  if (this->text() != text) setText(text);
  // After setText, which moves the cursor to the end of the text.
  setCursorPosition(static_cast<int>(box_.caret()));
}

void RoutedLineEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Shortcuts are no typing; Enter, Esc and Tab belong to the dialog.
  if ((modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
    event->ignore();
    return;
  }
  const int key = event->key();
  std::function<void()> input;
  // Backspace goes in as a typed character, unlike Delete, which is a bare key code. It is taken
  // first because its text lies below 0x20 and would be refused further down.
  if (key == Qt::Key_Backspace) {
    input = [this] {
      box_.Type(static_cast<char>(widgets::kKeyBackspace), widgets::kKeyBackspace);
    };
  } else if (const int editing = EditingKeyCode(key); editing != 0) {
    input = [this, editing] { box_.KeyDown(editing); };
  } else {
    const QString text = event->text();
    // Only printable ASCII, 0x20 to 0x7e, goes on, so the cast to char loses nothing. Enter
    // (0x0d), Tab (0x09) and Esc (0x1b) are ignored and so travel up to the dialog, as does a
    // letter like é (0xe9).
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() >= 0x7f) {
      event->ignore();
      return;
    }
    const char character = static_cast<char>(text[0].unicode());
    const bool keypad_digit =
        (modifiers & Qt::KeypadModifier) != 0 && character >= '0' && character <= '9';
    // A keypad 5 gives 96 + 5 = 101, while the 5 of the main keys gets its code from VirtualKeyOf.
    const int code =
        keypad_digit ? kKeypadZero + (character - '0') : widgets::VirtualKeyOf(character);
    input = [this, character, code] { box_.Type(character, code); };
  }
  // Accepted whatever the box makes of it, so a character its filter refuses does not travel on to
  // the dialog.
  event->accept();
  if (run_input) run_input(input);
}

void RoutedLineEdit::focusInEvent(QFocusEvent* event) {
  // The base class may select the whole text when Tab brings the focus; setting the cursor
  // afterwards removes that selection.
  QLineEdit::focusInEvent(event);
  // The box selects nothing on entry; it shows its caret.
  setCursorPosition(static_cast<int>(box_.caret()));
}

void RoutedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* paste = menu.addAction(tr("Paste"));
  // Read once before the menu opens, so the text pasted is the one that enabled the entry. A menu
  // closed without a choice returns null and pastes nothing.
  const QString clipboard = QGuiApplication::clipboard()->text();
  paste->setEnabled(!clipboard.isEmpty());
  if (menu.exec(event->globalPos()) == paste && run_input) {
    const std::string text = clipboard.toStdString();
    run_input([this, text] { box_.Paste(text); });
  }
}

void RoutedLineEdit::mousePressEvent(QMouseEvent* event) {
  // The box keeps its own caret: a click only gives the focus.
  if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
  event->accept();
}

void RoutedLineEdit::mouseMoveEvent(QMouseEvent* event) {
  // The base class would select text while dragging, and a word on a double click.
  event->accept();
}

void RoutedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

void RoutedLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

}  // namespace fitwell::qt
