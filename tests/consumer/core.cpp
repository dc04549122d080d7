// A program that uses fitwell::fitwell alone: a text box whose width follows the form's, and a
// button that stays in the bottom right corner, on the in-memory platform. Exits 1 when either is
// out of place.

#include <fitwell/Version.h>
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

using namespace fitwell;

int main() {
  auto form = std::make_shared<memory::InMemoryForm>("frmMain", 6000.0f, 4500.0f);
  auto text = std::make_shared<memory::InMemoryControl>(
      "TextBox", "txtName", std::nullopt, memory::Geometry::Of(120, 120, 4000, 375));
  auto button = std::make_shared<memory::InMemoryControl>(
      "CommandButton", "cmdOK", std::nullopt, memory::Geometry::Of(4500, 3600, 1200, 375));
  memory::InMemoryContainer container;
  container.members() = {form, text, button};

  auto rules = std::make_shared<ResizeObjects>();
  rules->Add("txtName", text, lftFixed, topFixed, rtResizeWithForm, btFixed, 0, 0);
  rules->Add("cmdOK", button, lftPositionWithForm, topPositionWithForm, rtFixed, btFixed, 0, 0);
  DezazeDeposition engine;
  engine.CaptureControlSizePositions(rules, container.ParentControls(), kTrue);

  form->SetOuterSize(9000.0f, 6000.0f);
  engine.FormChangedSize("frmMain", 9000, 6000);
  engine.Resize(rules, "frmMain");

  const Twips width = RoundToInt32(text->ReadLength(MemberProperty::Width));
  const Twips left = RoundToInt32(button->ReadLength(MemberProperty::Left));
  const Twips top = RoundToInt32(button->ReadLength(MemberProperty::Top));
  std::printf("Fitwell %s: txtName width %d, cmdOK at %d, %d\n", kVersionText, width, left, top);
  return width == 7000 && left == 7500 && top == 5100 ? 0 : 1;
}
