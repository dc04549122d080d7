#pragma once

// A form's window: its caption, client size and font, the keyboard order of the controls that
// take the focus, which one has it, and whether the window is open. The close command runs the
// form's own handler.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <functional>
#include <string>
#include <vector>

namespace fitwell::widgets {

struct FITWELL_EXPORT Window {
  std::string name;
  std::string caption;
  Twips client_width = 0;
  Twips client_height = 0;
  Font font;
  bool fixed_size = true;
  std::vector<std::string> tab_order;
  std::string focus;
  bool open = false;
  std::function<void()> on_close_command;

  void CloseCommand() {
    if (on_close_command) on_close_command();
  }
};

}  // namespace fitwell::widgets
