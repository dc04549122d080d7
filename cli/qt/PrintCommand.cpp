#include <cli/qt/PrintCommand.h>

#include <cli/ShownFormPrint.h>
#include <fitwell/qt/design/PreviewSource.h>
#include <fitwell/qt/host/QtContainer.h>

namespace fitwell::cli::qt {

namespace {

class QtPrintedWindow : public PrintedWindow {
 public:
  explicit QtPrintedWindow(ShownForm& window) : window_(window) {}

  std::span<const std::shared_ptr<Member>> Members() const override { return window_.Members(); }
  std::vector<std::pair<std::string, Fitwell*>> Controls() const override {
    return window_.Controls();
  }
  design::ContainerOf ContainersOf(
      std::span<const std::shared_ptr<Member>> members) const override {
    return fitwell::qt::ContainersOf(members);
  }
  const std::vector<std::string>& errors() const override { return window_.errors(); }
  const Screen& screen() const override {
    return fitwell::qt::QtFormSite::Of(window_.form())->screen();
  }
  void ShowAtOwnSize() override { window_.ShowAtOwnSize(); }
  void Settle() override { ShownForm::Settle(); }
  void ResizeTo(Twips width, Twips height) override { window_.ResizeTo(width, height); }
  // As the in-memory window system answers it: through the procedure installed on the window.
  void AskTrackingSize(MINMAXINFO& info) override {
    fitwell::qt::QtWindowSystem& windows = fitwell::qt::QtFormSite::Of(window_.form())->windows();
    const WindowHandle window = windows.HandleOf(window_.form());
    windows.CallWindowProcA(windows.InstalledProcedure(window), window, kWmGetMinMaxInfo, 0,
                            reinterpret_cast<WindowLParam>(&info));
  }

 private:
  ShownForm& window_;
};

}  // namespace

int PrintForm(ShownForm& window, const std::vector<FormSize>& sizes, std::ostream& out) {
  // Read only: the window is never painted, as Qt's painting of a widget's children recurses
  // once a sibling (FormPicture.h).
  window.form().setUpdatesEnabled(false);
  QtPrintedWindow printed(window);
  return PrintShownForm(printed, sizes, out, "fitwell-qt");
}

}  // namespace fitwell::cli::qt
