#pragma once

// A captioned group around other widgets; the widgets inside place themselves relative to it.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <string>

namespace fitwell::widgets {

struct FITWELL_EXPORT Frame : WidgetBase {
  std::string caption;
};

}  // namespace fitwell::widgets
