#pragma once

// The platform's modal showing over Qt: RunModal builds the view of the window being shown, runs
// it as a modal dialog and returns once the headless window has closed. It shows the windows it
// was told to serve: a definition dialog, the definition dialogs a Controls page opens, an About
// box. A window's owner is drawn by the widget set for it, or the active window.
//
// A test drives the dialog with real input: Then queues a script that runs inside the next
// showing's event loop, once the view is shown; a window still open after its script gets its
// close command.

#include <fitwell/Export.h>
#include <fitwell/about/FrmAbout.h>
#include <fitwell/design/Controls.h>
#include <fitwell/design/FrmDefineResize.h>
#include <fitwell/design/widgets/MessageBox.h>
#include <fitwell/design/widgets/ModalHost.h>
#include <fitwell/qt/design/ModalView.h>
#include <fitwell/qt/design/PreviewSource.h>
#include <fitwell/qt/design/TwipScale.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace fitwell::qt {

class FITWELL_EXPORT QtModalHost : public widgets::ModalHost {
 public:
  // failures: where the views report a failure of a headless handler.
  explicit QtModalHost(widgets::MsgBox& failures, TwipScale scale = {});

  void Serve(design::FrmDefineResize& dialog);
  // The dialogs the page opens, while it is alive.
  void Serve(design::Controls& page);
  void Serve(about::FrmAbout& box);
  // The definition dialogs the pages open get a live preview of the form among members.
  void ShowPreview(PreviewMembers members) { preview_members_ = std::move(members); }
  // The widget that stands for a window when it owns a window shown modally.
  void SetOwnerWidget(const widgets::Window& window, QWidget* widget);

  void Then(std::function<void(ModalView&)> script) { scripts_.push_back(std::move(script)); }
  // The view shown now (the innermost), or null.
  ModalView* current() const { return showing_.empty() ? nullptr : showing_.back(); }

  void RunModal(widgets::Window& window, const widgets::Window* owner) override;

 private:
  using ViewMaker = std::function<std::unique_ptr<ModalView>(widgets::Window&, QWidget* owner)>;

  std::unique_ptr<ModalView> MakeView(widgets::Window& window, QWidget* owner) const;

  widgets::MsgBox& failures_;
  TwipScale scale_;
  std::vector<ViewMaker> makers_;
  std::map<const widgets::Window*, QWidget*> owners_;
  std::deque<std::function<void(ModalView&)>> scripts_;
  std::vector<ModalView*> showing_;
  PreviewMembers preview_members_;
};

}  // namespace fitwell::qt
