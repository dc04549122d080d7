#pragma once

// A captioned group around other widgets; the widgets inside place themselves relative to it.

#include <fitwell/design/widgets/Layout.h>

#include <string>

namespace fitwell::widgets {

struct Frame : WidgetBase {
  std::string caption;
};

}  // namespace fitwell::widgets
