#pragma once

// The platform's message box as a QMessageBox: the message's title, text, buttons and icon, owned
// by the active window; the button pressed is the answer, and Esc or the close box answers Cancel
// where there is one.
//
// A test answers with real clicks: Then queues a script that runs inside the next box's event
// loop, once it is shown; a box still shown after its script is dismissed by Esc.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/MessageBox.h>

#include <QMessageBox>

#include <deque>
#include <functional>
#include <vector>

namespace fitwell::qt {

class FITWELL_EXPORT QtMessageBox : public widgets::MsgBox {
 public:
  struct Shown {
    widgets::Message message;
    widgets::MessageAnswer answer;
  };

  widgets::MessageAnswer Show(const widgets::Message& message) override;

  void Then(std::function<void(QMessageBox&)> script) { scripts_.push_back(std::move(script)); }
  // Every message shown, with its answer.
  const std::vector<Shown>& shown() const { return shown_; }

 private:
  std::deque<std::function<void(QMessageBox&)>> scripts_;
  std::vector<Shown> shown_;
};

}  // namespace fitwell::qt
