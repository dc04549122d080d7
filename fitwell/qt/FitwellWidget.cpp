#include <fitwell/qt/FitwellWidget.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/control/FitwellEvents.h>
#include <fitwell/control/SettingsCheck.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/qt/SettingsText.h>
#include <fitwell/qt/host/QtContainer.h>
#include <fitwell/qt/host/QtMembers.h>
#include <fitwell/qt/host/QtScreen.h>

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

namespace fitwell::qt {

namespace {

// Qt's event handlers must not throw: a failure of the control reaches the program as a warning
// that names the control and what it was doing.
template <class Step>
void WarnOnFailure(const QWidget& widget, const char* doing, Step&& step) {
  try {
    step();
  } catch (const Error& error) {
    qWarning("fitwell: %s: %s: %s", qUtf8Printable(widget.objectName()), doing, error.what());
  }
}

// The first of Fitwell1, Fitwell2, ... that no other widget of the form has.
QString FreeName(const QWidget& form) {
  for (int i = 1;; ++i) {
    const QString name = QStringLiteral("Fitwell%1").arg(i);
    if (form.objectName() != name && form.findChild<QObject*>(name) == nullptr) return name;
  }
}

// cmdGo(2) as the lists show a control array's member, or cmdGo.2 as its key is written.
std::string KeyOf(const QString& name) {
  static const QRegularExpression shown(QStringLiteral("^(.*)\\((\\d+)\\)$"));
  const QRegularExpressionMatch match = shown.match(name);
  if (!match.hasMatch()) return name.toStdString();
  return (match.captured(1) + QLatin1Char('.') + match.captured(2)).toStdString();
}

}  // namespace

// The control with what it is sited in, and the form's events as the program sees them.
class FitwellWidget::Placed : private FitwellEvents {
 public:
  Placed(FitwellWidget& widget, QWidget& form) : widget_(widget), container(form, &widget, true) {
    control = dispatch::CreateObject(dispatch::kFitwellProgId, container).control;
    control->Connect(*this);
    listener_ = container.site().AddListener([this] { Synchronise(); });
  }
  ~Placed() override {
    container.site().RemoveListener(listener_);
    control->Disconnect(*this);
    WarnOnFailure(widget_, "ending", [&] { control->Terminate(); });
  }

  // Runs the synchronisation that fits the form's state: before the first, which happens when the
  // form loads, one that captures no geometry; after it, one that follows the widgets that joined,
  // left or were renamed and keeps the rest, so that the form goes on from where it is.
  void Synchronise(bool remove_missing = true) {
    WarnOnFailure(widget_, "synchronising its rules", [&] {
      if (control->RulesSynchronised() != kFalse) {
        control->MembershipChanged();
      } else {
        control->UpdateRuleList(remove_missing);
      }
    });
  }

  FitwellWidget& widget_;
  QtContainer container;
  std::shared_ptr<Fitwell> control;

 private:
  void BeforeResize(Boolean& cancel) override {
    bool cancelled = cancel != kFalse;
    emit widget_.aboutToResize(&cancelled);
    cancel = ToBoolean(cancelled);
  }
  void Resized() override { emit widget_.resized(); }

  int listener_ = 0;
};

FitwellWidget::FitwellWidget(QWidget* parent) : FitwellWidget(parent, nullptr) {}

FitwellWidget::FitwellWidget(QWidget* parent, const PropertyBag* stored) : QWidget(parent) {
  setProperty(kTypeProperty, QStringLiteral("Fitwell"));
  resize(kIconPixels, kIconPixels);
  // At run time the control has no face: it only arranges the others.
  setVisible(false);
  if (parent != nullptr) Place(stored);
}

FitwellWidget::FitwellWidget(QWidget& form, bool user_mode) : QWidget(&form), face_only_(true) {
  setProperty(kTypeProperty, QStringLiteral("Fitwell"));
  resize(kIconPixels, kIconPixels);
  if (user_mode) setVisible(false);
}

FitwellWidget::FitwellWidget(QWidget* parent, DesignTime)
    : QWidget(parent), face_only_(true), design_time_(true) {
  setProperty(kTypeProperty, QStringLiteral("Fitwell"));
  resize(kIconPixels, kIconPixels);
}

FitwellWidget::~FitwellWidget() {
  Unplace();
}

Fitwell* FitwellWidget::control() const {
  return placed_ ? placed_->control.get() : nullptr;
}

void FitwellWidget::Place(const PropertyBag* stored) {
  QWidget& form = *window();
  if (objectName().isEmpty()) setObjectName(FreeName(form));
  // The platform window, made now, knows the frame the form's outer size includes. A window is
  // native anyway; no widget inside it becomes native.
  form.winId();
  placed_ = std::make_unique<Placed>(*this, form);
  Fitwell& control = *placed_->control;
  placed_->container.set_property_changed_handler([this] { PropertiesChanged(); });
  WarnOnFailure(*this, "loading", [&] {
    if (stored != nullptr) {
      control.ReadProperties(*stored);
    } else {
      // A control placed at design time and then run: its new settings, stored and loaded, so that
      // it holds the form.
      control.InitProperties();
      memory::InMemoryPropertyBag placed;
      control.WriteProperties(placed);
      control.ReadProperties(placed);
    }
    control.Resize();
  });
  // Stored rules may name widgets that are made after this one, as a form compiled from a .ui
  // makes them: they are kept until the next synchronisation, once the current event is over.
  placed_->Synchronise(stored == nullptr);
  PropertiesChanged();
  // A form that has loaded already loads this control at once, laid out as it is shown.
  if (placed_->container.form().loaded()) {
    if (QLayout* layout = form.layout()) layout->activate();
    WarnOnFailure(*this, "loading with its form", [&] { control.FormLoad(); });
  }
  // After the load, so that the rules start from the form's own size and a form outside its
  // limits is resized into them; a form not shown yet gets them once its first showing is over.
  QtWindowSystem& windows = placed_->container.site().windows();
  WarnOnFailure(*this, "holding the form's size",
                [&] { windows.ApplyTrackingLimits(windows.HandleOf(form)); });
}

void FitwellWidget::Unplace() {
  placed_.reset();
}

void FitwellWidget::PropertiesChanged() {
  if (holding_notifications_) return;
  emit settingsChanged();
  const bool enabled = isResizeEnabled();
  const bool enforce = enforceFormSize();
  const QSize minimum = minimumFormSize();
  const QSize maximum = maximumFormSize();
  if (enabled != resize_enabled_) emit resizeEnabledChanged(resize_enabled_ = enabled);
  if (enforce != enforce_form_size_) emit enforceFormSizeChanged(enforce_form_size_ = enforce);
  if (minimum != minimum_form_size_) emit minimumFormSizeChanged(minimum_form_size_ = minimum);
  if (maximum != maximum_form_size_) emit maximumFormSizeChanged(maximum_form_size_ = maximum);
}

QString FitwellWidget::settings() const {
  if (design_time_) return design_settings_;
  if (!placed_) return QString();
  memory::InMemoryPropertyBag bag;
  WarnOnFailure(*this, "saving", [&] { placed_->control->WriteProperties(bag); });
  return SettingsText(bag);
}

void FitwellWidget::setSettings(const QString& settings) {
  // What a designer types is kept as typed; it is checked where it is loaded.
  if (design_time_) {
    if (settings == design_settings_) return;
    design_settings_ = settings;
    PropertiesChanged();
    return;
  }
  QString error;
  QStringList problems;
  std::optional<memory::InMemoryPropertyBag> bag;
  if (!settings.trimmed().isEmpty()) {
    bag = ReadSettingsText(settings, &error, &problems);
    if (!bag) {
      qWarning("fitwell: %s: settings %s; the control is newly placed instead",
               qUtf8Printable(objectName()), qUtf8Printable(error));
    }
  }
  if (face_only_) return;
  Unplace();
  if (parentWidget() == nullptr) return;
  Place(bag ? &*bag : nullptr);
  if (bag) WarnOfSettings(std::move(problems), *bag);
}

// The settings fitwell check refuses or reports load as far as they can, as stored settings do;
// the program hears of them once.
void FitwellWidget::WarnOfSettings(QStringList problems, const PropertyBag& bag) const {
  const auto named = [&](const std::string& key) {
    const QString prefix = QString::fromStdString(key) + QLatin1Char(':');
    return std::any_of(problems.begin(), problems.end(),
                       [&](const QString& problem) { return problem.startsWith(prefix); });
  };
  std::vector<SettingsProblem> more = UnloadableSettings(bag);
  if (placed_) {
    const std::vector<SettingsProblem> limits = FormSizeLimitProblems(*placed_->control);
    more.insert(more.end(), limits.begin(), limits.end());
  }
  for (const SettingsProblem& problem : more) {
    if (!named(problem.key)) problems << QString::fromStdString(problem.key + ": " + problem.text);
  }
  if (problems.isEmpty()) return;
  qWarning("fitwell: %s: settings: %s", qUtf8Printable(objectName()),
           qUtf8Printable(problems.join(QStringLiteral("; "))));
}

FormSettings FitwellWidget::DesignValues() const {
  QString text = design_settings_;
  if (text.trimmed().isEmpty()) {
    QWidget* form = design_form_ ? design_form_() : nullptr;
    if (form == nullptr) return {};
    text = NewlyPlacedSettings(*form);
  }
  return ReadFormSettings(text).value_or(FormSettings{});
}

void FitwellWidget::SetDesignValues(const FormSettings& values) {
  QString text = design_settings_;
  if (text.trimmed().isEmpty()) {
    QWidget* form = design_form_ ? design_form_() : nullptr;
    if (form == nullptr) return;
    text = NewlyPlacedSettings(*form);
  }
  const std::optional<QString> changed = WithFormSettings(text, values);
  if (!changed) {
    qWarning("fitwell: %s: the settings do not read; edit them as text first",
             qUtf8Printable(objectName()));
    return;
  }
  setSettings(*changed);
}

Twips FitwellWidget::DesignLength(std::size_t field, int pixels, Twips current) {
  const float per_pixel =
      field % 2 == 0 ? QtScreen().TwipsPerPixelX() : QtScreen().TwipsPerPixelY();
  std::vector<Twips>& held = design_lengths_[field];
  if (std::find(held.begin(), held.end(), current) == held.end()) held.push_back(current);
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    if (TwipsToPixels(*it, per_pixel) == pixels) return *it;
  }
  return PixelsToTwipsKeeping(pixels, current, per_pixel);
}

bool FitwellWidget::isResizeEnabled() const {
  if (design_time_) return DesignValues().resize_enabled;
  return placed_ && placed_->control->Enabled() == kTrue;
}

void FitwellWidget::setResizeEnabled(bool enabled) {
  if (design_time_) {
    FormSettings values = DesignValues();
    values.resize_enabled = enabled;
    SetDesignValues(values);
    return;
  }
  if (!placed_) return;
  WarnOnFailure(*this, "setting resizeEnabled", [&] { placed_->control->SetEnabled(enabled); });
}

bool FitwellWidget::enforceFormSize() const {
  if (design_time_) return DesignValues().enforce;
  return placed_ && placed_->control->EnforceFormSize() == kTrue;
}

void FitwellWidget::setEnforceFormSize(bool enforce) {
  if (design_time_) {
    FormSettings values = DesignValues();
    values.enforce = enforce;
    SetDesignValues(values);
    return;
  }
  if (!placed_) return;
  WarnOnFailure(*this, "setting enforceFormSize",
                [&] { placed_->control->SetEnforceFormSize(enforce); });
}

QSize FitwellWidget::Pixels(Twips width, Twips height) const {
  const QtScreen design_screen;
  const Screen& screen = placed_ ? placed_->container.TheScreen() : design_screen;
  return QSize(TwipsToPixels(width, screen.TwipsPerPixelX()),
               TwipsToPixels(height, screen.TwipsPerPixelY()));
}

QSize FitwellWidget::minimumFormSize() const {
  if (design_time_) {
    const FormSettings values = DesignValues();
    return Pixels(values.min_width, values.min_height);
  }
  if (!placed_) return QSize();
  return Pixels(placed_->control->MinFormSizeX(), placed_->control->MinFormSizeY());
}

QSize FitwellWidget::maximumFormSize() const {
  if (design_time_) {
    const FormSettings values = DesignValues();
    return Pixels(values.max_width, values.max_height);
  }
  if (!placed_) return QSize();
  return Pixels(placed_->control->MaxFormSizeX(), placed_->control->MaxFormSizeY());
}

void FitwellWidget::setMinimumFormSize(const QSize& size) {
  if (design_time_) {
    FormSettings values = DesignValues();
    values.min_width = DesignLength(0, size.width(), values.min_width);
    values.min_height = DesignLength(1, size.height(), values.min_height);
    SetDesignValues(values);
    return;
  }
  if (!placed_) return;
  Fitwell& control = *placed_->control;
  const Screen& screen = placed_->container.TheScreen();
  holding_notifications_ = true;
  WarnOnFailure(*this, "setting minimumFormSize", [&] {
    const Twips width =
        PixelsToTwipsKeeping(size.width(), control.MinFormSizeX(), screen.TwipsPerPixelX());
    const Twips height =
        PixelsToTwipsKeeping(size.height(), control.MinFormSizeY(), screen.TwipsPerPixelY());
    control.SetMinFormSizeX(width);
    control.SetMinFormSizeY(height);
    // The control keeps enforcing the limits it started with until it starts again.
    if (control.EnforceFormSize() == kTrue) control.SetEnforceFormSize(true);
  });
  // Both lengths change as one size.
  holding_notifications_ = false;
  PropertiesChanged();
}

void FitwellWidget::setMaximumFormSize(const QSize& size) {
  if (design_time_) {
    FormSettings values = DesignValues();
    values.max_width = DesignLength(2, size.width(), values.max_width);
    values.max_height = DesignLength(3, size.height(), values.max_height);
    SetDesignValues(values);
    return;
  }
  if (!placed_) return;
  Fitwell& control = *placed_->control;
  const Screen& screen = placed_->container.TheScreen();
  holding_notifications_ = true;
  WarnOnFailure(*this, "setting maximumFormSize", [&] {
    const Twips width =
        PixelsToTwipsKeeping(size.width(), control.MaxFormSizeX(), screen.TwipsPerPixelX());
    const Twips height =
        PixelsToTwipsKeeping(size.height(), control.MaxFormSizeY(), screen.TwipsPerPixelY());
    control.SetMaxFormSizeX(width);
    control.SetMaxFormSizeY(height);
    if (control.EnforceFormSize() == kTrue) control.SetEnforceFormSize(true);
  });
  // Both lengths change as one size.
  holding_notifications_ = false;
  PropertiesChanged();
}

FitwellRule FitwellWidget::rule(const QWidget* widget) const {
  if (!placed_ || widget == nullptr) return {};
  const std::shared_ptr<Member> member =
      placed_->container.site().MemberOf(const_cast<QWidget&>(*widget));
  if (!member) return {};
  std::string key;
  if (!SkipStepOnFailure([&] { key = ControlKey(*member); })) return {};
  const auto& rules = *placed_->control->ResizeObjects();
  // A widget left out of the members (its name is taken) has no rule of its own under its key.
  const ResizeObject* found = rules.Find(kInternal, key);
  if (found == nullptr || found->TargetControl(kInternal) != member) return {};
  const Screen& screen = placed_->container.TheScreen();
  return FitwellRule(rules.Item(key), screen.TwipsPerPixelX(), screen.TwipsPerPixelY());
}

FitwellRule FitwellWidget::rule(const QString& name) const {
  if (!placed_) return {};
  const auto& rules = *placed_->control->ResizeObjects();
  const std::string key = KeyOf(name);
  if (rules.Find(kInternal, key) == nullptr) return {};
  const Screen& screen = placed_->container.TheScreen();
  return FitwellRule(rules.Item(key), screen.TwipsPerPixelX(), screen.TwipsPerPixelY());
}

void FitwellWidget::syncRules() {
  if (placed_) placed_->Synchronise();
}

bool FitwellWidget::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // A widget made without a parent places its control once it is put on a form.
  if (event->type() == QEvent::ParentChange && !face_only_ && !placed_ &&
      parentWidget() != nullptr) {
    Place(nullptr);
  }
  return handled;
}

void FitwellWidget::paintEvent(QPaintEvent*) {
  // A form with its corner being dragged outward: the frame, a smaller frame inside, an arrow.
  QPainter painter(this);
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(outer, palette().button());
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawRect(outer);
  const QRect inner(outer.x() + 4, outer.y() + 4, outer.width() / 2, outer.height() / 2);
  painter.drawRect(inner);
  const QPoint from = inner.bottomRight() + QPoint(2, 2);
  const QPoint to = outer.bottomRight() - QPoint(4, 4);
  painter.drawLine(from, to);
  painter.drawLine(to, to - QPoint(5, 0));
  painter.drawLine(to, to - QPoint(0, 5));
}

}  // namespace fitwell::qt
