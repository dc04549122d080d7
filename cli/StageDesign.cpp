// The design-time steps of a stage: the property sheet and the developer at the Controls page, the
// definition dialog and the About box.

#include <cli/Stage.h>
#include <cli/StageDesignPlatform.h>
#include <fitwell/design/widgets/TextBox.h>
#include <fitwell/host/Failure.h>

namespace fitwell::cli {

namespace {

// Only the two in-memory member classes yield a name. Any other member gives nullopt, which equals
// no string, so the name search in page.select passes over it.
std::optional<std::string> MemberName(const Member& member) {
  if (const auto* control = dynamic_cast<const memory::InMemoryControl*>(&member)) {
    return control->name();
  }
  if (const auto* form = dynamic_cast<const memory::InMemoryForm*>(&member)) return form->name();
  return std::nullopt;
}

// The developer works with one control: it gets the focus, unless the step fails and so changes
// nothing.
template <class Action>
void UseControl(widgets::Window& window, const std::string& name, Action&& action) {
  // Focus moves before the action runs, so whatever the action sets off finds this control
  // focused. The old name has to be copied first, because the next line overwrites it.
  const std::string focus = window.focus;
  window.focus = name;
  try {
    action();
  } catch (const Error&) {
    window.focus = focus;
    throw;
  }
}

}  // namespace

// Null covers both cases, no page yet and a dialog whose window is closed, so callers test one
// pointer.
design::FrmDefineResize* Stage::OpenDialog() const {
  design::FrmDefineResize* dialog = page_ ? page_->OpenDialog() : nullptr;
  return dialog != nullptr && dialog->window.open ? dialog : nullptr;
}

// Takes the first instance, in member order, whose About window is open. An instance without an
// About box is passed over.
about::FrmAbout* Stage::OpenAbout() const {
  for (const auto& instance : instances_) {
    if (instance->about && instance->about->window.open) return instance->about.get();
  }
  return nullptr;
}

// Sorts the step by its prefix: dialog steps go to PlayDialogOp, about steps act on the open box,
// and the rest drive the Controls page. The modal test comes first. Steps such as dialog.ok and
// about.logo pass it, because they work on the open windows themselves; the plain about step,
// which would open another window, does not.
void Stage::PlayDesignOp(const Step& step) {
  const std::string& op = step.op;
  const bool page_op = op.starts_with("page.");
  if ((page_op || op == "about") && modal_window_ != nullptr) {
    Raise("the " + modal_window_->name + " window is open: " + op + " cannot be done now");
  }
  if (op.starts_with("dialog.")) {
    design::FrmDefineResize* dialog = OpenDialog();
    if (dialog == nullptr) Raise("the definition dialog is not open");
    PlayDialogOp(step, *dialog);
    return;
  }
  if (op.starts_with("about.")) {
    about::FrmAbout* box = OpenAbout();
    if (box == nullptr) Raise("the About box is not open");
    if (op == "about.logo") {
      // Set on every about.logo step before the click, so the click meets the outcome this step
      // asks for; a step without open_fails resets it to false.
      desktop_.set_fails(step.open_fails.value_or(false));
      box->window.focus = box->Image1.name;
      box->Image1.Click();
    } else if (op == "about.upgrade") {
      box->window.focus = box->cmdUpgrade.name;
      box->cmdUpgrade.Click();
    } else {
      // Every other about. step ends here and clicks the close button.
      box->window.focus = box->cmdClose.name;
      box->cmdClose.Click();
    }
    return;
  }
  if (op == "about") {
    Instance& instance = InstanceFor(step);
    // The site, the emptied desktop and the upgrade component are put in place before ShowAbout,
    // so the box never opens against what an earlier step left behind. Without upgrade_result the
    // component is made with false.
    instance.about->site() = web_site_;
    desktop_.Clear();
    next_upgrade_component_ =
        std::make_shared<about::RecordingUpdexa>(step.upgrade_result.value_or(false));
    instance.control->ShowAbout();
    return;
  }

  if (op == "page.select") {
    std::vector<Fitwell*> selected;
    for (const std::string& name : step.controls) {
      const auto member = std::find_if(members_->begin(), members_->end(),
                                       [&](const auto& m) { return MemberName(*m) == name; });
      if (member == members_->end()) Raise("no member named " + name + " is on the form");
      // A member that is no Fitwell, or is a form, still takes a place in the selection, as null.
      // Selecting a Fitwell member and a label gives two entries, the second null, so the page
      // gets one entry for each name in the step.
      if (!(*member)->IsFitwell() || (*member)->AsForm() != nullptr) {
        selected.push_back(nullptr);
        continue;
      }
      Fitwell* control = InstanceOf(name);
      // This failure, like the one for an unknown name, comes before SelectionChanged, so a step
      // with one bad name leaves the page's selection as it was.
      if (control == nullptr) Raise("the Fitwell member " + name + " has no instance yet");
      selected.push_back(control);
    }
    if (!page_) page_ = std::make_unique<design::Controls>(*modal_, *messages_);
    page_->SelectionChanged(selected);
    return;
  }
  // The page is made by the first page step, whichever that is, and kept for later ones.
  // OpenDialog finds the definition dialog through it, so replacing the page would lose an open
  // dialog.
  if (!page_) page_ = std::make_unique<design::Controls>(*modal_, *messages_);
  design::Controls& page = *page_;
  if (op == "page.selectLine") {
    page.lstControls.Select(step.line);
  } else if (op == "page.check") {
    // The step must carry both a line and a value here, whereas selectLine hands its line on as an
    // optional that may be empty.
    page.lstControls.DeveloperCheck(*step.line, BagValueToBoolean(*step.value) != kFalse);
  } else if (op == "page.checkAll" || op == "page.uncheckAll") {
    // The answer is queued before the click, so it is ready if the click asks. Anything but "OK"
    // counts as Cancel.
    messages_->AnswerNext(*step.answer == "OK" ? widgets::MessageAnswer::OK
                                               : widgets::MessageAnswer::Cancel);
    (op == "page.checkAll" ? page.cmdCheckAll : page.cmdUncheckAll).Click();
  } else if (op == "page.doubleClick") {
    page.lstControls.DoubleClick();
  } else if (op == "page.apply") {
    if (page.Changed()) page.ApplyChanges();
  } else if (op == "page.paint") {
    page.Paint();
  }
}

// Each branch finds its target and refuses an unknown one before UseControl, so a refused step
// never moves the focus. The step must carry the fields its op reads, such as list and key for
// dialog.pick.
void Stage::PlayDialogOp(const Step& step, design::FrmDefineResize& dialog) {
  const std::string& op = step.op;
  widgets::Window& window = dialog.window;
  const auto box = [&]() -> widgets::TextBox& {
    widgets::TextBox* found = dialog.FindBox(*step.box);
    if (found == nullptr) Raise("the dialog has no box named " + *step.box);
    return *found;
  };
  if (op == "dialog.pick") {
    widgets::ImageCombo* list = dialog.FindList(*step.list);
    if (list == nullptr) Raise("the dialog has no list named " + *step.list);
    UseControl(window, list->name, [&] { list->Pick(*step.key); });
  } else if (op == "dialog.tick") {
    widgets::CheckBox* check = dialog.FindCheck(*step.box);
    if (check == nullptr) Raise("the dialog has no check box named " + *step.box);
    if (!check->enabled || !check->visible)
      Raise("the check box " + check->name + " cannot be used now");
    UseControl(window, check->name,
               [&] { check->SetValue(BagValueToBoolean(*step.value) != kFalse); });
  } else if (op == "dialog.type") {
    widgets::TextBox& target = box();
    if (!target.enabled) Raise("the box " + target.name + " cannot be used now");
    UseControl(window, target.name, [&] {
      // One Type call for each character, with its virtual key: the text "12" arrives as '1' and
      // then '2'. dialog.setText hands over the whole text at once through Paste instead.
      for (char c : *step.text) target.Type(c, widgets::VirtualKeyOf(c));
    });
  } else if (op == "dialog.key") {
    widgets::TextBox& target = box();
    UseControl(window, target.name, [&] { target.KeyDown(*step.key_code); });
  } else if (op == "dialog.setText") {
    widgets::TextBox& target = box();
    UseControl(window, target.name, [&] { target.Paste(*step.text); });
  } else if (op == "dialog.reset") {
    UseControl(window, dialog.cmdReset.name, [&] { dialog.cmdReset.Click(); });
  } else if (op == "dialog.ok") {
    UseControl(window, dialog.cmdOK.name, [&] { dialog.cmdOK.Click(); });
  } else if (op == "dialog.cancel") {
    UseControl(window, dialog.cmdCancel.name, [&] { dialog.cmdCancel.Click(); });
  } else if (op == "dialog.close") {
    // Closing acts on the window and not on one of its controls, so the focus is left alone.
    window.CloseCommand();
  }
}

}  // namespace fitwell::cli
