// Places a Fitwell on an in-memory form, gives some of its controls rules, resizes the form a few
// times and prints where the control puts them.

#include <fitwell/Fitwell.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace fitwell;

namespace {

using memory::Geometry;
using memory::InMemoryControl;

std::shared_ptr<InMemoryControl> MakeControl(const char* type, const char* name, float left,
                                             float top, float width, float height) {
  return std::make_shared<InMemoryControl>(type, name, std::nullopt,
                                           Geometry::Of(left, top, width, height));
}

Twips Length(const Member& control, MemberProperty property) {
  return RoundToInt32(control.ReadLength(property));
}

void PrintStep(const std::string& title, const memory::InMemoryForm& form,
               const std::vector<std::shared_ptr<InMemoryControl>>& controls) {
  std::printf("%s: form %d x %d twips\n", title.c_str(), Length(form, MemberProperty::Width),
              Length(form, MemberProperty::Height));
  std::printf("  %-10s %6s %6s %6s %6s\n", "Name", "Left", "Top", "Width", "Height");
  for (const auto& control : controls) {
    std::printf("  %-10s %6d %6d %6d %6d\n", control->ReadName().c_str(),
                Length(*control, MemberProperty::Left), Length(*control, MemberProperty::Top),
                Length(*control, MemberProperty::Width), Length(*control, MemberProperty::Height));
  }
  std::printf("\n");
}

}  // namespace

int main() {
  auto form = std::make_shared<memory::InMemoryForm>("frmMain", 6000.0f, 4500.0f);
  auto lbl_name = MakeControl("Label", "lblName", 120, 180, 1200, 300);
  auto lbl_title = MakeControl("Label", "lblTitle", 2400, 600, 1200, 300);
  auto text1 = MakeControl("TextBox", "Text1", 1440, 120, 4200, 375);
  auto lst_items = MakeControl("ListBox", "lstItems", 120, 1020, 5520, 2280);
  auto cmd_ok = MakeControl("CommandButton", "cmdOK", 3120, 3480, 1200, 375);
  auto cmd_cancel = MakeControl("CommandButton", "cmdCancel", 4440, 3480, 1200, 375);
  const std::vector<std::shared_ptr<InMemoryControl>> controls = {lbl_name,  lbl_title, text1,
                                                                  lst_items, cmd_ok,    cmd_cancel};

  memory::InMemoryContainer container;
  // The container lists the form first, as the platform does.
  container.members().push_back(form);
  for (const auto& control : controls) container.members().push_back(control);

  // The control as the running form's container re-creates it from the form's stored settings;
  // these hold only that it is enabled, so every control starts with a rule that keeps it fixed.
  Fitwell fitwell(container);
  memory::InMemoryPropertyBag stored;
  stored.Write("Enabled", kTrue);
  fitwell.ReadProperties(stored);
  fitwell.UpdateRuleList(kTrue);

  const auto& rules = *fitwell.ResizeObjects();
  // A new rule keeps its control at least where it stands and as large as it is; this demo's
  // minimums are its own.
  for (const auto& rule : rules) {
    rule->SetUseCurrentLeft(false);
    rule->SetUseCurrentTop(false);
    rule->SetUseCurrentWidth(false);
    rule->SetUseCurrentHeight(false);
    rule->SetMinLeftTwips(0);
    rule->SetMinTopTwips(0);
    rule->SetMinimumWidthTwips(0);
    rule->SetMinimumHeightTwips(0);
  }
  // Stays centred: its Left follows half of the form's width change.
  rules.Item("lblTitle")->SetLeftPositionAction(lftPositionPercentageOfForm);
  rules.Item("lblTitle")->SetLeftPercentageAmount(0.5f);
  // The minimums keep the text box and the list usable on a small form.
  rules.Item("Text1")->SetWidthResizeAction(rtResizeWithForm);
  rules.Item("Text1")->SetMinimumWidthTwips(1500);
  rules.Item("lstItems")->SetWidthResizeAction(rtResizeWithForm);
  rules.Item("lstItems")->SetHeightResizeAction(btResizeWithForm);
  rules.Item("lstItems")->SetMinimumWidthTwips(3000);
  rules.Item("lstItems")->SetMinimumHeightTwips(1500);
  for (const char* button : {"cmdOK", "cmdCancel"}) {
    rules.Item(button)->SetLeftPositionAction(lftPositionWithForm);
    rules.Item(button)->SetTopPositionAction(topPositionWithForm);
  }

  // The form's Load captures the geometry the rules start from; nothing has changed yet, so
  // nothing moves.
  form->RaiseLoad();
  PrintStep("Loaded", *form, controls);

  struct Step {
    const char* title;
    float width, height;
  };
  // An axis held at its minimum comes free only once the form is back at the size where the
  // control, following the form, would be at its minimum again; the third step stays short of that
  // for the list.
  const Step steps[] = {
      {"Grow", 9000, 6000},
      {"Shrink below the list's minimum", 3000, 3300},
      {"Grow a little, list still held", 3300, 3450},
      {"Grow back to the first size", 6000, 4500},
  };
  for (const Step& step : steps) {
    form->SetOuterSize(step.width, step.height);
    form->RaiseResize();
    PrintStep(step.title, *form, controls);
  }
  return 0;
}
