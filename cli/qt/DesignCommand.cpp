#include <cli/qt/DesignCommand.h>

#include <cli/FormFileIo.h>
#include <fitwell/qt/design/Drawing.h>
#include <fitwell/qt/host/QtScreen.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <iostream>

namespace fitwell::cli::qt {

namespace {

FormFile DesignedForm(const std::filesystem::path& path) {
  const ScenarioFile scenario = ReadScenarioFile(path);
  if (!scenario.steps.empty()) {
    throw InvalidFileError(path.string() + " has steps: design takes a form file");
  }
  return scenario.form_file;
}

fitwell::qt::TwipScale ScreenScale() {
  const fitwell::qt::QtScreen screen;
  return {screen.TwipsPerPixelX(), screen.TwipsPerPixelY()};
}

}  // namespace

DesignSession::DesignSession(std::filesystem::path path)
    : path_(std::move(path)),
      modal_(messages_, ScreenScale()),
      about_(modal_, messages_, desktop_),
      form_(std::make_unique<FormWindow>(DesignedForm(path_), false, &about_)),
      page_(modal_, messages_) {
  const auto controls = form_->Controls();
  if (controls.empty()) throw InvalidFileError(path_.string() + " has no Fitwell member");
  const std::string& name = controls.front().first;
  control_ = controls.front().second;
  modal_.Serve(page_);
  modal_.Serve(about_);

  Fitwell* selected[] = {control_};
  page_.SelectionChanged(selected);

  property_window_ = std::make_unique<QWidget>();
  property_window_->setWindowTitle(QString::fromStdString(name + " Properties"));
  view_ = new fitwell::qt::ControlsView(page_, messages_, ScreenScale(), property_window_.get());
  modal_.SetOwnerWidget(page_.window, view_);
  about_button_ = new QPushButton(QObject::tr("About..."), property_window_.get());
  about_button_->setObjectName("cmdAbout");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(about_button_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(property_window_.get());
  layout->addWidget(view_);
  layout->addLayout(buttons);

  QObject::connect(view_, &fitwell::qt::ControlsView::applied, property_window_.get(),
                   [this] { Save(); });
  QObject::connect(about_button_, &QPushButton::clicked, property_window_.get(), [this] {
    fitwell::qt::RunHandler([this] { control_->ShowAbout(); }, messages_, "About");
  });
  // Closing the property window ends the session; the form's window alone does not.
  form_->form().setAttribute(Qt::WA_QuitOnClose, false);
}

DesignSession::~DesignSession() = default;

void DesignSession::Show() {
  form_->Show();
  property_window_->show();
  property_window_->raise();
}

void DesignSession::Save() {
  try {
    WriteFormFile(path_, form_->Saved());
  } catch (const InvalidFileError& error) {
    messages_.Show({error.what(), "Unable to Save the Form", widgets::MessageButtons::OK,
                    widgets::MessageIcon::Exclamation});
  }
}

int DesignForm(const std::string& path) {
  DesignSession session(path);
  for (const std::string& error : session.form().errors()) {
    std::cerr << "fitwell-qt: " << error << '\n';
  }
  session.Show();
  return QApplication::exec();
}

}  // namespace fitwell::cli::qt
