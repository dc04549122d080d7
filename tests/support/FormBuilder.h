#pragma once

// A small in-memory form for the engine's tests: its controls each have a rule, and the engine
// captures and resizes them.

#include <fitwell/engine/DezazeDeposition.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/model/ResizeObjects.h>

#include "RecordFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fitwell::support {

// Form1, first among its container's members, with the controls a test places on it.
class FormBuilder {
 public:
  explicit FormBuilder(float width = 9000, float height = 6000)
      : form_(std::make_shared<memory::InMemoryForm>("Form1", width, height)) {
    members.push_back(form_);
  }

  memory::InMemoryForm& form() { return *form_; }

  // A text box on the form and a rule for it with every axis fixed and no minimum.
  std::shared_ptr<memory::InMemoryControl> Place(const std::string& name,
                                                 memory::Geometry geometry) {
    auto control =
        std::make_shared<memory::InMemoryControl>("TextBox", name, std::nullopt, geometry);
    Rule(name, control);
    return control;
  }
  // A rule for any member, placed on the form too when it is one.
  ResizeObject& Rule(const std::string& key, std::shared_ptr<Member> control) {
    if (control) members.push_back(control);
    return *rules->Add(kInternal, key, std::move(control), lftFixed, topFixed, rtFixed, btFixed, 0,
                       0);
  }
  ResizeObject& RuleOf(const std::string& key) { return *rules->Item(key); }

  void Capture() { engine.CaptureControlSizePositions(rules, members, kTrue); }
  // What the control's resize handler does: record the form's new outer size, then one pass.
  void ResizeFormTo(Twips width, Twips height) {
    form_->SetOuterSize(static_cast<float>(width), static_cast<float>(height));
    engine.FormChangedSize("Form1", width, height);
    engine.Resize(rules, "Form1");
  }
  void ResizeFormWidthTo(Twips width) {
    ResizeFormTo(width, static_cast<Twips>(form_->ReadLength(MemberProperty::Height)));
  }
  void Pass() { engine.Resize(rules, "Form1"); }

  // The record under key; a test that expects none asks Exists instead.
  RecordFields Record(const std::string& key) {
    const auto record = engine.ControlSizePositions()->Item(key);
    if (!record) {
      ADD_FAILURE() << "no record under " << key;
      return {};
    }
    return FieldsOf(*record);
  }

  std::vector<std::shared_ptr<Member>> members;
  std::shared_ptr<ResizeObjects> rules = std::make_shared<ResizeObjects>();
  DezazeDeposition engine;

 private:
  std::shared_ptr<memory::InMemoryForm> form_;
};

}  // namespace fitwell::support
