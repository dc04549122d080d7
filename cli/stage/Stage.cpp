/*
 * Plays scenario steps against a form and its Fitwell instances on the in-memory platform, and
 * gathers what each step brought about in an Outcome. The constructor builds the screen, host form
 * and members; an Open step then creates the instances. Each step passes through PlayInto, where
 * Begin points current_ and the host programs at its Outcome, to PlayOp, which acts on the form or
 * an instance or hands design-time steps to PlayDesignOp. Under PlayAll, RunModal plays the
 * following steps from inside the one that showed a window, so current_ can change before PlayOp
 * returns.
 */
#include <cli/stage/Stage.h>

#include <cli/formfile/EntriesPropertyBag.h>
#include <cli/formfile/JsonNumbers.h>
#include <cli/stage/AutomationCalls.h>
#include <cli/stage/SavedBag.h>
#include <cli/stage/StageDesignPlatform.h>
#include <fitwell/control/FitwellInternals.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/sizelimit/Globals.h>

#include <algorithm>
#include <limits>

namespace fitwell::cli {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// The host program's handlers of one instance's events: they note each event and answer
// BeforeResize as the scenario says.
class Stage::HostProgram : public FitwellEvents {
 public:
  HostProgram(Stage& stage, std::string name) : stage_(stage), name_(std::move(name)) {}
  void BeforeResize(Boolean& cancel) override {
    Note("BeforeResize");
    // Until a HostCancels step has given an answer, cancel keeps the value the control passed in.
    if (stage_.host_cancels_) cancel = *stage_.host_cancels_;
  }
  void Resized() override { Note("Resized"); }
  void set_outcome(Outcome* outcome) { outcome_ = outcome; }

 private:
  void Note(const char* event) {
    // Between steps outcome_ is null and events are dropped, since the Outcome last written to may
    // be gone.
    if (outcome_ != nullptr) outcome_->events.push_back({{"control", name_}, {"event", event}});
  }
  Stage& stage_;
  std::string name_;
  Outcome* outcome_ = nullptr;
};

// The screen's scale and host_form_ have to be set before the members are made: MakeMember places
// controls by that scale and returns host_form_ itself for the host form's entry.
Stage::Stage(const FormFile& file, bool user_mode)
    : user_mode_(user_mode),
      whole_pixels_(file.screen.whole_pixels),
      windows_(std::make_shared<memory::InMemoryWindowSystem>()),
      screen_(std::make_shared<memory::InMemoryScreen>()),
      members_(std::make_shared<memory::InMemoryContainer::Members>()),
      modal_(std::make_unique<SimulatedModal>(*this)),
      messages_(std::make_unique<SimulatedMessageBox>(*this)) {
  screen_->width = file.screen.width;
  screen_->height = file.screen.height;
  screen_->twips_per_pixel_x = file.screen.twips_per_pixel_x;
  screen_->twips_per_pixel_y = file.screen.twips_per_pixel_y;
  host_form_ = std::make_shared<memory::InMemoryForm>(file.form.name, file.form.width,
                                                      file.form.height, windows_->NewWindow());
  // On a screen of whole pixels the size from the file goes to pixels and back, so the form starts
  // at a size such a screen can show.
  if (whole_pixels_) {
    const auto pixels = [](float twips, float per_pixel) {
      return PixelsToTwips(TwipsToPixels(RoundToInt32(twips), per_pixel), per_pixel);
    };
    host_form_->SetOuterSize(pixels(file.form.width, screen_->twips_per_pixel_x),
                             pixels(file.form.height, screen_->twips_per_pixel_y));
  }
  host_form_->set_window_state(file.form.window_state);
  if (file.form.caption) host_form_->set_caption(*file.form.caption);
  for (const MemberSpec& described : file.members) members_->push_back(MakeMember(described));
}

Stage::~Stage() {
  // The window table outlives the stage on this thread; a later stage starts afresh.
  Globals::DropWindowTable();
}

// Builds one member from its description. For a Fitwell member it also notes where the stored bag
// lies, as a pointer into described, so described must outlive that entry or the caller must point
// the entry elsewhere, as AddMember does.
std::shared_ptr<Member> Stage::MakeMember(const MemberSpec& described) {
  switch (described.kind) {
    case MemberSpec::Kind::HostForm:
      return host_form_;
    case MemberSpec::Kind::OtherForm:
      // Every form has a window of its own, as the host form has.
      return std::make_shared<memory::InMemoryForm>(described.name, described.width,
                                                    described.height, windows_->NewWindow());
    case MemberSpec::Kind::Fitwell:
    case MemberSpec::Kind::Control: {
      auto control = std::make_shared<memory::InMemoryControl>(
          described.type, described.name, described.index,
          memory::Geometry{described.left, described.top, described.width, described.height});
      if (described.caption) control->set_caption(*described.caption);
      if (whole_pixels_) {
        control->PlaceOnPixels(screen_->twips_per_pixel_x, screen_->twips_per_pixel_y);
      }
      if (described.kind == MemberSpec::Kind::Fitwell) {
        // The entry is made even when there is no bag: its null makes Create call InitProperties
        // instead of ReadProperties.
        stored_bags_[control.get()] = described.properties ? &*described.properties : nullptr;
      }
      return control;
    }
  }
  return nullptr;
}

// Names are compared with the ones the instances took when Open made them, so an EditMember step
// that renames a member does not change what is found here. Of several instances with one name the
// first is returned.
Fitwell* Stage::InstanceOf(const std::string& member_name) const {
  for (const auto& instance : instances_) {
    if (instance->name == member_name) return instance->control.get();
  }
  return nullptr;
}

std::vector<std::pair<std::string, Fitwell*>> Stage::Instances() const {
  std::vector<std::pair<std::string, Fitwell*>> all;
  for (const auto& instance : instances_) all.emplace_back(instance->name, instance->control.get());
  return all;
}

// The Outcome is a local here, so the host programs and current_ let go of it before it is
// returned. Since steps_ stays null, RunModal closes a window shown during the step at once.
Stage::Outcome Stage::Play(const Step& step) {
  Outcome outcome;
  PlayInto(step, outcome);
  for (const auto& instance : instances_) instance->program->set_outcome(nullptr);
  current_ = nullptr;
  return outcome;
}

// The property-changed counts start again from zero with each step, so what is read after a step
// covers that step alone.
void Stage::Begin(Outcome& outcome) {
  current_ = &outcome;
  for (const auto& instance : instances_) {
    instance->container->reset_property_changed_count();
    instance->program->set_outcome(&outcome);
  }
}

// Only Error is turned into the step's error; other exceptions pass through to the caller. An
// error already noted by Deliver is kept, as it came first.
void Stage::PlayInto(const Step& step, Outcome& outcome) {
  Begin(outcome);
  try {
    PlayOp(step, outcome);
  } catch (const Error& error) {
    // After a modal showing the platform writes to the step that closed the window.
    if (!current_->error) current_->error = error.what();
  }
}

// One turn of the loop can use up several steps, because RunModal advances next_step_ too. Say
// step 2 shows a window, step 3 types and step 4 closes it: RunModal reports 2 and 3, leaves 4
// unreported, and step 2's handler finishes with current_ on 4. The loop then reports 4 and goes
// on with 5. If the steps run out while the window is open, the last one has been reported already
// and current_reported_ prevents a second report.
void Stage::PlayAll(const std::vector<Step>& steps, const Report& report) {
  steps_ = &steps;
  report_ = &report;
  next_step_ = 0;
  while (next_step_ < steps.size()) {
    PlayNext();
    if (!current_reported_) ReportCurrent();
  }
  for (const auto& instance : instances_) instance->program->set_outcome(nullptr);
  current_ = nullptr;
  steps_ = nullptr;
  report_ = nullptr;
  outcomes_.clear();
}

void Stage::PlayNext() {
  // The position moves on before the step is played, so a modal showing inside it starts with the
  // step after it.
  const std::size_t index = next_step_++;
  // A deque keeps references to its elements valid when it grows at the end. The step that opened
  // a window still holds its Outcome while nested steps append theirs, so a vector would not do.
  Outcome& outcome = outcomes_.emplace_back();
  current_step_ = &(*steps_)[index];
  current_number_ = index + 1;
  current_reported_ = false;
  PlayInto(*current_step_, outcome);
}

void Stage::ReportCurrent() {
  (*report_)(current_number_, *current_step_, *current_);
  current_reported_ = true;
}

// Blocks the step that showed the window, as a modal showing does, and plays the later steps in
// the meantime. Without a list of steps to draw on, or with another window already shown modally,
// the window is closed at once so that the caller can return.
void Stage::RunModal(widgets::Window& window) {
  if (steps_ == nullptr || modal_window_ != nullptr) {
    window.CloseCommand();
    return;
  }
  modal_window_ = &window;
  // The step that opened the window counts as over here. Its report must go out before PlayNext
  // moves current_ to the next step.
  ReportCurrent();
  while (window.open && next_step_ < steps_->size()) {
    PlayNext();
    // A step that closed the window is left unreported, because the code waiting behind the modal
    // showing has yet to run and still writes to its outcome. PlayAll reports it afterwards.
    if (window.open) ReportCurrent();
  }
  // Steps that end with the window open leave it by its close command.
  if (window.open) window.CloseCommand();
  modal_window_ = nullptr;
}

// Holds back an Error from one call into a control, so the calls after it in the same step still
// run. It writes to the outcome it is given, which during a modal showing may differ from
// current_.
template <class Call>
void Stage::Deliver(Outcome& outcome, Call&& call) {
  try {
    call();
  } catch (const Error& error) {
    if (!outcome.error) outcome.error = error.what();
  }
}

// Sites and starts one instance. The container, host program and About box come first because the
// control is created with, or connected to, them. A failure in CreateObject is not held back by
// Deliver and ends the step, while a failure while loading still lets Resize run.
void Stage::Create(Instance& instance, const BagEntries* bag, Outcome& outcome) {
  instance.container = std::make_unique<memory::InMemoryContainer>(members_, screen_, windows_);
  instance.container->set_user_mode(user_mode_);
  instance.container->set_own_member(instance.member);
  instance.program = std::make_unique<HostProgram>(*this, instance.name);
  // Begin has already run for this step and did not know this program, so it gets the outcome
  // here.
  instance.program->set_outcome(&outcome);
  // The container creates the control by its ProgID, as a form's file names it.
  instance.about = std::make_unique<about::FrmAbout>(*modal_, *messages_, desktop_, web_site_,
                                                     [this] { return next_upgrade_component_; });
  auto created =
      dispatch::CreateObject(dispatch::kFitwellProgId, *instance.container, instance.about.get());
  instance.control = std::move(created.control);
  instance.automation = std::move(created.dispatch);
  // Connected before the properties are read, so events raised while loading or in the first
  // Resize are noted as well.
  instance.control->Connect(*instance.program);
  if (bag != nullptr) {
    const EntriesPropertyBag stored(*bag);
    Deliver(outcome, [&] { instance.control->ReadProperties(stored); });
  } else {
    Deliver(outcome, [&] { instance.control->InitProperties(); });
  }
  Deliver(outcome, [&] { instance.control->Resize(); });
}

// Builds the instances from the bags in stored_bags_, which Save and Reopen steps leave untouched:
// opening again starts from the file's properties, not from saved ones. An instance joins
// instances_ only once Create has finished, so one whose creation raises is not kept.
void Stage::Open(Outcome& outcome) {
  // A second open replaces every instance, without Terminate.
  instances_.clear();
  for (const auto& member : *members_) {
    if (!member->IsFitwell() || member->AsForm() != nullptr) continue;
    auto control = std::dynamic_pointer_cast<memory::InMemoryControl>(member);
    auto instance = std::make_unique<Instance>();
    instance->name = control->name().value_or("");
    instance->member = control;
    Create(*instance, stored_bags_[member.get()], outcome);
    instances_.push_back(std::move(instance));
  }
}

// Finds the instance a step works on: the one it names, or else that of the first Fitwell member
// on the form. If that first member has no instance the step fails; later members are not tried.
Stage::Instance& Stage::InstanceFor(const Step& step) {
  if (step.control) {
    for (const auto& instance : instances_) {
      if (instance->name == *step.control) return *instance;
    }
    Raise("the Fitwell member " + *step.control + " has no instance yet: open the form first");
  }
  for (const auto& member : *members_) {
    if (!member->IsFitwell()) continue;
    const auto* control = dynamic_cast<const memory::InMemoryControl*>(member.get());
    const std::string name = control != nullptr ? control->name().value_or("") : "";
    for (const auto& instance : instances_) {
      if (instance->name == name) return *instance;
    }
    Raise("the Fitwell member " + name + " has no instance yet: open the form first");
  }
  Raise("the form has no Fitwell member");
}

// Name and index must both match. A step without an index does not find a control that has one, so
// an element of a control array needs its index even when it is the only one of its name. Forms
// are passed over.
std::shared_ptr<Member> Stage::FindMember(const std::string& name,
                                          std::optional<std::int32_t> index) {
  for (const auto& member : *members_) {
    const auto* control = dynamic_cast<const memory::InMemoryControl*>(member.get());
    if (control != nullptr && control->name() == name && control->index() == index) return member;
  }
  Raise("no member named " + name + (index ? " with index " + std::to_string(*index) : "") +
        " is on the form");
}

void Stage::RaiseFormEvent(void (Fitwell::*event)(), Outcome& outcome) {
  // Instances created during the event (none today) would not receive it.
  std::vector<Fitwell*> holders;
  // The receivers are settled before the first call, so an instance that takes or lets go of the
  // form during the event does not change who gets it. The plain pointers rely on no instance
  // being destroyed meanwhile; PlayOp refuses Open and Reopen under a modal window.
  for (const auto& instance : instances_) {
    if (FitwellInternals::HostForm(*instance->control) == host_form_.get())
      holders.push_back(instance->control.get());
  }
  for (Fitwell* holder : holders) Deliver(outcome, [&] { (holder->*event)(); });
}

// When WriteProperties fails partway, the entries written up to then stay in the bag and are
// returned.
Json Stage::SaveBag(Instance& instance, memory::InMemoryPropertyBag& bag, Outcome& outcome) {
  Deliver(outcome, [&] { instance.control->WriteProperties(bag); });
  return SavedBagJson(bag);
}

// Converts the wanted size to pixels, lets the window system bound it, and converts back. At 15
// twips per pixel a width of 3010 is 200.67 pixels, asked for as 201; if no limit applies the
// result is 3015 twips.
std::pair<float, float> Stage::DraggedSize(float width, float height) const {
  const float per_x = screen_->twips_per_pixel_x;
  const float per_y = screen_->twips_per_pixel_y;
  const POINT asked{RoundToInt32(width / static_cast<double>(per_x)),
                    RoundToInt32(height / static_cast<double>(per_y))};
  const POINT most{RoundToInt32(screen_->width / static_cast<double>(per_x)),
                   RoundToInt32(screen_->height / static_cast<double>(per_y))};
  const POINT size = windows_->TrackSize(host_form_->hwnd(), asked, most);
  return {static_cast<float>(size.x * static_cast<double>(per_x)),
          static_cast<float>(size.y * static_cast<double>(per_y))};
}

std::pair<float, float> Stage::HeldSize(float width, float height) const {
  const float per_x = screen_->twips_per_pixel_x;
  const float per_y = screen_->twips_per_pixel_y;
  const POINT asked{RoundToInt32(width / static_cast<double>(per_x)),
                    RoundToInt32(height / static_cast<double>(per_y))};
  // The largest integer stands for no upper bound, so the screen does not limit a size set by a
  // program and only the limits of the form's window remain.
  constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max();
  const POINT size = windows_->TrackSize(host_form_->hwnd(), asked, {kUnbounded, kUnbounded});
  return {PixelsToTwips(size.x, per_x), PixelsToTwips(size.y, per_y)};
}

// Asks the window system for the form's present size and returns a value only if the answer
// differs. A missing width or height counts as 0.
std::optional<std::pair<float, float>> Stage::FirstShowSize() const {
  if (host_form_->window_state() != kWindowStateNormal) return std::nullopt;
  const float width = host_form_->geometry().width.value_or(0);
  const float height = host_form_->geometry().height.value_or(0);
  const double per_x = screen_->twips_per_pixel_x;
  const double per_y = screen_->twips_per_pixel_y;
  const POINT own{RoundToInt32(width / per_x), RoundToInt32(height / per_y)};
  constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max();
  const POINT held = windows_->TrackSize(host_form_->hwnd(), own, POINT{kUnbounded, kUnbounded});
  if (held.x == own.x && held.y == own.y) return std::nullopt;
  // An axis within its limits keeps its exact twips instead of the rounded ones. At 15 twips per
  // pixel a width of 1000 is asked for as 67 pixels; if only the height is out of limits, the
  // width stays 1000 and does not become 1005.
  return std::pair{held.x == own.x ? width : static_cast<float>(held.x * per_x),
                   held.y == own.y ? height : static_cast<float>(held.y * per_y)};
}

void Stage::PlayOp(const Step& step, Outcome& outcome) {
  // Both steps destroy instances, and the code that showed the window is still waiting further up
  // the call stack, where it may be running in one of them.
  if ((step.op == StepOp::Open || step.op == StepOp::Reopen) && modal_window_ != nullptr) {
    Raise("the " + modal_window_->name + " window is open: " + std::string(StepOpName(step.op)) +
          " cannot be done now");
  }
  switch (step.op) {
    case StepOp::Open:
      Open(outcome);
      break;
    case StepOp::Load:
      RaiseFormEvent(&Fitwell::FormLoad, outcome);
      break;
    case StepOp::Resize:
      // Off whole pixels the size is taken exactly as the step gives it, without asking the window
      // system for limits.
      if (whole_pixels_) {
        const auto [width, height] = HeldSize(*step.width, *step.height);
        host_form_->SetOuterSize(width, height);
      } else {
        host_form_->SetOuterSize(*step.width, *step.height);
      }
      RaiseFormEvent(&Fitwell::FormResize, outcome);
      break;
    case StepOp::Drag: {
      const auto [width, height] = DraggedSize(*step.width, *step.height);
      host_form_->SetOuterSize(width, height);
      RaiseFormEvent(&Fitwell::FormResize, outcome);
      break;
    }
    case StepOp::Minimize:
      // The state changes before the event is raised, so the instances handling FormResize already
      // find the form minimized. Restore and Maximize keep the same order.
      host_form_->set_window_state(kWindowStateMinimized);
      RaiseFormEvent(&Fitwell::FormResize, outcome);
      break;
    case StepOp::Restore:
      host_form_->set_window_state(kWindowStateNormal);
      RaiseFormEvent(&Fitwell::FormResize, outcome);
      break;
    case StepOp::Maximize:
      host_form_->SetOuterSize(screen_->width, screen_->height);
      host_form_->set_window_state(kWindowStateMaximized);
      RaiseFormEvent(&Fitwell::FormResize, outcome);
      break;
    case StepOp::Unload:
      RaiseFormEvent(&Fitwell::FormUnload, outcome);
      break;
    case StepOp::Terminate:
      // The instances stay in the list after Terminate, and a failure in one does not keep the
      // others from being terminated.
      for (const auto& instance : instances_) {
        Deliver(outcome, [&] { instance->control->Terminate(); });
      }
      break;
    case StepOp::Save: {
      memory::InMemoryPropertyBag bag;
      outcome.bag = SaveBag(InstanceFor(step), bag, outcome);
      break;
    }
    // Saves, ends and recreates one instance in its place in the list. If the save failed partway,
    // the new control loads the entries that were written.
    case StepOp::Reopen: {
      Instance& instance = InstanceFor(step);
      memory::InMemoryPropertyBag bag;
      outcome.bag = SaveBag(instance, bag, outcome);
      Deliver(outcome, [&] { instance.control->Terminate(); });
      const BagEntries saved = SavedBagEntries(bag);
      // Both holds on the old control are released before Create replaces the container, host
      // program and About box it was created with.
      instance.automation.reset();
      instance.control.reset();
      Create(instance, &saved, outcome);
      break;
    }
    case StepOp::Set:
      SetControlProperty(*InstanceFor(step).automation, *step.property, *step.value);
      break;
    case StepOp::Get:
      // The null is stored first, so a get that fails still has a value entry beside its error.
      outcome.value = Json();
      outcome.value = GetControlProperty(*InstanceFor(step).automation, *step.property);
      break;
    case StepOp::SetRule:
      SetRuleProperty(*InstanceFor(step).automation, *step.rule, *step.property, *step.value);
      break;
    case StepOp::HostCancels:
      // The answer holds for later steps too, until another HostCancels step replaces it.
      host_cancels_ = BagValueToBoolean(*step.value);
      break;
    case StepOp::EditMember: {
      // FindMember returns only members that are an InMemoryControl, so this cast does not give
      // null.
      auto member =
          std::dynamic_pointer_cast<memory::InMemoryControl>(FindMember(*step.name, step.index));
      const MemberEdit& edit = step.set;
      if (edit.name) member->set_name(*edit.name);
      if (edit.index) member->set_index(*edit.index);
      auto& geometry = member->geometry();
      if (edit.left) geometry.left = *edit.left;
      if (edit.top) geometry.top = *edit.top;
      if (edit.width) geometry.width = *edit.width;
      if (edit.height) geometry.height = *edit.height;
      // Drops come after the edits: a step that both sets left to 120 and drops left ends with no
      // left at all.
      for (const std::string& key : step.drop) {
        if (key == "left") geometry.left.reset();
        if (key == "top") geometry.top.reset();
        if (key == "width") geometry.width.reset();
        if (key == "height") geometry.height.reset();
      }
      break;
    }
    // Positions count from 1, and count + 1, the default, appends. With three members 1 to 4 are
    // valid: 1 inserts before the first and 4 at the end. The range is checked before the member
    // is made, so a refused step changes nothing. A Fitwell member added here gets its instance
    // from a later Open.
    case StepOp::AddMember: {
      const auto count = static_cast<std::int32_t>(members_->size());
      const std::int32_t at = step.at.value_or(count + 1);
      if (at < 1 || at > count + 1) {
        Raise("cannot add a member at position " + std::to_string(at) + ": the form has " +
              std::to_string(count) + " members");
      }
      auto member = MakeMember(*step.member);
      // The step may go before the stage does: the stage keeps its own copy of the bag.
      if (step.member->properties && stored_bags_.contains(member.get())) {
        // Elements of a deque stay where they are when more are appended, so the pointers to bags
        // added earlier remain valid.
        stored_bags_[member.get()] = &added_bags_.emplace_back(*step.member->properties);
      }
      members_->insert(members_->begin() + (at - 1), std::move(member));
      break;
    }
    // Only the list of members changes. An instance of the removed member lives on with its own
    // hold on the member until the next Open.
    case StepOp::RemoveMember: {
      const auto member = FindMember(*step.name, step.index);
      members_->erase(std::find(members_->begin(), members_->end(), member));
      break;
    }
    case StepOp::SyncRules:
      InstanceFor(step).control->SyncRules(ToBoolean(*step.remove_missing));
      break;
    case StepOp::PageSelect:
    case StepOp::PageSelectLine:
    case StepOp::PageCheck:
    case StepOp::PageCheckAll:
    case StepOp::PageUncheckAll:
    case StepOp::PageDoubleClick:
    case StepOp::PageApply:
    case StepOp::PagePaint:
    case StepOp::DialogPick:
    case StepOp::DialogTick:
    case StepOp::DialogType:
    case StepOp::DialogKey:
    case StepOp::DialogSetText:
    case StepOp::DialogReset:
    case StepOp::DialogOk:
    case StepOp::DialogCancel:
    case StepOp::DialogClose:
    case StepOp::About:
    case StepOp::AboutLogo:
    case StepOp::AboutUpgrade:
    case StepOp::AboutClose:
      PlayDesignOp(step);
      break;
  }
}

}  // namespace fitwell::cli
