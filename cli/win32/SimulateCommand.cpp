/*
 * Plays a scenario's steps on one set of real windows and writes a line of JSON after each. Every
 * step first passes the checks for what a real window can take, then acts on the windows through
 * one switch, and at last the state of the form and its members is read back. Events reach the
 * line through a shared Played record, which one HostProgram per control writes to. A step that
 * fails with an Error still gets its line and the run goes on, whereas a refused step ends it.
 */
#include <cli/win32/SimulateCommand.h>

#include <cli/ExitStatus.h>
#include <cli/formfile/JsonNumbers.h>
#include <cli/stage/AutomationCalls.h>
#include <cli/stage/SavedBag.h>
#include <cli/win32/FormWindows.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <windows.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::cli::win32 {

namespace {

using Json = nlohmann::ordered_json;

// The form is skipped because it has its own entry in the line. The index appears just for members
// that have one.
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

// Relies on the form being the first member; the result of AsForm is used unchecked.
Json FormJson(const FormWindows& window) {
  const Form& form = *window.Members().front()->AsForm();
  return Json{{"width", LengthJson(form.ReadLength(MemberProperty::Width))},
              {"height", LengthJson(form.ReadLength(MemberProperty::Height))},
              {"windowState", form.ReadWindowState()}};
}

// What the host program plays: the events the controls raised during the step, and its answer
// to BeforeResize.
struct Played {
  // Emptied before each step, whereas the answer below stays in force until another HostCancels
  // step replaces it.
  Json events = Json::array();
  std::optional<Boolean> host_cancels;
};

// Holds a reference to the shared record, so that record must outlive it.
class HostProgram : public FitwellEvents {
 public:
  HostProgram(Played& played, std::string name) : played_(played), name_(std::move(name)) {}
  void BeforeResize(Boolean& cancel) override {
    Note("BeforeResize");
    // Until the scenario has set an answer, cancel keeps the value the control passed in.
    if (played_.host_cancels) cancel = *played_.host_cancels;
  }
  void Resized() override { Note("Resized"); }

 private:
  void Note(const char* event) { played_.events.push_back({{"control", name_}, {"event", event}}); }
  Played& played_;
  std::string name_;
};

// The outer size a drag of the border to asked ends at, in pixels held within the answer of the
// form's window to the tracking-size query.
void Drag(const FormWindows& window, float width, float height) {
  const Screen& screen = window.screen();
  const HWND form = reinterpret_cast<HWND>(window.form());
  MINMAXINFO info{};
  // The screen's size in pixels is the starting upper limit, which the form's window may change:
  // 28800 twips at 15 twips a pixel give 1920.
  info.ptMaxTrackSize = {
      RoundToInt32(screen.Width() / static_cast<double>(screen.TwipsPerPixelX())),
      RoundToInt32(screen.Height() / static_cast<double>(screen.TwipsPerPixelY()))};
  SendMessageW(form, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const auto held = [](float length, float per_pixel, LONG least, LONG most) {
    const LONG pixels = RoundToInt32(length / static_cast<double>(per_pixel));
    // The lower limit is applied last and so wins if the two cross. A drag to 6000 twips at 15 a
    // pixel asks for 400 pixels; with a least size of 450 it ends at 450.
    return std::max(least, std::min(pixels, most));
  };
  SetWindowPos(form, nullptr, 0, 0,
               held(width, screen.TwipsPerPixelX(), info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
               held(height, screen.TwipsPerPixelY(), info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  FormWindows::Settle();
}

// The ops list the developer's design-time steps last.
bool IsDesignTime(StepOp op) {
  // This rests on the order of the enumeration: an op added after PageSelect counts as design time
  // and is refused.
  return op >= StepOp::PageSelect;
}

}  // namespace

int SimulateOnWindows(const ScenarioFile& scenario, std::ostream& out) {
  if (!scenario.user_mode) {
    std::cerr << "fitwell-win32: simulate plays a form that runs (\"userMode\": true)\n";
    return kBadInput;
  }
  // The order of these locals matters. They are destroyed in reverse, so the windows go first,
  // while the host programs and the record their events are written to still exist.
  Played played;
  std::vector<std::unique_ptr<HostProgram>> programs;
  const FormWindows::EventsFor events_for = [&](const std::string& control) {
    // The vector owns the program and the windows get a plain pointer. Each program is allocated
    // on its own, so the pointer stays good when the vector grows.
    return programs.emplace_back(std::make_unique<HostProgram>(played, control)).get();
  };
  std::unique_ptr<FormWindows> window;
  // A form whose window has ended shows what it showed as it closed.
  std::optional<std::pair<Json, Json>> closed;
  bool shown = false;
  // How many of the windows' errors earlier steps have already accounted for.
  std::size_t reported = 0;
  std::size_t number = 0;
  for (const Step& step : scenario.steps) {
    // Counted before any check, so steps are numbered from 1 and a refusal names the right one.
    ++number;
    const auto refuse = [&](const std::string& why) {
      std::cerr << "fitwell-win32: step " << number << " (" << StepOpName(step.op)
                << ") cannot be played on real windows: " << why << '\n';
      return kBadInput;
    };
    if (IsDesignTime(step.op)) {
      return refuse(
          "the Controls page, the definition dialog and the About box are there only "
          "at design time");
    }
    if (step.op == StepOp::EditMember && !step.drop.empty()) {
      return refuse("a window always has a left, a top, a width and a height");
    }
    if (step.op == StepOp::Open && window) {
      return refuse("the form is open already, and its windows are made once");
    }
    if (step.op != StepOp::Open && !window) return refuse("the form is not open yet");
    if (step.op == StepOp::Load && shown) {
      return refuse("a form's window raises Load once, at its first showing");
    }
    if (step.op == StepOp::Load) shown = true;
    // Events belong to the step that raised them, so the list starts empty each time.
    played.events = Json::array();
    Json value;
    Json bag;
    std::optional<std::string> failure;
    try {
      // Null only for Open, which the checks above let through just when there is no window yet.
      const HWND form = window ? reinterpret_cast<HWND>(window->form()) : nullptr;
      switch (step.op) {
        case StepOp::Open:
          // If the constructor throws, window stays null and the check after the switch ends the
          // run with the reason.
          window = std::make_unique<FormWindows>(scenario.form_file, events_for);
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
        case StepOp::Restore:
        case StepOp::Maximize:
          ShowWindow(form, step.op == StepOp::Minimize   ? SW_MINIMIZE
                           : step.op == StepOp::Maximize ? SW_MAXIMIZE
                                                         : SW_RESTORE);
          FormWindows::Settle();
          break;
        case StepOp::Unload:
          // Read before Close, as the windows can't be asked afterwards. From here on each line
          // repeats this state.
          closed = std::pair{FormJson(*window), MembersJson(*window)};
          window->Close();
          break;
        case StepOp::Terminate:
          for (const auto& [name, control] : window->Controls()) {
            // Each control has its own try, so one that fails does not keep the others from being
            // terminated. The first failure is the one kept.
            try {
              control->Terminate();
            } catch (const Error& error) {
              if (!failure) failure = error.what();
            }
          }
          break;
        case StepOp::Save: {
          memory::InMemoryPropertyBag saved;
          Fitwell& control = window->Control(step.control);
          // Caught here rather than by the outer handler, so that the bag is still printed with
          // whatever was written before the failure.
          try {
            control.WriteProperties(saved);
          } catch (const Error& error) {
            failure = error.what();
          }
          bag = SavedBagJson(saved);
          break;
        }
        case StepOp::Reopen: {
          memory::InMemoryPropertyBag saved;
          // If this throws, bag stays null and the line carries the error without a bag.
          window->Reopen(step.control, saved);
          bag = SavedBagJson(saved);
          break;
        }
        case StepOp::Set:
          SetControlProperty(window->Automation(step.control), *step.property, *step.value);
          break;
        case StepOp::Get:
          value = GetControlProperty(window->Automation(step.control), *step.property);
          break;
        case StepOp::SetRule:
          SetRuleProperty(window->Automation(step.control), *step.rule, *step.property,
                          *step.value);
          break;
        case StepOp::HostCancels:
          played.host_cancels = BagValueToBoolean(*step.value);
          break;
        case StepOp::EditMember:
          window->EditMember(*step.name, step.index, step.set);
          break;
        case StepOp::AddMember:
          window->AddMember(*step.member, step.at);
          break;
        case StepOp::RemoveMember:
          window->RemoveMember(*step.name, step.index);
          break;
        case StepOp::SyncRules:
          window->Control(step.control).SyncRules(ToBoolean(*step.remove_missing));
          break;
        default:
          break;
      }
    } catch (const Error& error) {
      // A failure noted inside the switch came earlier and is kept.
      if (!failure) failure = error.what();
    }
    if (!window) return refuse(failure.value_or("the form's windows cannot be made"));
    // The platform's failures came first; one the step raised follows them.
    Json error;
    // A line has room for one error, the first new one. With 2 accounted for and 4 now in the
    // list, the third is printed and the count moves to 4, so the fourth does not turn up in a
    // later step's line.
    if (reported < window->errors().size()) {
      error = window->errors()[reported];
    } else if (failure) {
      error = *failure;
    }
    reported = window->errors().size();
    Json line{
        {"step", number}, {"op", StepOpName(step.op)}, {"error", error}, {"events", played.events}};
    line["form"] = closed ? closed->first : FormJson(*window);
    line["members"] = closed ? closed->second : MembersJson(*window);
    if (step.op == StepOp::Get) line["value"] = value;
    // Null means that the step saved nothing, and the key is then left out, unlike error, which is
    // present even when null.
    if (!bag.is_null()) line["bag"] = bag;
    out << JsonText(line) << '\n';
  }
  return kSucceeded;
}

}  // namespace fitwell::cli::win32
