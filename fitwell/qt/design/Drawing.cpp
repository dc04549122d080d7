/*
 * Copies the state of headless widgets onto Qt widgets and runs their handlers with failures
 * reported. DrawLabel, DrawButton and DrawFrame each start with DrawBase for place, enabling and
 * visibility, then add what is particular to their kind. The helpers keep no state between calls,
 * so they can be repeated after every change.
 */
#include <fitwell/qt/design/Drawing.h>

#include <fitwell/qt/design/Pictures.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <exception>

namespace fitwell::qt {

// Keeps a reference to the picture and reads its artwork at each paint, so the picture must
// outlive the widget.
PictureWidget::PictureWidget(const widgets::Picture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
  setObjectName(QString::fromStdString(picture.name));
  if (picture.custom_pointer) setCursor(Qt::PointingHandCursor);
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, DrawPicture(picture_.artwork, size()));
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
  // The button must be released inside the picture, so dragging off it cancels the click. Calling
  // an empty on_click would throw, hence the last test.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      on_click) {
    on_click();
  }
}

void DrawBase(QWidget& widget, const widgets::WidgetBase& state, const TwipScale& scale) {
  const QRect place = scale.ToPixels(state.rect);
  if (widget.geometry() != place) widget.setGeometry(place);
  widget.setEnabled(state.enabled);
  widget.setVisible(state.visible);
}

void DrawLabel(QLabel& label, const widgets::Label& state, const TwipScale& scale) {
  DrawBase(label, state, scale);
  const QString caption = QString::fromStdString(state.caption);
  if (label.text() != caption) label.setText(caption);
  label.setWordWrap(state.word_wrap);
  label.setAlignment(state.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  // Without a font or colour of its own, the label keeps what it has, such as the font inherited
  // from its window.
  if (state.font) label.setFont(ToQFont(*state.font));
  if (state.colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(QString::fromStdString(*state.colour)));
    label.setPalette(palette);
  }
  // Must come last, as the fitting size depends on the caption and font set above; it replaces the
  // size DrawBase gave.
  if (state.auto_size) label.adjustSize();
}

void DrawButton(QPushButton& button, const widgets::Button& state, const TwipScale& scale) {
  DrawBase(button, state, scale);
  const QString caption = QString::fromStdString(state.caption);
  if (button.text() != caption) button.setText(caption);
  button.setDefault(state.is_default);
}

void DrawFrame(QGroupBox& frame, const widgets::Frame& state, const TwipScale& scale) {
  DrawBase(frame, state, scale);
  frame.setTitle(QString::fromStdString(state.caption));
}

bool RunHandler(const std::function<void()>& handler, widgets::MsgBox& failures,
                const std::string& title) {
  std::string failure;
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    // The text is copied because the exception is gone once the catch block ends, and the message
    // box opens only after that. Exceptions not derived from std::exception pass through to the
    // caller.
    failure = error.what();
  }
  failures.Show({failure, title, widgets::MessageButtons::OK, widgets::MessageIcon::Exclamation});
  return false;
}

}  // namespace fitwell::qt
