// The design-time steps of a stage: the property sheet and the developer at the Controls page, the
// definition dialog and the About box.

#include <cli/stage/Stage.h>
#include <cli/stage/StageDesignPlatform.h>
#include <fitwell/design/widgets/TextBox.h>
#include <fitwell/host/Failure.h>

namespace fitwell::cli {

namespace {

// The name by which a page step picks a member, whether control or form. A member that is neither
// yields nothing, which equals no name and so is never picked.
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
  // The focus moves before the action, so code the action runs finds this control focused. After
  // an Error the former name is put back and the error travels on to PlayInto.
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

// Null in three cases: no page step has created the page yet, the page has no dialog, or its
// dialog's window is closed.
design::FrmDefineResize* Stage::OpenDialog() const {
  design::FrmDefineResize* dialog = page_ ? page_->OpenDialog() : nullptr;
  return dialog != nullptr && dialog->window.open ? dialog : nullptr;
}

// Each instance has its About box from creation on, so the box's existence says nothing; its
// window must be open.
about::FrmAbout* Stage::OpenAbout() const {
  for (const auto& instance : instances_) {
    if (instance->about && instance->about->window.open) return instance->about.get();
  }
  return nullptr;
}

// Carries out one design-time step. The local helpers look up what the step acts on and raise an
// error when it is missing, so the cases below can use the result directly. Errors are not caught
// here but end the step in PlayInto. Steps on the dialog or the About box are normally played from
// within RunModal, while the step that opened the window is still running.
void Stage::PlayDesignOp(const Step& step) {
  // The page and the About box are reached through the form, which an open window holds back.
  const auto refuse_while_modal = [&] {
    if (modal_window_ != nullptr) {
      Raise("the " + modal_window_->name + " window is open: " + std::string(StepOpName(step.op)) +
            " cannot be done now");
    }
  };
  // Checks for an open window first, then creates the page on first use. Later steps get the same
  // page, with the selection and changes it holds.
  const auto page = [&]() -> design::Controls& {
    refuse_while_modal();
    if (!page_) page_ = std::make_unique<design::Controls>(*modal_, *messages_);
    return *page_;
  };
  const auto dialog = [&]() -> design::FrmDefineResize& {
    design::FrmDefineResize* open = OpenDialog();
    if (open == nullptr) Raise("the definition dialog is not open");
    return *open;
  };
  const auto box = [&](design::FrmDefineResize& in) -> widgets::TextBox& {
    widgets::TextBox* found = in.FindBox(*step.box);
    if (found == nullptr) Raise("the dialog has no box named " + *step.box);
    return *found;
  };
  const auto about_box = [&]() -> about::FrmAbout& {
    about::FrmAbout* open = OpenAbout();
    if (open == nullptr) Raise("the About box is not open");
    return *open;
  };
  switch (step.op) {
    case StepOp::Open:
    case StepOp::Load:
    case StepOp::Resize:
    case StepOp::Drag:
    case StepOp::Minimize:
    case StepOp::Restore:
    case StepOp::Maximize:
    case StepOp::Unload:
    case StepOp::Terminate:
    case StepOp::Save:
    case StepOp::Reopen:
    case StepOp::Set:
    case StepOp::Get:
    case StepOp::SetRule:
    case StepOp::HostCancels:
    case StepOp::EditMember:
    case StepOp::AddMember:
    case StepOp::RemoveMember:
    case StepOp::SyncRules:
      // PlayOp handles these itself and does not pass them on. Raise throws, so no break is
      // needed.
      Raise(std::string(StepOpName(step.op)) + " is the host program's step, not the developer's");
    // The web site, desktop record and upgrade component are set before ShowAbout, because the box
    // may use them as soon as it is shown. Under PlayAll, ShowAbout returns only after the window
    // has closed, with later steps played in between.
    case StepOp::About: {
      refuse_while_modal();
      Instance& instance = InstanceFor(step);
      instance.about->site() = web_site_;
      desktop_.Clear();
      next_upgrade_component_ =
          std::make_shared<about::RecordingUpdexa>(step.upgrade_result.value_or(false));
      instance.control->ShowAbout();
      break;
    }
    case StepOp::AboutLogo: {
      about::FrmAbout& open = about_box();
      // Set on each click, so a failure asked for by an earlier step does not carry over.
      desktop_.set_fails(step.open_fails.value_or(false));
      open.window.focus = open.Image1.name;
      open.Image1.Click();
      break;
    }
    case StepOp::AboutUpgrade: {
      about::FrmAbout& open = about_box();
      open.window.focus = open.cmdUpgrade.name;
      open.cmdUpgrade.Click();
      break;
    }
    case StepOp::AboutClose: {
      about::FrmAbout& open = about_box();
      open.window.focus = open.cmdClose.name;
      open.cmdClose.Click();
      break;
    }
    case StepOp::PageSelect: {
      // Checked before the names are looked up, so an open window is the error reported even if a
      // name is wrong too.
      refuse_while_modal();
      // The whole list is resolved before the page sees it, so one unknown name leaves the page's
      // selection as it was. A form or a control of another kind goes in as null, which keeps its
      // place in the selection.
      std::vector<Fitwell*> selected;
      for (const std::string& name : step.controls) {
        const auto member = std::find_if(members_->begin(), members_->end(),
                                         [&](const auto& m) { return MemberName(*m) == name; });
        if (member == members_->end()) Raise("no member named " + name + " is on the form");
        if (!(*member)->IsFitwell() || (*member)->AsForm() != nullptr) {
          selected.push_back(nullptr);
          continue;
        }
        Fitwell* control = InstanceOf(name);
        if (control == nullptr) Raise("the Fitwell member " + name + " has no instance yet");
        selected.push_back(control);
      }
      page().SelectionChanged(selected);
      break;
    }
    case StepOp::PageSelectLine:
      page().lstControls.Select(step.line);
      break;
    case StepOp::PageCheck:
      page().lstControls.DeveloperCheck(*step.line, BagValueToBoolean(*step.value) != kFalse);
      break;
    case StepOp::PageCheckAll:
    case StepOp::PageUncheckAll: {
      design::Controls& controls = page();
      // The answer is queued before the click, since the message box asks for it while Click is
      // running. An answer other than "OK" counts as Cancel.
      messages_->AnswerNext(*step.answer == "OK" ? widgets::MessageAnswer::OK
                                                 : widgets::MessageAnswer::Cancel);
      (step.op == StepOp::PageCheckAll ? controls.cmdCheckAll : controls.cmdUncheckAll).Click();
      break;
    }
    case StepOp::PageDoubleClick:
      page().lstControls.DoubleClick();
      break;
    case StepOp::PageApply: {
      design::Controls& controls = page();
      // Without pending changes the step does nothing and is not an error.
      if (controls.Changed()) controls.ApplyChanges();
      break;
    }
    case StepOp::PagePaint:
      page().Paint();
      break;
    case StepOp::DialogPick: {
      design::FrmDefineResize& open = dialog();
      widgets::ImageCombo* list = open.FindList(*step.list);
      if (list == nullptr) Raise("the dialog has no list named " + *step.list);
      // The list gets the focus under its own name, not the text the step used to find it.
      UseControl(open.window, list->name, [&] { list->Pick(*step.key); });
      break;
    }
    case StepOp::DialogTick: {
      design::FrmDefineResize& open = dialog();
      widgets::CheckBox* check = open.FindCheck(*step.box);
      if (check == nullptr) Raise("the dialog has no check box named " + *step.box);
      // A disabled or hidden check box is refused before the focus moves.
      if (!check->enabled || !check->visible)
        Raise("the check box " + check->name + " cannot be used now");
      UseControl(open.window, check->name,
                 [&] { check->SetValue(BagValueToBoolean(*step.value) != kFalse); });
      break;
    }
    case StepOp::DialogType: {
      design::FrmDefineResize& open = dialog();
      widgets::TextBox& target = box(open);
      if (!target.enabled) Raise("the box " + target.name + " cannot be used now");
      // The text goes in one character at a time, each with its key code, so the box handles every
      // keystroke: "12" arrives as '1' and then '2'. DialogSetText pastes the whole text in one
      // call instead.
      UseControl(open.window, target.name, [&] {
        for (char c : *step.text) target.Type(c, widgets::VirtualKeyOf(c));
      });
      break;
    }
    case StepOp::DialogKey: {
      design::FrmDefineResize& open = dialog();
      widgets::TextBox& target = box(open);
      // Sends the key code alone, with no character, as for keys that type nothing.
      UseControl(open.window, target.name, [&] { target.KeyDown(*step.key_code); });
      break;
    }
    case StepOp::DialogSetText: {
      design::FrmDefineResize& open = dialog();
      widgets::TextBox& target = box(open);
      UseControl(open.window, target.name, [&] { target.Paste(*step.text); });
      break;
    }
    case StepOp::DialogReset: {
      design::FrmDefineResize& open = dialog();
      UseControl(open.window, open.cmdReset.name, [&] { open.cmdReset.Click(); });
      break;
    }
    case StepOp::DialogOk: {
      design::FrmDefineResize& open = dialog();
      // If the click closes the window, the loop in RunModal ends after this step, and the rest of
      // the work of the step that opened the dialog is reported with this one.
      UseControl(open.window, open.cmdOK.name, [&] { open.cmdOK.Click(); });
      break;
    }
    case StepOp::DialogCancel: {
      design::FrmDefineResize& open = dialog();
      UseControl(open.window, open.cmdCancel.name, [&] { open.cmdCancel.Click(); });
      break;
    }
    case StepOp::DialogClose:
      // Goes through the window's own close command, not the Cancel button, so the focus is not
      // moved.
      dialog().window.CloseCommand();
      break;
  }
}

}  // namespace fitwell::cli
