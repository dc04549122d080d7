#pragma once

// A Qt Designer form loaded as a program loads it: QUiLoader with fitwell::qt::UiLoader, so that
// each Fitwell is the working control loaded from its settings and every widget is the one the
// form names. Its size in the .ui is its client size, as uic and QUiLoader give it; its window has
// the limits of its Fitwells before it is shown.

#include <cli/qt/ShownForm.h>
#include <cli/qt/UiForm.h>

#include <QPointer>

#include <memory>

namespace fitwell::cli::qt {

class UiWindow : public ShownForm {
 public:
  // Needs a QApplication. Raises InvalidFileError when Qt cannot load the form.
  explicit UiWindow(const UiForm& ui);
  ~UiWindow() override;

  QWidget& form() const override { return *form_; }
  std::vector<std::pair<std::string, Fitwell*>> Controls() const override;
  std::span<const std::shared_ptr<Member>> Members() const override;
  const std::vector<std::string>& errors() const override { return errors_; }
  void ShowAtOwnSize() override;
  void ResizeTo(Twips width, Twips height) override;

 private:
  // Before the form, which reports to it until it is gone.
  std::vector<std::string> errors_;
  std::unique_ptr<QWidget> form_;
};

}  // namespace fitwell::cli::qt
