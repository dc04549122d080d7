#pragma once

// A form for the control's tests: frmMain, 6000 by 4000 twips, listed first by its container,
// then a text box, a control array of two buttons, a timer without geometry and the control's own
// site; a screen of 1024 by 768 pixels at 15 twips per pixel; a real window for the form; and a
// sink that logs the control's events. The container runs the form unless a test says otherwise.

#include <doubles/RecordingAboutBox.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/FitwellEvents.h>
#include <fitwell/control/FitwellInternals.h>
#include <fitwell/control/RuleFields.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/sizelimit/Globals.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace fitwell::control_test {

using memory::Geometry;
using memory::InMemoryControl;
using memory::InMemoryForm;
using memory::InMemoryPropertyBag;

// Logs the events in the order they arrive; a test may act inside either handler.
class RecordingEvents : public FitwellEvents {
 public:
  void BeforeResize(Boolean& cancel) override {
    log.push_back("BeforeResize");
    if (on_before_resize) on_before_resize(cancel);
  }
  void Resized() override {
    log.push_back("Resized");
    if (on_resized) on_resized();
  }

  std::vector<std::string> log;
  std::function<void(Boolean&)> on_before_resize;
  std::function<void()> on_resized;
};

// A container that lets a test look at the control each time it marks its settings as changed,
// which shows what a setter had done by then.
class WatchedContainer : public memory::InMemoryContainer {
 public:
  using InMemoryContainer::InMemoryContainer;
  void PropertyChanged() override {
    InMemoryContainer::PropertyChanged();
    if (on_property_changed) on_property_changed();
  }

  std::function<void()> on_property_changed;
};

// One stored rule group, with the values a test cares about and neutral values elsewhere.
struct StoredRule {
  std::string name;
  std::int32_t left_action = 0;
  std::int32_t top_action = 0;
  std::int32_t width_action = 0;
  std::int32_t height_action = 0;
  Twips min_width = 0;
  Twips min_height = 0;
  Twips min_top = 0;
  Twips min_left = 0;
  Boolean active = kTrue;
  Boolean use_current_height = kFalse;
  Boolean use_current_left = kFalse;
  Boolean use_current_top = kFalse;
  Boolean use_current_width = kFalse;
  Amount width_amount = 1;
  Amount height_amount = 1;
  Amount top_amount = 1;
  Amount left_amount = 1;
};

inline void WriteGroup(PropertyBag& bag, std::int32_t i, const StoredRule& rule) {
  const std::string p = RuleGroupPrefix(i);
  bag.Write(p + "Active", rule.active);
  bag.Write(p + "HeightResizeAction", rule.height_action);
  bag.Write(p + "LeftPositionAction", rule.left_action);
  bag.Write(p + "MinimumHeightTwips", rule.min_height);
  bag.Write(p + "MinimumWidthTwips", rule.min_width);
  bag.Write(p + "MinTopTwips", rule.min_top);
  bag.Write(p + "MinLeftTwips", rule.min_left);
  bag.Write(p + "ObjectName", rule.name);
  bag.Write(p + "TopPositionAction", rule.top_action);
  bag.Write(p + "WidthResizeAction", rule.width_action);
  bag.Write(p + "UseCurrentHeight", rule.use_current_height);
  bag.Write(p + "UseCurrentLeft", rule.use_current_left);
  bag.Write(p + "UseCurrentTop", rule.use_current_top);
  bag.Write(p + "UseCurrentWidth", rule.use_current_width);
  bag.Write(p + "WidthPercentageAmount", rule.width_amount);
  bag.Write(p + "HeightPercentageAmount", rule.height_amount);
  bag.Write(p + "TopPercentageAmount", rule.top_amount);
  bag.Write(p + "LeftPercentageAmount", rule.left_amount);
}

// Stored settings with the given flags, the form's and the screen's sizes as limits, and the rules
// as groups 1 to N.
inline InMemoryPropertyBag StoredControl(const std::vector<StoredRule>& rules,
                                         Boolean enabled = kTrue,
                                         Boolean enforce_form_size = kFalse) {
  InMemoryPropertyBag bag;
  bag.Write("Enabled", enabled);
  bag.Write("EnforceFormSize", enforce_form_size);
  bag.Write("UseCurrentFormSizeAsMin", kFalse);
  bag.Write("MinFormSizeX", Twips{6000});
  bag.Write("MinFormSizeY", Twips{4000});
  bag.Write("MaxFormSizeX", Twips{15360});
  bag.Write("MaxFormSizeY", Twips{11520});
  bag.Write("UseScreenSizeAsMax", kFalse);
  bag.Write("ResizeObjectCount", static_cast<std::int32_t>(rules.size()));
  for (std::size_t i = 0; i < rules.size(); ++i) {
    WriteGroup(bag, static_cast<std::int32_t>(i + 1), rules[i]);
  }
  return bag;
}

// Every public field of a rule, for comparing whole rules.
using RuleFields = std::tuple<std::string, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              Boolean, Twips, Twips, Twips, Twips, Boolean, Boolean, Boolean,
                              Boolean, Amount, Amount, Amount, Amount>;

inline RuleFields PublicFields(const ResizeObject& rule) {
  return {rule.ObjectName(),
          rule.LeftPositionAction(),
          rule.TopPositionAction(),
          rule.WidthResizeAction(),
          rule.HeightResizeAction(),
          rule.Active(),
          rule.MinimumWidthTwips(),
          rule.MinimumHeightTwips(),
          rule.MinTopTwips(),
          rule.MinLeftTwips(),
          rule.UseCurrentHeight(),
          rule.UseCurrentLeft(),
          rule.UseCurrentTop(),
          rule.UseCurrentWidth(),
          rule.WidthPercentageAmount(),
          rule.HeightPercentageAmount(),
          rule.TopPercentageAmount(),
          rule.LeftPercentageAmount()};
}

inline std::shared_ptr<InMemoryControl> MakeControl(const char* type, const char* name,
                                                    std::optional<std::int32_t> index,
                                                    Geometry geometry) {
  return std::make_shared<InMemoryControl>(type, name, index, geometry);
}

inline Twips Length(const Member& member, MemberProperty property) {
  return RoundToInt32(member.ReadLength(property));
}

class ControlFixture : public ::testing::Test {
 protected:
  ControlFixture() {
    container.members() = {form, text1, command1_0, command1_1, timer1, own_site};
    control.Connect(events);
  }

  // Each test starts on a thread without a window table, as a new program does.
  void SetUp() override { Globals::DropWindowTable(); }
  void TearDown() override { Globals::DropWindowTable(); }

  // Re-creates the control from stored settings, as the container does when it opens a form.
  void Load(const PropertyBag& bag, bool running = true) {
    container.set_user_mode(running);
    control.ReadProperties(bag);
  }

  void ResizeForm(float width, float height) {
    form->SetOuterSize(width, height);
    form->RaiseResize();
  }

  std::vector<RuleFields> AllRuleFields() {
    std::vector<RuleFields> fields;
    for (const auto& rule : *control.ResizeObjects()) fields.push_back(PublicFields(*rule));
    return fields;
  }

  std::vector<std::string> RuleNames() {
    std::vector<std::string> names;
    for (const auto& rule : *control.ResizeObjects()) names.push_back(rule->ObjectName());
    return names;
  }

  // The keys of the engine's geometry records, in their order.
  std::vector<std::string> RecordNames() {
    std::vector<std::string> names;
    for (const auto& record : *FitwellInternals::Engine(control).ControlSizePositions()) {
      names.push_back(record->ObjectName());
    }
    return names;
  }

  WindowProcId SizeLimitProcedure() {
    return container.windows().IdOf(&Globals::SizeLimitWindowProc);
  }

  // The limits of the window's entry in the window table: minimum width and height, maximum
  // width and height, in pixels; none when the window has no entry.
  static std::optional<std::array<std::int32_t, 4>> EntryLimits(WindowHandle window) {
    const Globals::WindowTable* table = Globals::CurrentWindowTable();
    if (table == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < table->HookedWindows.size(); ++i) {
      if (table->HookedWindows[i] == window) {
        return std::array{table->MinTrackWidths[i], table->MinTrackHeights[i],
                          table->MaxTrackWidths[i], table->MaxTrackHeights[i]};
      }
    }
    return std::nullopt;
  }

  WatchedContainer container;
  RecordingAboutBox about;
  RecordingEvents events;
  Fitwell control{container, &about};
  WindowHandle hwnd = container.windows().NewWindow();
  std::shared_ptr<InMemoryForm> form =
      std::make_shared<InMemoryForm>("frmMain", 6000.0f, 4000.0f, hwnd);
  std::shared_ptr<InMemoryControl> text1 =
      MakeControl("TextBox", "Text1", std::nullopt, Geometry::Of(120, 240, 1500, 375));
  std::shared_ptr<InMemoryControl> command1_0 =
      MakeControl("CommandButton", "Command1", 0, Geometry::Of(120, 840, 1200, 375));
  std::shared_ptr<InMemoryControl> command1_1 =
      MakeControl("CommandButton", "Command1", 1, Geometry::Of(1440, 840, 1200, 375));
  std::shared_ptr<InMemoryControl> timer1 = MakeControl("Timer", "Timer1", std::nullopt, {});
  std::shared_ptr<InMemoryControl> own_site =
      MakeControl("Fitwell", "Fitwell1", std::nullopt, Geometry::Of(4800, 120, 480, 480));
};

}  // namespace fitwell::control_test
