#pragma once

// The members of a Win32 form, late-bound as the platform reaches them. The form is a top-level
// window; its Left and Top are its outer rectangle's place on the screen, its Width and Height
// its outer size, frame included. A control is a child window at any depth; its Left and Top are
// in the client coordinates of its parent window, its Width and Height its window's size. Lengths
// are twips: pixels times the twips per pixel of the form's DPI (15 at 96 dots per inch); a write
// is rounded to whole pixels.
//
// Windows have no names: a member's Name, Index and type name are what its program named it
// (Win32FormSite::SetNaming), else "ID" and its control identifier (ID1001), no index, and the
// platform's name of its window class ("TextBox" for an EDIT, "CommandButton" for a push BUTTON).

#include <fitwell/Export.h>
#include <fitwell/host/Form.h>
#include <fitwell/host/Screen.h>
#include <fitwell/host/WindowSystem.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::win32 {

class Win32ResizePass;

// What a program calls one of its windows.
struct Naming {
  std::string name;
  std::optional<std::int32_t> index;
  // The platform's name of its type where its window class does not say it; empty: the class's.
  std::string type;
};

// The screen the form is shown on: its monitor's size, and twips per pixel from the form's DPI.
class FITWELL_EXPORT Win32Screen : public Screen {
 public:
  explicit Win32Screen(WindowHandle form) : form_(form) {}
  float Width() const override;
  float Height() const override;
  float TwipsPerPixelX() const override;
  float TwipsPerPixelY() const override { return TwipsPerPixelX(); }

 private:
  WindowHandle form_;
};

// The platform's name of a window's type, from its class and style.
FITWELL_EXPORT std::string TypeNameOfWindow(WindowHandle window);

// A child window. While a pass of its form runs, its lengths are its held place (Win32ResizePass);
// every other read and write reaches the window at once. Every read and write fails once the
// window is gone.
class FITWELL_EXPORT Win32Control : public Member {
 public:
  // naming: what the program calls the window, looked up at each read; null: nothing.
  Win32Control(WindowHandle window, Win32ResizePass& pass,
               std::function<const Naming*(WindowHandle)> naming);

  std::string ReadName() const override;
  std::int32_t ReadIndex() const override;
  std::optional<std::int32_t> ReadIndexIfAny() const override;
  float ReadLength(MemberProperty property) const override;
  void WriteLength(MemberProperty property, Twips value) override;
  PixelPlace* HeldPlace() override;
  bool IsFitwell() const override { return TypeName() == "Fitwell"; }
  std::string TypeName() const override;

  WindowHandle window() const { return window_; }

 private:
  void CheckWindow() const;

  WindowHandle window_;
  Win32ResizePass& pass_;
  std::function<const Naming*(WindowHandle)> naming_;
};

// A form: a top-level window. Its events come from its site's hook on the window: Load at its
// first showing, then Resize; Resize at each WM_SIZE while it is loaded; Unload at WM_DESTROY.
class FITWELL_EXPORT Win32Form : public Form {
 public:
  // Where a failure raised by a subscriber's handler goes: the platform reports it as an error of
  // the control and goes on.
  using ErrorHandler = std::function<void(const std::string& message)>;

  Win32Form(WindowHandle window, const Screen& screen, std::string name);

  std::string ReadName() const override;
  std::int32_t ReadIndex() const override;
  std::optional<std::int32_t> ReadIndexIfAny() const override { return std::nullopt; }
  float ReadLength(MemberProperty property) const override;
  void WriteLength(MemberProperty property, Twips value) override;
  bool IsFitwell() const override { return false; }
  std::string TypeName() const override { return "Form"; }
  std::intptr_t ReadHwnd() const override;
  std::int32_t ReadWindowState() const override;
  void Subscribe(FormEvents& sink) override;
  void Unsubscribe(FormEvents& sink) override;

  WindowHandle window() const { return window_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // By default a failure is written with OutputDebugString.
  void set_error_handler(ErrorHandler handler) { on_error_ = std::move(handler); }

  void RaiseLoad();
  void RaiseResize();
  void RaiseUnload();

 private:
  void CheckWindow() const;
  void Deliver(void (*event)(FormEvents&));

  WindowHandle window_;
  const Screen& screen_;
  std::string name_;
  std::vector<FormEvents*> sinks_;
  ErrorHandler on_error_;
};

}  // namespace fitwell::win32
