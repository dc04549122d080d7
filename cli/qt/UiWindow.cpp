#include <cli/qt/UiWindow.h>

#include <cli/formfile/FormFileIo.h>
#include <cli/qt/WindowSize.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/UiLoader.h>
#include <fitwell/qt/host/QtContainer.h>

#include <QBuffer>

namespace fitwell::cli::qt {

UiWindow::UiWindow(const UiForm& ui) {
  fitwell::qt::UiLoader loader;
  QByteArray data = ui.LoaderBytes();
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  form_.reset(loader.load(&buffer));
  if (!form_) {
    throw InvalidFileError(ui.file_name() +
                           ": Qt cannot load the form: " + loader.errorString().toStdString());
  }
  // The form file's checks on these widgets, before any Fitwell of the form synchronises with
  // them: a length no Fitwell can read is refused before the form runs.
  ui.RefuseLengthsBeyondTwips(*form_);
  fitwell::qt::QtFormSite::Of(*form_)->form()->set_error_handler(
      [this](const std::string& message) { errors_.push_back(message); });
  // The form's size in the .ui is its client size, as uic and QUiLoader give it; its window takes
  // the limits its Fitwells hooked it with once its first showing is over.
}

UiWindow::~UiWindow() = default;

std::vector<std::pair<std::string, Fitwell*>> UiWindow::Controls() const {
  std::vector<std::pair<std::string, Fitwell*>> all;
  for (auto* fitwell : form_->findChildren<fitwell::qt::FitwellWidget*>()) {
    // Widgets without a control are left out, so callers get no null pointers.
    if (fitwell->control() != nullptr) {
      all.emplace_back(fitwell->objectName().toStdString(), fitwell->control());
    }
  }
  return all;
}

std::span<const std::shared_ptr<Member>> UiWindow::Members() const {
  return fitwell::qt::QtFormSite::Of(*form_)->Members();
}

void UiWindow::ShowAtOwnSize() {
  form_->show();
}

void UiWindow::ResizeTo(Twips width, Twips height) {
  ResizeWindowTo(*form_, width, height);
}

}  // namespace fitwell::cli::qt
