/*
 * Runs a headless window as a Qt dialog in a loop of handler, redraw and closing check. Drive runs
 * a handler and calls Refresh, which draws and ends the dialog once the window is no longer open.
 * Focus travels both ways: DrawWindow applies the window's focus to Qt, and FocusChanged records
 * the user's moves.
 */
#include <fitwell/qt/design/ModalView.h>

#include <algorithm>

#include <fitwell/qt/design/Drawing.h>

#include <QApplication>
#include <QCloseEvent>

namespace fitwell::qt {

ModalView::ModalView(widgets::Window& window, widgets::MsgBox& failures, TwipScale scale,
                     QWidget* parent)
    : QDialog(parent), window_(window), failures_(failures), scale_(scale) {
  setObjectName(QString::fromStdString(window.name));
  setModal(true);
  focus_changes_ = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

ModalView::~ModalView() {
  disconnect(focus_changes_);
}

void ModalView::Refresh() {
  // While this is set, FocusChanged ignores focus moves caused by drawing, which would otherwise
  // overwrite the window's own choice.
  drawing_ = true;
  Draw();
  drawing_ = false;
  // The result is Accepted however the window was closed, so callers cannot tell OK from Cancel by
  // it.
  if (!window_.open && isVisible()) done(QDialog::Accepted);
}

QWidget* ModalView::Widget(const std::string& name) const {
  const auto found = widgets_.find(name);
  return found != widgets_.end() ? found->second : nullptr;
}

void ModalView::Drive(const std::function<void()>& handler) {
  // Redraws even after a failure, since the handler may have changed some state before it threw.
  RunHandler(handler, failures_, window_.caption);
  Refresh();
}

void ModalView::Bind(const std::string& name, QWidget* widget) {
  widget->setObjectName(QString::fromStdString(name));
  widgets_[name] = widget;
}

void ModalView::DrawWindow() {
  const QString caption = QString::fromStdString(window_.caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  setFont(ToQFont(window_.font));
  QSize size = scale_.ClientSize(window_);
  // Widths add up while the taller height wins: a 400 by 300 window with room of 308 by 358
  // becomes 708 by 358.
  size = QSize(size.width() + room_beside_.width(), std::max(size.height(), room_beside_.height()));
  if (window_.fixed_size) {
    setFixedSize(size);
  } else {
    resize(size);
  }
  // Done only at the first draw, so widgets bound later get no place in the order. Names without a
  // Qt widget are skipped and their neighbours linked.
  if (!tab_order_set_) {
    tab_order_set_ = true;
    QWidget* previous = nullptr;
    for (const std::string& name : window_.tab_order) {
      QWidget* widget = Widget(name);
      if (widget == nullptr) continue;
      if (previous != nullptr) setTabOrder(previous, widget);
      previous = widget;
    }
  }
  QWidget* focus = Widget(window_.focus);
  if (focus != nullptr && focus->isEnabled() && focusWidget() != focus) {
    focus->setFocus(Qt::OtherFocusReason);
  }
}

void ModalView::FocusChanged(QWidget* now) {
  // A null widget means the application lost the focus; the window then keeps its last one.
  if (drawing_ || now == nullptr) return;
  for (const auto& [name, widget] : widgets_) {
    if (widget == now || widget->isAncestorOf(now)) {
      window_.focus = name;
      return;
    }
  }
}

void ModalView::reject() {
  if (cancel_ != nullptr) {
    widgets::Button& cancel = *cancel_;
    // A hidden or disabled cancel button makes Esc do nothing.
    if (cancel.visible && cancel.enabled) Drive([&cancel] { cancel.Click(); });
    return;
  }
  Drive([this] { window_.CloseCommand(); });
}

void ModalView::closeEvent(QCloseEvent* event) {
  if (window_.open) Drive([this] { window_.CloseCommand(); });
  // The window may refuse to close; it is then still open and the event is ignored, which keeps
  // the dialog up.
  event->setAccepted(!window_.open);
}

}  // namespace fitwell::qt
