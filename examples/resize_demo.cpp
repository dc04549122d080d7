// Resizes an in-memory form a few times and prints where the resize engine puts its controls.

#include <fitwell/engine/DezazeDeposition.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/memory/InMemoryContainer.h>
#include <fitwell/host/memory/InMemoryControl.h>
#include <fitwell/host/memory/InMemoryForm.h>
#include <fitwell/model/Actions.h>
#include <fitwell/model/ResizeObjects.h>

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

  auto rules = std::make_shared<ResizeObjects>();
  rules->Add("lblName", lbl_name, lftFixed, topFixed, rtFixed, btFixed, 0, 0);
  // Stays centred: its Left follows half of the form's width change.
  auto centred = rules->Add("lblTitle", lbl_title, lftPositionPercentageOfForm, topFixed, rtFixed,
                            btFixed, 0, 0);
  centred->SetLeftPercentageAmount(0.5f);
  // The minimums keep the text box and the list usable on a small form.
  rules->Add("Text1", text1, lftFixed, topFixed, rtResizeWithForm, btFixed, 1500, 0);
  rules->Add("lstItems", lst_items, lftFixed, topFixed, rtResizeWithForm, btResizeWithForm, 3000,
             1500);
  rules->Add("cmdOK", cmd_ok, lftPositionWithForm, topPositionWithForm, rtFixed, btFixed, 0, 0);
  rules->Add("cmdCancel", cmd_cancel, lftPositionWithForm, topPositionWithForm, rtFixed, btFixed, 0,
             0);

  DezazeDeposition engine;
  engine.CaptureControlSizePositions(rules, container.ParentControls(), kTrue);
  PrintStep("Captured", *form, controls);

  // Nothing has changed since the capture, so nothing moves.
  engine.Resize(rules, "frmMain");
  PrintStep("Pass with no change", *form, controls);

  struct Step {
    const char* title;
    Twips width, height;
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
    form->SetOuterSize(static_cast<float>(step.width), static_cast<float>(step.height));
    engine.FormChangedSize("frmMain", step.width, step.height);
    engine.Resize(rules, "frmMain");
    PrintStep(step.title, *form, controls);
  }
  return 0;
}
