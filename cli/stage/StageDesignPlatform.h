#pragma once

// The design-time platform of a stage: modal showing runs the scenario's next steps while the
// window is open, and message boxes are noted in the step's outcome and answered as the scenario
// says.

#include <cli/stage/Stage.h>
#include <fitwell/design/widgets/MessageBox.h>
#include <fitwell/design/widgets/ModalHost.h>

namespace fitwell::cli {

class Stage::SimulatedModal : public widgets::ModalHost {
 public:
  explicit SimulatedModal(Stage& stage) : stage_(stage) {}
  void RunModal(widgets::Window& window, const widgets::Window*) override {
    stage_.RunModal(window);
  }

 private:
  Stage& stage_;
};

class Stage::SimulatedMessageBox : public widgets::MsgBox {
 public:
  explicit SimulatedMessageBox(Stage& stage) : stage_(stage) {}
  widgets::MessageAnswer Show(const widgets::Message& message) override {
    const widgets::MessageAnswer answer = next_answer_;
    next_answer_ = widgets::MessageAnswer::OK;
    if (stage_.current_ != nullptr) {
      stage_.current_->message_boxes.push_back({{"text", message.text},
                                                {"title", message.title},
                                                {"buttons", widgets::NameOf(message.buttons)},
                                                {"icon", widgets::NameOf(message.icon)},
                                                {"answer", widgets::NameOf(answer)}});
    }
    return answer;
  }
  void AnswerNext(widgets::MessageAnswer answer) { next_answer_ = answer; }

 private:
  Stage& stage_;
  widgets::MessageAnswer next_answer_ = widgets::MessageAnswer::OK;
};

}  // namespace fitwell::cli
