#pragma once

// Stands in for the platform's modal showing: each showing runs the next script of the user's
// input, in the order they were queued; a window still open afterwards gets its close command.

#include <fitwell/design/widgets/ModalHost.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fitwell::widgets {

class ScriptedModalHost : public ModalHost {
 public:
  struct Showing {
    std::string window;
    std::string owner;  // empty: none
  };

  void Then(std::function<void()> script) { scripts_.push_back(std::move(script)); }

  void RunModal(Window& window, const Window* owner) override {
    showings_.push_back({window.name, owner != nullptr ? owner->name : ""});
    if (!scripts_.empty()) {
      auto script = std::move(scripts_.front());
      scripts_.pop_front();
      script();
    }
    if (window.open) window.CloseCommand();
  }
  const std::vector<Showing>& showings() const { return showings_; }

 private:
  std::deque<std::function<void()>> scripts_;
  std::vector<Showing> showings_;
};

}  // namespace fitwell::widgets
