#pragma once

// A push button. The default button is pressed by Enter, the cancel button by Esc.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <functional>
#include <string>

namespace fitwell::widgets {

struct FITWELL_EXPORT Button : WidgetBase {
  std::string caption;
  bool is_default = false;
  bool is_cancel = false;
  std::function<void()> on_click;

  void Click() {
    if (on_click) on_click();
  }
};

}  // namespace fitwell::widgets
