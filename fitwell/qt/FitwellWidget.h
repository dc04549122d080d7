#pragma once

// The Fitwell control on a Qt form. Placed on any widget of a form, it keeps the form's other
// widgets in place by their rules as the form changes size, and can hold the form between a
// minimum and a maximum size:
//
//   auto* fitwell = new fitwell::qt::FitwellWidget(&form);
//   fitwell->rule(ui->txtNotes).setAction(fitwell::qt::FitwellRule::Axis::Width,
//                                         fitwell::qt::FitwellRule::Action::FollowChange);
//
// Like any child widget it lives and dies with its form. Right after it is made every widget of
// the form has a rule (one that keeps it where it is), so a program can change the rules before
// the form first shows; the form's geometry is captured when the form has loaded and been laid
// out. Widgets that join or leave the form later get or lose their rules once the current event
// is over. While the form runs the widget is hidden; it shows as a 32 by 32 icon only where a
// host draws a form being designed.
//
// Lengths here are pixels; the control underneath (control()) speaks twips.
//
// On a form being designed (Qt Designer) it is a design-time widget: its icon, holding only the
// settings text, which the rules editor reads and writes, and which the other properties read and
// write in place.

#include <fitwell/Export.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/host/PropertyBag.h>
#include <fitwell/qt/FitwellRule.h>
#include <fitwell/qt/FormSettings.h>

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace fitwell::qt {

class FITWELL_EXPORT FitwellWidget : public QWidget {
  Q_OBJECT
  // The control's whole stored settings and rules, as the JSON object form files hold under
  // "properties". Writing it loads the control from it anew.
  Q_PROPERTY(QString settings READ settings WRITE setSettings NOTIFY settingsChanged)
  // The control's own settings, kept inside settings (STORED false), so that a .ui holds the one
  // string; a form being designed offers them in pixels beside it.
  // Whether the widgets follow the form's size (the control's Enabled).
  Q_PROPERTY(bool resizeEnabled READ isResizeEnabled WRITE setResizeEnabled NOTIFY
                 resizeEnabledChanged STORED false)
  // Whether the form is held between minimumFormSize and maximumFormSize while it runs.
  Q_PROPERTY(bool enforceFormSize READ enforceFormSize WRITE setEnforceFormSize NOTIFY
                 enforceFormSizeChanged STORED false)
  // The form's least and greatest outer size, frame included, in pixels. A new control takes the
  // form's size when it is placed as the minimum and the screen's as the maximum.
  Q_PROPERTY(QSize minimumFormSize READ minimumFormSize WRITE setMinimumFormSize NOTIFY
                 minimumFormSizeChanged STORED false)
  Q_PROPERTY(QSize maximumFormSize READ maximumFormSize WRITE setMaximumFormSize NOTIFY
                 maximumFormSizeChanged STORED false)

 public:
  static constexpr int kIconPixels = 32;
  // Selects the design-time widget.
  struct DesignTime {
    explicit DesignTime() = default;
  };

  // Places a newly placed control on parent's form (at once, or once it is given a parent).
  explicit FitwellWidget(QWidget* parent = nullptr);
  // Places a control loaded from stored settings and rules (as WriteProperties writes them); a
  // null stored places a new one.
  FitwellWidget(QWidget* parent, const PropertyBag* stored);
  // The design-time widget of a form being designed: shown as its icon, no control, and settings
  // kept as text, unchecked, exactly as set.
  FitwellWidget(QWidget* parent, DesignTime);
  ~FitwellWidget() override;

  // The control underneath, for everything this class does not offer; null for a face only and
  // at design time.
  Fitwell* control() const;
  bool isDesignTime() const { return design_time_; }

  QString settings() const;
  // Text that is not such an object, or whose values have the wrong types, is refused with a
  // warning, and a newly placed control takes the old one's place.
  void setSettings(const QString& settings);
  bool isResizeEnabled() const;
  void setResizeEnabled(bool enabled);
  bool enforceFormSize() const;
  void setEnforceFormSize(bool enforce);
  // Setting a limit while the form is held applies it at once. A length set to the pixels it
  // shows as keeps its twips, so that a limit left as it was is stored back unchanged.
  QSize minimumFormSize() const;
  void setMinimumFormSize(const QSize& size);
  QSize maximumFormSize() const;
  void setMaximumFormSize(const QSize& size);

  // The rule of a widget of the form, or of the widget with this name (txtName; cmdGo(2) or cmdGo.2
  // for a member of a control array); a null rule when it has none.
  FitwellRule rule(const QWidget* widget) const;
  FitwellRule rule(const QString& name) const;

  // Brings the rules in step with the form's widgets now, as happens by itself once the current
  // event is over when widgets join or leave the form. Call it after renaming a widget, or to
  // set the rule of a widget made in the same event. Once the form has loaded only the membership
  // changes: a new widget gets a rule that keeps it where it is, a gone one's rule goes, a renamed
  // widget keeps its rule under its new name, and every other rule, minimum and the size the
  // widgets follow from stay as they are, at any size of the form. A failure is reported as a
  // warning.
  void syncRules();

  // At design time: the form being designed, whose size a control with empty settings takes as
  // its minimum, as it will when it is placed.
  void setDesignForm(std::function<QWidget*()> form) { design_form_ = std::move(form); }

  QSize sizeHint() const override { return QSize(kIconPixels, kIconPixels); }

 signals:
  // Before the widgets follow a change of the form's size; setting *cancel to true skips it (and
  // resized()).
  void aboutToResize(bool* cancel);
  void resized();
  void settingsChanged();
  void resizeEnabledChanged(bool enabled);
  void enforceFormSizeChanged(bool enforce);
  void minimumFormSizeChanged(const QSize& size);
  void maximumFormSizeChanged(const QSize& size);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class FitwellWidgetInternals;
  class Placed;

  // Only the face of a control that a host creates and sites itself, as the fitwell-qt command
  // does: no control of its own (FitwellWidgetInternals::MakeFace).
  FitwellWidget(QWidget& form, bool user_mode);
  void Place(const PropertyBag* stored);
  void Unplace();
  // problems: what the settings text held that its bag cannot show.
  void WarnOfSettings(QStringList problems, const PropertyBag& bag) const;
  void PropertiesChanged();
  QSize Pixels(Twips width, Twips height) const;
  // At design time: the values the settings text holds, or a newly placed control would.
  FormSettings DesignValues() const;
  void SetDesignValues(const FormSettings& values);
  // A length given in pixels at design time: the twips it had, or had before, when it shows as
  // these pixels, so that an undone change gives back the very twips.
  Twips DesignLength(std::size_t field, int pixels, Twips current);

  bool face_only_ = false;
  bool design_time_ = false;
  QString design_settings_;
  std::function<QWidget*()> design_form_;
  std::array<std::vector<Twips>, 4> design_lengths_;
  bool holding_notifications_ = false;
  std::unique_ptr<Placed> placed_;
  // What the NOTIFY signals last told.
  bool resize_enabled_ = false;
  bool enforce_form_size_ = false;
  QSize minimum_form_size_;
  QSize maximum_form_size_;
};

}  // namespace fitwell::qt
