#pragma once

// A form shown for design, not for use: its widgets take no focus and no input (no caret, no
// focused row), the control of the rule at hand is outlined, and a click on a control names its
// rule key, so that the property page can select its line.

#include <fitwell/Export.h>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace fitwell::qt {

class FITWELL_EXPORT DesignSurface : public QObject {
  Q_OBJECT

 public:
  // Lives as long as form, its parent.
  explicit DesignSurface(QWidget& form);

  // A click on a control: its rule key (cmdGo.2).
  std::function<void(const std::string& key)> on_pick;

  // Outlines the control of key; an empty key or one of no widget outlines nothing.
  void Outline(const std::string& key);
  // The outline's place in the form's coordinates, or none.
  std::optional<QRect> outlined() const;
  // The key of the control drawn at point (form coordinates), the innermost first; none there.
  std::optional<std::string> KeyAt(QPoint point) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Overlay;

  // Makes every widget of the form a picture of itself.
  void Freeze(QWidget& widget);
  QWidget* WidgetOf(const std::string& key) const;

  QWidget& form_;
  Overlay* overlay_;
  std::string outlined_key_;
};

// The rule key of a widget of a form: its objectName, with "." and its Index property for a
// member of a control array; empty for a widget without a name.
FITWELL_EXPORT std::string WidgetKey(const QWidget& widget);

}  // namespace fitwell::qt
