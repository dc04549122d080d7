// A program that uses fitwell::fitwell alone: a Fitwell keeps a text box's width following the
// form's, and a button in the bottom right corner, on the in-memory platform. Exits 1 when either
// is out of place.

#include <fitwell/Fitwell.h>

#include <cstdio>
#include <memory>
#include <optional>

using namespace fitwell;

int main() {
  auto form = std::make_shared<memory::InMemoryForm>("frmMain", 6000.0f, 4500.0f);
  auto text = std::make_shared<memory::InMemoryControl>("TextBox", "txtName", std::nullopt,
                                                        memory::Geometry::Of(120, 120, 4000, 375));
  auto button = std::make_shared<memory::InMemoryControl>(
      "CommandButton", "cmdOK", std::nullopt, memory::Geometry::Of(4500, 3600, 1200, 375));
  memory::InMemoryContainer container;
  container.members() = {form, text, button};

  Fitwell fitwell(container);
  memory::InMemoryPropertyBag stored;
  stored.Write("Enabled", kTrue);
  fitwell.ReadProperties(stored);
  fitwell.UpdateRuleList(kTrue);
  fitwell.ResizeObjects()->Item("txtName")->SetWidthResizeAction(rtResizeWithForm);
  fitwell.ResizeObjects()->Item("cmdOK")->SetLeftPositionAction(lftPositionWithForm);
  fitwell.ResizeObjects()->Item("cmdOK")->SetTopPositionAction(topPositionWithForm);
  form->RaiseLoad();

  form->SetOuterSize(9000.0f, 6000.0f);
  form->RaiseResize();

  const Twips width = RoundToInt32(text->ReadLength(MemberProperty::Width));
  const Twips left = RoundToInt32(button->ReadLength(MemberProperty::Left));
  const Twips top = RoundToInt32(button->ReadLength(MemberProperty::Top));
  std::printf("Fitwell %s: txtName width %d, cmdOK at %d, %d\n", kVersionText, width, left, top);
  return width == 7000 && left == 7500 && top == 5100 ? 0 : 1;
}
