/*
 * Shows a form file's form in real windows, then prints it, pictures it or leaves it to the user.
 * For printing, an adapter hands the windows to PrintShownForm, which asks for sizes and reads the
 * results back through it. For the rest, RunForm drives the windows itself: it shows them, lets
 * them settle, and then either pumps messages until the form's window is gone or resizes and
 * pictures it once per screenshot.
 */
#include <cli/win32/RunCommand.h>

#include <cli/ExitStatus.h>
#include <cli/ShownFormPrint.h>
#include <cli/formfile/FormHolders.h>
#include <cli/win32/FormWindows.h>
#include <cli/win32/WindowPicture.h>
#include <fitwell/host/Conversions.h>

#include <windows.h>

#include <iostream>

namespace fitwell::cli::win32 {

namespace {

class Win32PrintedWindow : public PrintedWindow {
 public:
  explicit Win32PrintedWindow(const FormFile& file) : window_(file), holders_(HoldersOf(file)) {}

  std::span<const std::shared_ptr<Member>> Members() const override { return window_.Members(); }
  std::vector<std::pair<std::string, Fitwell*>> Controls() const override {
    return window_.Controls();
  }
  // The windows are made where the file places them, so the file tells where each one lies.
  design::ContainerOf ContainersOf(std::span<const std::shared_ptr<Member>>) const override {
    return holders_;
  }
  const std::vector<std::string>& errors() const override { return window_.errors(); }
  const Screen& screen() const override { return window_.screen(); }
  void ShowAtOwnSize() override { window_.Show(); }
  void Settle() override { FormWindows::Settle(); }
  void ResizeTo(Twips width, Twips height) override { window_.ResizeTo(width, height); }
  // Asks the form's window itself, so the limits are those its own window procedure answers with.
  // The caller's largest size goes in as the starting value, which stays if the window leaves it
  // alone; the other fields start at zero, and the two tracking sizes are what comes back.
  void AskTrackingSize(fitwell::MINMAXINFO& info) override {
    ::MINMAXINFO native{};
    native.ptMaxTrackSize = {info.ptMaxTrackSize.x, info.ptMaxTrackSize.y};
    SendMessageW(reinterpret_cast<HWND>(window_.form()), WM_GETMINMAXINFO, 0,
                 reinterpret_cast<LPARAM>(&native));
    info.ptMinTrackSize = {native.ptMinTrackSize.x, native.ptMinTrackSize.y};
    info.ptMaxTrackSize = {native.ptMaxTrackSize.x, native.ptMaxTrackSize.y};
  }

 private:
  FormWindows window_;
  design::ContainerOf holders_;
};

// The first call measures and the second fills. The length is passed explicitly, so no terminating
// zero is counted: the two UTF-8 bytes C3 A9 give a string of one character.
std::wstring Wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

}  // namespace

int PrintForm(const FormFile& file, const std::vector<FormSize>& sizes, std::ostream& out) {
  Win32PrintedWindow window(file);
  return PrintShownForm(window, sizes, out, "fitwell-win32");
}

int RunForm(const FormFile& file, const std::vector<Screenshot>& screenshots) {
  FormWindows window(file);
  window.Show();
  FormWindows::Settle();
  // Counts the errors already printed, so that each call of report goes on where the last one
  // stopped and no error is printed twice.
  std::size_t reported = 0;
  const auto report = [&] {
    for (; reported < window.errors().size(); ++reported) {
      std::cerr << "fitwell-win32: error in a Fitwell control: " << window.errors()[reported]
                << '\n';
    }
  };
  report();
  if (screenshots.empty()) {
    MSG message;
    // The window is checked before each wait, because GetMessageW would block with nothing left to
    // wake it once the form is gone. A result of 0 means WM_QUIT and -1 a failure; both end the
    // loop.
    while (IsWindow(reinterpret_cast<HWND>(window.form())) &&
           GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    report();
    return kSucceeded;
  }
  for (const Screenshot& screenshot : screenshots) {
    // A screenshot without a size takes the form as the previous one left it, so the order of the
    // list matters.
    if (screenshot.size) {
      try {
        window.ResizeTo(RoundToInt32(screenshot.size->width),
                        RoundToInt32(screenshot.size->height));
      } catch (const Error& error) {
        std::cerr << "fitwell-win32: " << error.what() << '\n';
        return kBadInput;
      }
      report();
    }
    // The first picture that fails ends the run; those written before it stay. Errors in the
    // controls are reported but do not change the exit status.
    if (!WriteWindowPicture(reinterpret_cast<HWND>(window.form()), Wide(screenshot.path))) {
      std::cerr << "fitwell-win32: " << screenshot.path << ": cannot write the picture\n";
      return kBadInput;
    }
  }
  return kSucceeded;
}

}  // namespace fitwell::cli::win32
