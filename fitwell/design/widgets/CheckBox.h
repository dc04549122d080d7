#pragma once

// A check box whose handler runs on every change of its tick, by the developer or by code; setting
// the tick it already has is no change.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <functional>
#include <string>

namespace fitwell::widgets {

class FITWELL_EXPORT CheckBox : public WidgetBase {
 public:
  std::string caption;
  std::function<void()> on_change;

  bool value() const { return value_; }
  void SetValue(bool value) {
    if (value == value_) return;
    value_ = value;
    if (on_change) on_change();
  }

 private:
  bool value_ = false;
};

}  // namespace fitwell::widgets
