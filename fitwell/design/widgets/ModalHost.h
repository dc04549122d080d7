#pragma once

// The platform's modal showing: the form has opened its window and loaded; the call runs the
// developer's input until the window closes, then returns.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Window.h>

namespace fitwell::widgets {

class FITWELL_EXPORT ModalHost {
 public:
  virtual ~ModalHost() = default;
  // owner is null for a window without an owner.
  virtual void RunModal(Window& window, const Window* owner) = 0;
};

}  // namespace fitwell::widgets
