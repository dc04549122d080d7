#include <cli/qt/UiWindow.h>

#include <cli/FormFileIo.h>
#include <cli/qt/FormWindow.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/UiLoader.h>
#include <fitwell/qt/host/QtContainer.h>
#include <fitwell/qt/host/QtWindowSystem.h>

#include <QBuffer>

namespace fitwell::cli::qt {

UiWindow::UiWindow(const UiForm& ui) {
  fitwell::qt::UiLoader loader;
  QByteArray data = QByteArray::fromStdString(ui.bytes());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  form_.reset(loader.load(&buffer));
  if (!form_) {
    throw InvalidFileError(ui.file_name() +
                           ": Qt cannot load the form: " + loader.errorString().toStdString());
  }
  fitwell::qt::QtFormSite::Of(*form_)->form()->set_error_handler(
      [this](const std::string& message) { errors_.push_back(message); });
  // The form's size in the .ui is its outer size, as the form file it stands for says, so that
  // the window and the preview of that file start alike.
  form_->winId();
  const QSize frame = fitwell::qt::FrameExtra(*form_);
  form_->resize((form_->size() - frame).expandedTo(QSize(0, 0)));
}

UiWindow::~UiWindow() = default;

std::vector<std::pair<std::string, Fitwell*>> UiWindow::Controls() const {
  std::vector<std::pair<std::string, Fitwell*>> all;
  for (auto* fitwell : form_->findChildren<fitwell::qt::FitwellWidget*>()) {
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
  FormWindow::ResizeForm(*form_, width, height);
}

}  // namespace fitwell::cli::qt
