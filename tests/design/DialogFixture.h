#pragma once

// The definition dialog over one rule whose live control is a text box 1200 by 600 twips at
// (300, 450); the developer's input runs inside the modal showing, as on the platform.

#include <doubles/RecordingMessageBox.h>
#include <doubles/ScriptedModalHost.h>
#include <fitwell/design/FrmDefineResize.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ResizeObjects.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::design_test {

using design::FrmDefineResize;

struct Actions {
  std::int32_t width = 0, height = 0, top = 0, left = 0;
};

class DialogTest : public ::testing::Test {
 protected:
  DialogTest()
      : text1(std::make_shared<memory::InMemoryControl>("TextBox", "Text1", std::nullopt,
                                                        memory::Geometry{300, 450, 1200, 600})) {
    rule = rules.Add(kInternal, "Text1", text1, lftFixed, topFixed, rtFixed, btFixed, 1000, 1000);
    rule->SetActive(kTrue);
    rule->SetMinTopTwips(1000);
    rule->SetMinLeftTwips(1000);
  }

  void SetActions(Actions a) {
    const std::pair<Edge, std::int32_t> actions[] = {
        {Edge::Width, a.width}, {Edge::Height, a.height}, {Edge::Top, a.top}, {Edge::Left, a.left}};
    for (const auto& [edge, action] : actions) rule->Axis(kInternal, edge).action = action;
  }

  // Opens a fresh dialog on the rule and runs the developer's input while it is shown; the
  // dialog gets its close command afterwards when still open.
  void Open(const std::function<void(FrmDefineResize&)>& input) {
    FrmDefineResize dialog(modal, messages);
    dialog.SetControl(rule);
    modal.Then([&] {
      was_open = dialog.window.open;
      input(dialog);
      still_open = dialog.window.open;
    });
    dialog.Show(nullptr);
  }

  static std::vector<std::string> Keys(const widgets::ImageCombo& list) {
    std::vector<std::string> keys;
    for (const auto& item : list.items()) keys.push_back(item.key);
    return keys;
  }
  static std::string SelectedKey(const widgets::ImageCombo& list) {
    return list.Selected() != nullptr ? list.Selected()->key : "(none)";
  }
  static void Type(widgets::TextBox& box, const std::string& text) {
    for (char c : text) box.Type(c, widgets::VirtualKeyOf(c));
  }

  ResizeObjects rules;
  std::shared_ptr<memory::InMemoryControl> text1;
  std::shared_ptr<ResizeObject> rule;
  widgets::ScriptedModalHost modal;
  widgets::RecordingMessageBox messages;
  bool was_open = false;
  bool still_open = false;
};

}  // namespace fitwell::design_test
