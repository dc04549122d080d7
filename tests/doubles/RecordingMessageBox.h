#pragma once

// Stands in for the platform's message box: it keeps every message shown with its answer, and
// answers with the answer set for the next message (OK when none is set).

#include <fitwell/design/widgets/MessageBox.h>

#include <vector>

namespace fitwell::widgets {

class RecordingMessageBox : public MsgBox {
 public:
  struct Shown {
    Message message;
    MessageAnswer answer;
  };

  MessageAnswer Show(const Message& message) override {
    const MessageAnswer answer = next_answer_;
    next_answer_ = MessageAnswer::OK;
    shown_.push_back({message, answer});
    return answer;
  }
  void AnswerNext(MessageAnswer answer) { next_answer_ = answer; }
  const std::vector<Shown>& shown() const { return shown_; }
  void Clear() { shown_.clear(); }

 private:
  MessageAnswer next_answer_ = MessageAnswer::OK;
  std::vector<Shown> shown_;
};

}  // namespace fitwell::widgets
