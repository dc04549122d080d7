#pragma once

// A picture on a form, named by the artwork it shows; clicking it runs its handler.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <functional>
#include <string>

namespace fitwell::widgets {

struct FITWELL_EXPORT Picture : WidgetBase {
  std::string artwork;
  bool custom_pointer = false;
  std::function<void()> on_click;

  void Click() {
    if (on_click) on_click();
  }
};

}  // namespace fitwell::widgets
