#include <fitwell/qt/host/QtWindowSystem.h>

#include <fitwell/host/Failure.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMargins>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <optional>

namespace fitwell::qt {

namespace {

const QEvent::Type kApplyLimitsEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

QSize FrameExtra(const QWidget& window) {
  if (window.isVisible()) {
    return (window.frameGeometry().size() - window.size()).expandedTo(QSize(0, 0));
  }
  // Before it is shown Qt knows the frame only through the window's platform window, if any.
  if (const QWindow* handle = window.windowHandle()) {
    const QMargins margins = handle->frameMargins();
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom())
        .expandedTo(QSize(0, 0));
  }
  return QSize(0, 0);
}

// The window's stand-in for its procedure chain in Qt's event delivery: it takes the deferred
// tracking-size queries, and asks again when the window is shown, as its frame is known then, and
// the first showing's own events (the form's Load) are over. A child of the window, it goes with
// it.
class QtWindowSystem::WindowFilter : public QObject {
 public:
  WindowFilter(QtWindowSystem& system, WindowHandle handle, QWidget& window)
      : QObject(&window), system_(system), handle_(handle) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (const auto found = system_.windows_.find(handle_); found != system_.windows_.end()) {
        found->second.shown = true;
      }
      Schedule();
    }
    return false;
  }

  void Schedule() {
    if (pending_) return;
    pending_ = true;
    QCoreApplication::postEvent(this, new QEvent(kApplyLimitsEvent));
  }

  bool event(QEvent* event) override {
    if (event->type() != kApplyLimitsEvent) return QObject::event(event);
    pending_ = false;
    // An event handler must not throw: a procedure that fails leaves the limits as they were.
    SkipStepOnFailure([&] { system_.ApplyTrackingLimits(handle_); });
    return true;
  }

 private:
  QtWindowSystem& system_;
  WindowHandle handle_;
  bool pending_ = false;
};

QtWindowSystem& QtWindowSystem::ForThisThread() {
  thread_local QtWindowSystem windows;
  return windows;
}

WindowHandle QtWindowSystem::HandleOf(QWidget& window) {
  for (const auto& [handle, known] : windows_) {
    if (known.widget == &window) return handle;
  }
  const WindowHandle handle = procedures_.AddWindow();
  Window& added = windows_[handle];
  added.widget = &window;
  added.shown = window.isVisible();
  added.filter = new WindowFilter(*this, handle, window);
  return handle;
}

QWidget* QtWindowSystem::WindowOf(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.widget.data();
}

WindowProcId QtWindowSystem::IdOf(WindowProcedure procedure) {
  return procedures_.IdOf(procedure);
}

WindowProcId QtWindowSystem::SetWindowLongA(WindowHandle window, std::int32_t index,
                                            WindowProcId new_procedure) {
  const std::optional<WindowProcId> previous = procedures_.Install(window, index, new_procedure);
  if (!previous) return 0;
  Window& changed = windows_.at(window);
  if (procedures_.OwnInstalled(window)) {
    RestoreLimits(changed);
  } else if (changed.filter) {
    // Form size enforcement installs its procedure before it writes the limits the procedure
    // answers with, so the procedure is asked once this call is over.
    changed.filter->Schedule();
  }
  return *previous;
}

WindowResult QtWindowSystem::CallWindowProcA(WindowProcId procedure, WindowHandle window,
                                             std::uint32_t message, WindowParam wparam,
                                             WindowLParam lparam) {
  if (procedures_.OwnerOf(procedure)) return DefWindowProcA(window, message, wparam, lparam);
  return procedures_.CallOurs(procedure, window, message, wparam, lparam);
}

WindowResult QtWindowSystem::DefWindowProcA(WindowHandle, std::uint32_t, WindowParam,
                                            WindowLParam) {
  return 0;
}

void QtWindowSystem::MoveBytes(void* destination, const void* source, std::size_t length) {
  std::memmove(destination, source, length);
}

WindowProcId QtWindowSystem::InstalledProcedure(WindowHandle window) const {
  return procedures_.Installed(window);
}

WindowProcId QtWindowSystem::OwnProcedure(WindowHandle window) const {
  return procedures_.Own(window);
}

void QtWindowSystem::ApplyTrackingLimits(WindowHandle window) {
  const auto found = windows_.find(window);
  if (found == windows_.end() || !found->second.widget) return;
  Window& asked = found->second;
  if (procedures_.OwnInstalled(window)) {
    RestoreLimits(asked);
    return;
  }
  // A window opens at its own size: its form's rules start from the size it was made with, and
  // the limits then resize it as a drag of its border would.
  if (!asked.shown) return;
  QWidget& widget = *asked.widget;
  if (!asked.limited) {
    asked.limited = true;
    asked.original_minimum = widget.minimumSize();
    asked.original_maximum = widget.maximumSize();
  }
  // The query starts from the limits the window had, so a procedure that answers nothing leaves
  // them.
  const QSize frame = FrameExtra(widget);
  const QSize minimum = asked.original_minimum + frame;
  const QSize maximum = asked.original_maximum + frame;
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{minimum.width(), minimum.height()};
  info.ptMaxTrackSize = POINT{maximum.width(), maximum.height()};
  CallWindowProcA(procedures_.Installed(window), window, kWmGetMinMaxInfo, 0,
                  reinterpret_cast<WindowLParam>(&info));
  const auto client = [&](std::int32_t outer, int frame_extent) {
    return std::clamp<std::int64_t>(std::int64_t{outer} - frame_extent, 0, QWIDGETSIZE_MAX);
  };
  const QSize new_minimum(client(info.ptMinTrackSize.x, frame.width()),
                          client(info.ptMinTrackSize.y, frame.height()));
  // An answer whose minimum exceeds its maximum holds the window at the minimum.
  const QSize new_maximum = QSize(client(info.ptMaxTrackSize.x, frame.width()),
                                  client(info.ptMaxTrackSize.y, frame.height()))
                                .expandedTo(new_minimum);
  // Widening first lets the window take a minimum above its old maximum.
  widget.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  widget.setMinimumSize(new_minimum);
  widget.setMaximumSize(new_maximum);
}

void QtWindowSystem::ScheduleTrackingLimits(WindowHandle window) {
  const auto found = windows_.find(window);
  if (found != windows_.end() && found->second.filter) found->second.filter->Schedule();
}

void QtWindowSystem::RestoreLimits(Window& window) {
  if (!window.limited) return;
  window.limited = false;
  if (!window.widget) return;
  window.widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window.widget->setMinimumSize(window.original_minimum);
  window.widget->setMaximumSize(window.original_maximum);
}

}  // namespace fitwell::qt
