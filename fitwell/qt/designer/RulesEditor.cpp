/*
 * Edits a widget's rules on a second control that exists just for the dialog, and turns that
 * control's properties back into settings text. The constructor places the control in a container
 * over the designed form, loads it, and selects it in the page that the view shows. Apply and OK
 * both go through Save, which hands the text to the callback, so the widget itself is not written
 * here. ShowAboutFitwell needs no editor and builds its own message box and modal host.
 */
#include <fitwell/qt/designer/RulesEditor.h>

#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Failure.h>
#include <fitwell/qt/SettingsText.h>
#include <fitwell/qt/design/Drawing.h>
#include <fitwell/qt/host/QtScreen.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace fitwell::qt {

namespace {

TwipScale ScreenScale() {
  const QtScreen screen;
  return {screen.TwipsPerPixelX(), screen.TwipsPerPixelY()};
}

}  // namespace

// Members are built in the order the header declares them, and later ones take references to
// messages_, modal_ and desktop_, so those must stay declared first.
RulesEditor::RulesEditor(FitwellWidget& widget, QWidget& form, Write write, QWidget* parent)
    : QDialog(parent),
      write_(std::move(write)),
      modal_(messages_, ScreenScale()),
      about_box_(modal_, messages_, desktop_),
      page_(modal_, messages_) {
  setWindowTitle(tr("%1 - Resize Rules").arg(widget.objectName()));
  // The designed form is no window of its own, so its members are listed from its own widget.
  // The control does not size the widget: Designer owns its geometry.
  auto site = std::make_shared<QtFormSite>(form, QtWindowSystem::ForThisThread());
  container_ = std::make_unique<QtContainer>(std::move(site), nullptr, false);
  control_ = dispatch::CreateObject(dispatch::kFitwellProgId, *container_, &about_box_).control;

  QString error;
  std::optional<memory::InMemoryPropertyBag> stored;
  // Blank settings leave stored empty without a message and take the same InitProperties path as
  // text that cannot be read.
  if (!widget.settings().trimmed().isEmpty()) {
    stored = ReadSettingsText(widget.settings(), &error);
    if (!stored) {
      messages_.Show({QStringLiteral("%1: settings %2; the rules start as newly placed")
                          .arg(widget.objectName(), error)
                          .toStdString(),
                      "Fitwell", widgets::MessageButtons::OK, widgets::MessageIcon::Exclamation});
    }
  }
  RunHandler(
      [&] {
        if (stored) {
          control_->ReadProperties(*stored);
        } else {
          control_->InitProperties();
        }
      },
      messages_, "Fitwell");
  modal_.Serve(page_);
  modal_.Serve(about_box_);
  // The page works on a selection, so the one control is passed as an array of one, after its
  // properties are loaded.
  Fitwell* selected[] = {control_.get()};
  RunHandler([&] { page_.SelectionChanged(selected); }, messages_, "Fitwell");

  view_ = new ControlsView(page_, messages_, ScreenScale(), this);
  modal_.SetOwnerWidget(page_.window, view_);
  // The page and its definition dialogs preview the designed form as the rules would arrange it.
  const PreviewMembers members = [this] { return container_->ParentControls(); };
  // Both previews share a callback that asks the container for its members at each call, so
  // neither keeps a list that could go stale.
  view_->ShowPreview(members);
  modal_.ShowPreview(members);
  about_button_ = new QPushButton(tr("About..."), this);
  about_button_->setObjectName("cmdAbout");
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName("cmdOK");
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(about_button_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  layout->addLayout(buttons);

  connect(view_, &ControlsView::applied, this, [this] { Save(); });
  connect(about_button_, &QPushButton::clicked, this,
          [this] { RunHandler([this] { control_->ShowAbout(); }, messages_, "About"); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The ticks are held back until the page applies them; the dialog's edits are in already.
    if (page_.Changed() && !RunHandler([this] { page_.ApplyChanges(); }, messages_, "Fitwell")) {
      return;
    }
    Save();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

RulesEditor::~RulesEditor() {
  // The control is ended here, while it and its container still exist, and a failure must not
  // leave a destructor as an exception.
  SkipStepOnFailure([&] { control_->Terminate(); });
}

// The properties go to a bag first and become text only when all were written, so a failure
// halfway leaves write_ uncalled and the form as it was.
void RulesEditor::Save() {
  memory::InMemoryPropertyBag bag;
  if (!RunHandler([&] { control_->WriteProperties(bag); }, messages_, "Fitwell")) return;
  write_(SettingsText(bag));
}

void ShowAboutFitwell(QWidget* parent) {
  QtMessageBox messages;
  QtModalHost modal(messages, ScreenScale());
  about::XdgOpenDesktop desktop;
  about::FrmAbout box(modal, messages, desktop);
  modal.Serve(box);
  if (parent != nullptr) parent->activateWindow();
  RunHandler([&] { box.ShowModal(); }, messages, "About");
}

}  // namespace fitwell::qt
