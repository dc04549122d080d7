/*
 * Builds a live window from a form file and keeps its Fitwell controls running on it. The
 * constructor makes two passes: MakeMember puts the members on the form and notes the Fitwell
 * faces in fitwell_widgets_, then Create gives each face a container and a loaded control, kept in
 * instances_. Failures that Deliver catches and those the form's site reports both gather in
 * errors_. Later lookups go through instances_ or the object names set on the widgets, and Saved
 * has the controls write their settings into a copy of the file.
 */
#include <cli/qt/FormWindow.h>

#include <cli/formfile/EntriesPropertyBag.h>
#include <cli/qt/WindowSize.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/qt/FitwellWidgetInternals.h>
#include <fitwell/qt/host/QtMembers.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace fitwell::cli::qt {

namespace {

using fitwell::qt::FitwellWidget;
using fitwell::qt::QtContainer;
using fitwell::qt::QtFormSite;

// A text box shows one line unless it is taller than two lines of its font.
constexpr int kMultiLineAbove = 2;

// An absent length counts as 0. A present one is rounded to whole twips before it is converted: at
// 15 twips a pixel, 1500 twips make 100 pixels.
int Pixels(const std::optional<float>& twips, float twips_per_pixel) {
  return twips ? TwipsToPixels(RoundToInt32(*twips), twips_per_pixel) : 0;
}

QString Text(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString();
}

// Never returns null: a type not listed here becomes a plain framed box, so the caller can place
// the result unchecked. Types are matched by exact case. The height matters to a TextBox alone.
QWidget* MakeWidget(const MemberSpec& described, QWidget& form, int height_pixels) {
  const std::string& type = described.type;
  const QString caption = Text(described.caption);
  if (type == "TextBox") {
    // With a line spacing of 16 pixels, a box 32 high still gets a single-line edit and one 33
    // high gets the multi-line one.
    if (height_pixels > kMultiLineAbove * QFontMetrics(form.font()).lineSpacing()) {
      return new QPlainTextEdit(caption, &form);
    }
    return new QLineEdit(caption, &form);
  }
  if (type == "CommandButton") return new QPushButton(caption, &form);
  if (type == "Label") return new QLabel(caption, &form);
  if (type == "Frame") return new QGroupBox(caption, &form);
  // A list's caption holds its items, one a line.
  const QStringList items = caption.split('\n', Qt::SkipEmptyParts);
  if (type == "ListBox") {
    auto* list = new QListWidget(&form);
    list->addItems(items);
    return list;
  }
  if (type == "ComboBox") {
    auto* combo = new QComboBox(&form);
    combo->addItems(items);
    return combo;
  }
  if (type == "CheckBox") return new QCheckBox(caption, &form);
  if (type == "OptionButton") return new QRadioButton(caption, &form);
  if (type == "PictureBox") {
    auto* picture = new QLabel(caption, &form);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return picture;
  }
  auto* other = new QFrame(&form);
  other->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  return other;
}

// One length is enough, and a stored 0 counts, since the test is whether the value is present and
// not what it is.
bool HasPlace(const MemberSpec& described) {
  return described.left || described.top || described.width || described.height;
}

}  // namespace

FormWindow::FormWindow(const FormFile& file, bool user_mode, AboutBox* about)
    : file_(file), user_mode_(user_mode), form_(std::make_unique<QWidget>()) {
  form_->setObjectName(QString::fromStdString(file.form.name));
  form_->setWindowTitle(Text(file.form.caption.value_or(file.form.name)));
  const auto site = QtFormSite::Of(*form_);
  // Set before any member or control is made, so that failures during creation are recorded as
  // well. The handler holds this, so the object has to stay at one address; the deleted copy
  // operations see to that.
  site->form()->set_error_handler(
      [this](const std::string& message) { errors_.push_back(message); });
  const Screen& screen = site->screen();
  // The platform window, made now, knows the frame the outer size includes.
  form_->winId();
  const QSize frame = fitwell::qt::FrameExtra(*form_);
  // The file gives the outer size while resize takes the inner one, so the frame comes off first:
  // 100 pixels with a frame of 16 leave 84. A form smaller than its frame is held at 0.
  form_->resize(std::max(0, Pixels(file.form.width, screen.TwipsPerPixelX()) - frame.width()),
                std::max(0, Pixels(file.form.height, screen.TwipsPerPixelY()) - frame.height()));
  if (file.form.window_state == kWindowStateMinimized) form_->setWindowState(Qt::WindowMinimized);
  if (file.form.window_state == kWindowStateMaximized) form_->setWindowState(Qt::WindowMaximized);

  // The position travels with the member because not every member gets a control; Saved needs it
  // to find the member a control belongs to.
  for (std::size_t i = 0; i < file.members.size(); ++i) MakeMember(file.members[i], i);

  // The controls are created once every member is on the form, as the container opens a form.
  for (const auto& [position, widget] : fitwell_widgets_) {
    const MemberSpec& described = file.members[position];
    auto instance = std::make_unique<Instance>();
    instance->name = described.name.value_or("");
    instance->member = position;
    Create(*instance, *widget, described, about);
    instances_.push_back(std::move(instance));
  }
}

// Members are destroyed in reverse order of declaration: the instances let go of their controls
// and containers while the form still exists, then the form goes, and errors_ last.
FormWindow::~FormWindow() = default;

void FormWindow::MakeMember(const MemberSpec& described, std::size_t position) {
  if (described.kind == MemberSpec::Kind::HostForm) return;
  const Screen& screen = QtFormSite::Of(*form_)->screen();
  const float per_x = screen.TwipsPerPixelX();
  const float per_y = screen.TwipsPerPixelY();
  const QRect place(Pixels(described.left, per_x), Pixels(described.top, per_y),
                    Pixels(described.width, per_x), Pixels(described.height, per_y));

  // A member with a container is its child, placed in its coordinates.
  QWidget* holder = form_.get();
  // The search finds only widgets made by earlier calls, so a container has to precede its
  // contents in the file; without a match the member stays on the form itself. Case is ignored,
  // and widgets with an index are passed over.
  if (described.container) {
    for (auto* widget : form_->findChildren<QWidget*>()) {
      if (EqualIgnoringCase(widget->objectName().toStdString(), *described.container) &&
          !widget->property(fitwell::qt::kIndexProperty).isValid()) {
        holder = widget;
        break;
      }
    }
  }

  QObject* made = nullptr;
  if (described.kind == MemberSpec::Kind::OtherForm) {
    // Another form of the program: a window of its own, never shown here.
    auto* other = new QWidget(form_.get(), Qt::Window);
    other->resize(place.size());
    made = other;
  } else if (described.kind == MemberSpec::Kind::Fitwell) {
    auto* widget = fitwell::qt::FitwellWidgetInternals::MakeFace(*holder, user_mode_);
    widget->setGeometry(place);
    // Only noted here; the control itself waits for the constructor's second pass.
    fitwell_widgets_.emplace_back(position, widget);
    made = widget;
  } else if (described.type == "Timer" || !HasPlace(described)) {
    // A member without a place on the form: no widget, and no lengths.
    made = described.type == "Timer" ? new QTimer(form_.get()) : new QObject(form_.get());
  } else {
    QWidget* widget = MakeWidget(described, *holder, place.height());
    widget->setGeometry(place);
    made = widget;
  }
  // Members without a widget are named and typed too. The index property is set only when the file
  // gives one, as the container search above and WidgetOf both read its absence as "no index".
  made->setObjectName(Text(described.name));
  made->setProperty(fitwell::qt::kTypeProperty, QString::fromStdString(described.type));
  if (described.index) made->setProperty(fitwell::qt::kIndexProperty, *described.index);
}

// Turns an Error from a control into an entry in errors_ and carries on; exceptions of other types
// pass through.
template <class Call>
void FormWindow::Deliver(Call&& call) {
  try {
    call();
  } catch (const Error& error) {
    errors_.push_back(error.what());
  }
}

// Each call to the control is delivered separately, so a control whose stored settings fail to
// load is still resized. Creating the control is not covered by Deliver: a failure there leaves
// the constructor as an exception.
void FormWindow::Create(Instance& instance, FitwellWidget& widget, const MemberSpec& described,
                        AboutBox* about) {
  instance.container = std::make_unique<QtContainer>(*form_, &widget, user_mode_);
  // The container creates the control by its ProgID, as a form's file names it.
  auto created = dispatch::CreateObject(dispatch::kFitwellProgId, *instance.container, about);
  instance.control = std::move(created.control);
  instance.automation = std::move(created.dispatch);
  if (described.properties) {
    const EntriesPropertyBag stored(*described.properties);
    Deliver([&] { instance.control->ReadProperties(stored); });
  } else {
    Deliver([&] { instance.control->InitProperties(); });
  }
  Deliver([&] { instance.control->Resize(); });
}

std::vector<std::pair<std::string, Fitwell*>> FormWindow::Controls() const {
  std::vector<std::pair<std::string, Fitwell*>> all;
  for (const auto& instance : instances_) all.emplace_back(instance->name, instance->control.get());
  return all;
}

// Names are compared by exact case, and where several members share a name the first in file order
// is returned.
Fitwell* FormWindow::ControlNamed(const std::string& member_name) const {
  for (const auto& instance : instances_) {
    if (instance->name == member_name) return instance->control.get();
  }
  return nullptr;
}

QtContainer* FormWindow::ContainerOf(const std::string& member_name) const {
  for (const auto& instance : instances_) {
    if (instance->name == member_name) return instance->container.get();
  }
  return nullptr;
}

// No index and index 0 are different: without an index only a child lacking the property matches.
// The first match decides, and the cast turns a timer or other non-widget into null.
QWidget* FormWindow::WidgetOf(const std::string& name, std::optional<std::int32_t> index) const {
  for (QObject* child : form_->findChildren<QObject*>()) {
    if (child->objectName().toStdString() != name) continue;
    const QVariant held = child->property(fitwell::qt::kIndexProperty);
    const std::optional<std::int32_t> child_index =
        held.isValid() ? std::optional<std::int32_t>(held.toInt()) : std::nullopt;
    if (child_index == index) return qobject_cast<QWidget*>(child);
  }
  return nullptr;
}

std::span<const std::shared_ptr<Member>> FormWindow::Members() const {
  return QtFormSite::Of(*form_)->Members();
}

void FormWindow::ShowAtOwnSize() {
  form_->show();
}

void FormWindow::ResizeTo(Twips width, Twips height) {
  ResizeWindowTo(*form_, width, height);
}

// Works on a copy, so file_ keeps the settings as loaded. Each emplace discards the old entries,
// leaving just what the control writes now. An exception from WriteProperties goes to the caller
// and not into errors_.
FormFile FormWindow::Saved() const {
  FormFile saved = file_;
  for (const auto& instance : instances_) {
    // The bag read is let go before the saved one is written, straight into its place.
    BagEntries& entries = saved.members[instance->member].properties.emplace();
    EntriesPropertyBag bag(entries);
    instance->control->WriteProperties(bag);
  }
  return saved;
}

}  // namespace fitwell::cli::qt
