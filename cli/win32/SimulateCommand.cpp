#include <cli/win32/SimulateCommand.h>

#include <cli/ExitStatus.h>
#include <cli/formfile/JsonNumbers.h>
#include <cli/win32/FormWindows.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <windows.h>

#include <iostream>
#include <memory>

namespace fitwell::cli::win32 {

namespace {

using Json = nlohmann::ordered_json;

Json MembersJson(const FormWindows& window) {
  Json members = Json::array();
  for (const auto& member : window.Members()) {
    if (member->AsForm() != nullptr) continue;
    Json json{{"type", member->TypeName()}, {"name", member->ReadName()}};
    if (const auto index = member->ReadIndexIfAny()) json["index"] = *index;
    for (const auto& [key, property] :
         {std::pair{"left", MemberProperty::Left}, std::pair{"top", MemberProperty::Top},
          std::pair{"width", MemberProperty::Width}, std::pair{"height", MemberProperty::Height}}) {
      json[key] = LengthJson(member->ReadLength(property));
    }
    members.push_back(std::move(json));
  }
  return members;
}

Json FormJson(const FormWindows& window) {
  const Form& form = *window.Members().front()->AsForm();
  return Json{{"width", LengthJson(form.ReadLength(MemberProperty::Width))},
              {"height", LengthJson(form.ReadLength(MemberProperty::Height))},
              {"windowState", form.ReadWindowState()}};
}

// The outer size a drag of the border to asked ends at, in pixels held within the answer of the
// form's window to the tracking-size query.
void Drag(const FormWindows& window, float width, float height) {
  const Screen& screen = window.screen();
  const HWND form = reinterpret_cast<HWND>(window.form());
  MINMAXINFO info{};
  info.ptMaxTrackSize = {
      RoundToInt32(screen.Width() / static_cast<double>(screen.TwipsPerPixelX())),
      RoundToInt32(screen.Height() / static_cast<double>(screen.TwipsPerPixelY()))};
  SendMessageW(form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const auto held = [](float length, float per_pixel, LONG least, LONG most) {
    const LONG pixels = RoundToInt32(length / static_cast<double>(per_pixel));
    return std::max(least, std::min(pixels, most));
  };
  SetWindowPos(form, nullptr, 0, 0,
               held(width, screen.TwipsPerPixelX(), info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
               held(height, screen.TwipsPerPixelY(), info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FormWindows::Settle();
}

}  // namespace

int SimulateOnWindows(const ScenarioFile& scenario, std::ostream& out) {
  if (!scenario.user_mode) {
    std::cerr << "fitwell-win32: simulate plays a form that runs (\"userMode\": true)\n";
    return kBadInput;
  }
  std::unique_ptr<FormWindows> window;
  std::size_t reported = 0;
  std::size_t number = 0;
  for (const Step& step : scenario.steps) {
    ++number;
    if (step.op != StepOp::Open && !window) break;
    const HWND form = window ? reinterpret_cast<HWND>(window->form()) : nullptr;
    switch (step.op) {
      case StepOp::Open:
        if (window) return kSucceeded;
        window = std::make_unique<FormWindows>(scenario.form_file);
        break;
      case StepOp::Load:
        window->Show();
        FormWindows::Settle();
        break;
      case StepOp::Resize:
        window->ResizeTo(RoundToInt32(*step.width), RoundToInt32(*step.height));
        break;
      case StepOp::Drag:
        Drag(*window, *step.width, *step.height);
        break;
      case StepOp::Minimize:
        ShowWindow(form, SW_MINIMIZE);
        FormWindows::Settle();
        break;
      case StepOp::Restore:
        ShowWindow(form, SW_RESTORE);
        FormWindows::Settle();
        break;
      default:
        return kSucceeded;
    }
    Json error;
    if (reported < window->errors().size()) error = window->errors()[reported];
    reported = window->errors().size();
    Json line{{"step", number}, {"op", StepOpName(step.op)}, {"error", error}};
    line["form"] = FormJson(*window);
    line["members"] = MembersJson(*window);
    out << JsonText(line) << '\n';
  }
  return kSucceeded;
}

}  // namespace fitwell::cli::win32
