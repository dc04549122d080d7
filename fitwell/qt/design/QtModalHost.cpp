/*
 * Shows the program's modal windows as Qt dialogs. The Serve overloads register makers, each of
 * which builds a view for the window it knows and returns null for others. RunModal picks an owner
 * widget, takes the first view a maker offers, runs it until it ends and makes sure the window is
 * closed. Queued scripts run inside that dialog's event loop.
 */
#include <fitwell/qt/design/QtModalHost.h>

#include <fitwell/host/Failure.h>
#include <fitwell/qt/design/AboutView.h>
#include <fitwell/qt/design/DefineResizeView.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace fitwell::qt {

QtModalHost::QtModalHost(widgets::MsgBox& failures, TwipScale scale)
    : failures_(failures), scale_(scale) {}

void QtModalHost::Serve(design::FrmDefineResize& dialog) {
  // The maker keeps a reference, so the dialog has to outlive the host's use of it.
  makers_.push_back(
      [this, &dialog, shown = &dialog.window](widgets::Window& window, QWidget* owner) {
        std::unique_ptr<ModalView> view;
        if (&window == shown)
          view = std::make_unique<DefineResizeView>(dialog, failures_, scale_, owner);
        return view;
      });
}

void QtModalHost::Serve(design::Controls& page) {
  makers_.push_back([this, &page](widgets::Window& window, QWidget* owner) {
    std::unique_ptr<ModalView> view;
    // Asked anew for each window, since which dialog the page has open is known only when it is
    // shown.
    design::FrmDefineResize* dialog = page.OpenDialog();
    if (dialog != nullptr && &dialog->window == &window) {
      auto shown = std::make_unique<DefineResizeView>(*dialog, failures_, scale_, owner);
      // The dialog edits the rule of the page's selected line.
      if (preview_members_ && page.EditedControl() != nullptr && page.lstControls.selected()) {
        shown->ShowPreview(preview_members_, *page.EditedControl(), *page.lstControls.selected());
      }
      view = std::move(shown);
    }
    return view;
  });
}

void QtModalHost::Serve(about::FrmAbout& box) {
  makers_.push_back([this, &box, shown = &box.window](widgets::Window& window, QWidget* owner) {
    std::unique_ptr<ModalView> view;
    if (&window == shown) view = std::make_unique<AboutView>(box, failures_, scale_, owner);
    return view;
  });
}

void QtModalHost::SetOwnerWidget(const widgets::Window& window, QWidget* widget) {
  owners_[&window] = widget;
}

std::unique_ptr<ModalView> QtModalHost::MakeView(widgets::Window& window, QWidget* owner) const {
  for (const ViewMaker& make : makers_) {
    if (auto view = make(window, owner)) return view;
  }
  return nullptr;
}

void QtModalHost::RunModal(widgets::Window& window, const widgets::Window* owner) {
  QWidget* owner_widget = nullptr;
  if (owner != nullptr) {
    const auto found = owners_.find(owner);
    if (found != owners_.end()) owner_widget = found->second;
  }
  // Without a registered owner the modal dialog on top is preferred to the active window.
  if (owner_widget == nullptr) owner_widget = QApplication::activeModalWidget();
  if (owner_widget == nullptr) owner_widget = QApplication::activeWindow();
  std::unique_ptr<ModalView> view = MakeView(window, owner_widget);
  if (!view) {
    // The window was opened by its caller, so it is closed before the failure is raised.
    window.CloseCommand();
    Raise("no view can show the window " + window.name);
  }
  showing_.push_back(view.get());
  // Lets a window opened from this one find the view as its owner.
  owners_[&window] = view.get();
  struct Done {
    QtModalHost& host;
    const widgets::Window& window;
    // Runs on exceptions too, and before view is destroyed, as it is declared later. Nested calls
    // end in reverse order, so pop_back removes this call's own entry.
    ~Done() {
      host.showing_.pop_back();
      host.owners_.erase(&window);
    }
  } done{*this, window};

  if (!scripts_.empty()) {
    auto script = std::move(scripts_.front());
    scripts_.pop_front();
    QPointer<ModalView> shown = view.get();
    // The timer fires once exec runs the event loop. With the view as its context, it is dropped
    // if the view goes first.
    QTimer::singleShot(0, view.get(), [shown, &window, script = std::move(script)] {
      script(*shown);
      // The script may itself have closed the window or destroyed the view.
      if (shown.isNull() || !window.open) return;
      window.CloseCommand();
      shown->Refresh();
    });
  }
  view->Refresh();
  // Refresh may already have led to the window closing; exec would then wait on a finished dialog.
  if (window.open) view->exec();
  // A view ended by other means than the window's own handlers leaves by the close command.
  if (window.open) window.CloseCommand();
}

}  // namespace fitwell::qt
