#pragma once

// A form fitwell-qt run shows: a form file's form built as widgets (FormWindow), or a Qt Designer
// form loaded as a program loads it (UiWindow).

#include <fitwell/control/Fitwell.h>
#include <fitwell/host/Member.h>
#include <fitwell/host/Types.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::cli::qt {

class ShownForm {
 public:
  virtual ~ShownForm() = default;

  virtual QWidget& form() const = 0;
  // The Fitwell controls in member order, with their member names.
  virtual std::vector<std::pair<std::string, Fitwell*>> Controls() const = 0;
  // The members as the controls see them, the form first.
  virtual std::span<const std::shared_ptr<Member>> Members() const = 0;
  // The failures that reached the platform from the controls, oldest first.
  virtual const std::vector<std::string>& errors() const = 0;
  // Shows the form: its first showing raises Load, then Resize, at the form's own size. What
  // follows once that event is over, the resize that brings a form outside its size limits within
  // them, waits for Settle.
  virtual void ShowAtOwnSize() = 0;
  // Lets the events that wait run.
  static void Settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Shows the form and lets its events run: Load, then Resize, then the resize into its limits.
  void Show() {
    ShowAtOwnSize();
    Settle();
  }
  // Resizes the form to this outer size, held within its limits as the window manager holds it,
  // and lets the events that follow run.
  virtual void ResizeTo(Twips width, Twips height) = 0;
};

}  // namespace fitwell::cli::qt
