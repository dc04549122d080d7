#pragma once

// A form file's form as real Win32 windows: a top-level window of the file's outer size, one child
// window per placed member (its type mapped to a standard window class: a TextBox an EDIT, a
// CommandButton, CheckBox, OptionButton or Frame a BUTTON of that style, a Label a STATIC, a
// ListBox a LISTBOX, a ComboBox a COMBOBOX, anything else a framed STATIC), named and typed as the
// file names them, inside its container's window; and a Fitwell control per Fitwell member, each
// in a container of its own, loaded from its stored bag as the in-memory stage loads it. A member
// without a place (a timer), another form and a Fitwell member have no window. Lengths go through
// the form's DPI; the file's screen is not used.

#include <cli/formfile/FormFile.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/win32/Win32Container.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::cli::win32 {

class FormWindows {
 public:
  // The form is not shown yet.
  explicit FormWindows(const FormFile& file);
  ~FormWindows();
  FormWindows(const FormWindows&) = delete;
  FormWindows& operator=(const FormWindows&) = delete;

  WindowHandle form() const { return form_; }
  const Screen& screen() const { return site_->screen(); }
  // The Fitwell controls in member order, with their member names.
  std::vector<std::pair<std::string, Fitwell*>> Controls() const;
  // The members as the controls see them, the form first.
  std::span<const std::shared_ptr<Member>> Members() const;
  // The failures that reached the platform from the controls, oldest first.
  const std::vector<std::string>& errors() const { return errors_; }

  // Shows the form: its first showing raises Load, then Resize, at its own size; bringing a form
  // outside its limits within them waits for Settle.
  void Show();
  // Lets the messages that wait run.
  static void Settle();
  // Resizes the form to this outer size, held within its limits as the window manager holds it,
  // and lets the messages that follow run.
  void ResizeTo(Twips width, Twips height);

 private:
  struct Instance {
    std::string name;
    std::unique_ptr<fitwell::win32::Win32Container> container;
    std::shared_ptr<Fitwell> control;
  };

  std::vector<std::string> errors_;
  WindowHandle form_ = 0;
  std::shared_ptr<fitwell::win32::Win32FormSite> site_;
  std::vector<std::unique_ptr<Instance>> instances_;
};

}  // namespace fitwell::cli::win32
