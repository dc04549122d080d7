#pragma once

// run --print of every real window host: a shown form printed after its showing and after each
// size exactly as fitwell preview prints the same form, every length read back from the windows.

#include <cli/FormSize.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/design/LayoutPreview.h>
#include <fitwell/host/Member.h>
#include <fitwell/host/Types.h>
#include <fitwell/host/WindowSystem.h>

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fitwell::cli {

// What the printing needs of a host's form window; how it shows, settles and finds containers is
// the host's own.
class PrintedWindow {
 public:
  virtual ~PrintedWindow() = default;

  // The members as the controls see them, the form first.
  virtual std::span<const std::shared_ptr<Member>> Members() const = 0;
  // The Fitwell controls in member order, with their member names.
  virtual std::vector<std::pair<std::string, Fitwell*>> Controls() const = 0;
  // Where each of these members lies.
  virtual design::ContainerOf ContainersOf(
      std::span<const std::shared_ptr<Member>> members) const = 0;
  // The failures that reached the platform from the controls, oldest first.
  virtual const std::vector<std::string>& errors() const = 0;
  virtual const Screen& screen() const = 0;
  // Shows the form: its first showing raises Load, then Resize, at its own size; bringing a form
  // outside its limits within them waits for Settle.
  virtual void ShowAtOwnSize() = 0;
  // Lets the events that wait run.
  virtual void Settle() = 0;
  // Resizes the form to this outer size, held within its limits as the window manager holds it,
  // and lets the events that follow run.
  virtual void ResizeTo(Twips width, Twips height) = 0;
  // The tracking-size query as the form's window answers it, in pixels.
  virtual void AskTrackingSize(MINMAXINFO& info) = 0;
};

// Shows the form and prints the load, the first showing where it brings the form within its
// limits, then one step a size. A size the window refuses is reported under program's name.
// Returns the process's exit status.
int PrintShownForm(PrintedWindow& window, const std::vector<FormSize>& sizes, std::ostream& out,
                   std::string_view program);

}  // namespace fitwell::cli
