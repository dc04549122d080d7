/*
 * Works out resize rules for a form and writes them into its first Fitwell member. SuggestRules
 * opens the form on a stage, syncs the control's rules with the form's members, hands their places
 * to the design code, applies the answer to the live control and saves that control's bag back
 * into the form. RunSuggest wraps this with reading, locking and writing the file, and
 * PrintSuggestion's result decides the exit status.
 */
#include <cli/Suggest.h>

#include <cli/Rules.h>
#include <cli/files/FileLock.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/formfile/FormHolders.h>
#include <cli/formfile/FormLengths.h>
#include <cli/formfile/PrintableText.h>
#include <cli/formfile/StoredBag.h>
#include <cli/stage/Stage.h>
#include <fitwell/control/ControlKey.h>
#include <fitwell/design/RuleSuggester.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace fitwell::cli {

namespace {

// Builds the key in the shape the rules' object names have, since the two are matched below. An
// index of -1 counts as no index: Text1 with index 2 gives "Text1.2", with -1 just "Text1".
std::string KeyOf(const MemberSpec& member) {
  std::string key = member.name.value_or("");
  if (member.index && *member.index != -1) {
    key += '.';
    key += std::to_string(*member.index);
  }
  return key;
}

design::Place PlaceOf(const MemberSpec& member) {
  return {RoundToInt32(member.left.value_or(0)), RoundToInt32(member.top.value_or(0)),
          RoundToInt32(member.width.value_or(0)), RoundToInt32(member.height.value_or(0))};
}

}  // namespace

SuggestedRules SuggestRules(FormFile form, bool keep) {
  SuggestedRules result;
  {
    // The stage lives only in this block, so it is gone before the form is checked and moved into
    // the result.
    Stage stage(form, false);
    const Stage::Outcome opened = stage.Play(Step{.op = StepOp::Open});
    const auto instances = stage.Instances();
    if (instances.empty()) {
      throw InvalidFileError(form.form.name +
                             " has no Fitwell member: there is nothing to hold the rules");
    }
    result.control = instances.front().first;
    Fitwell& control = *instances.front().second;
    MemberSpec& stored = *std::find_if(form.members.begin(), form.members.end(), [&](auto& m) {
      return m.kind == MemberSpec::Kind::Fitwell && m.name == result.control;
    });
    // A member without stored properties gets an empty bag, so that the test below and the save
    // have one to work on.
    if (!stored.properties) stored.properties.emplace();
    if (const auto lost = UnloadableRules(result.control, *stored.properties)) {
      throw InvalidFileError(*lost);
    }
    const Stage::Outcome synced = stage.Play(
        Step{.op = StepOp::SyncRules, .control = result.control, .remove_missing = true});
    // If both steps failed, the error from opening is the one reported, as the earlier of the two.
    if (const auto& error = opened.error ? opened.error : synced.error) {
      throw InvalidFileError(Printable(result.control) +
                             "'s rules did not load with the form: " + Printable(*error));
    }

    // Case is ignored, so a rule for "command1" finds the control Command1. Should two members
    // share a key, the later one in the file is used.
    std::unordered_map<std::string, const MemberSpec*, CaseInsensitiveHash, CaseInsensitiveEqual>
        by_key;
    for (const MemberSpec& member : form.members) {
      if (member.kind == MemberSpec::Kind::Control && member.name) by_key[KeyOf(member)] = &member;
    }
    const design::ContainerOf holders = HoldersOf(form);
    std::vector<design::SuggestMember> members;
    std::vector<ResizeObject*> rules;
    for (const auto& rule : *control.ResizeObjects()) {
      const auto found = by_key.find(rule->ObjectName());
      // A rule with no matching control in the file is left alone: it is neither suggested for nor
      // listed as kept.
      if (found == by_key.end()) continue;
      const MemberSpec& described = *found->second;
      const design::Place place = PlaceOf(described);
      const design::Holder holder = holders(rule->ObjectName());
      design::SuggestMember member{.key = rule->ObjectName(),
                                   .kind = design::KindOfType(described.type, place.height),
                                   .place = place,
                                   .container = holder.key,
                                   .page = holder.page,
                                   .area = holder.area};
      const design::SuggestedRule values = design::RuleValues(*rule);
      // With keep, a rule stays if it is inactive or if its values differ from those a new rule
      // gets at the same place. An active rule still holding those starting values is open to a
      // suggestion.
      if (keep && (rule->Active() != kTrue || values != design::NewRuleValues(member.place))) {
        member.kept = values;
        result.kept.push_back(rule->ObjectName());
      }
      // Both lists grow together, so members[i], rules[i] and later suggested.rules[i] speak of
      // the same control. A skip between the two would shift every rule after it.
      members.push_back(std::move(member));
      rules.push_back(rule.get());
    }

    // On a screen with whole pixels the step is one pixel in twips, taken separately for each
    // axis; otherwise it is a single twip.
    const Twips step_x =
        form.screen.whole_pixels ? WholeTwipsPerPixel(form.screen.twips_per_pixel_x) : 1;
    const Twips step_y =
        form.screen.whole_pixels ? WholeTwipsPerPixel(form.screen.twips_per_pixel_y) : 1;
    const design::SuggestedForm suggested = design::SuggestRules(
        members, RoundToInt32(form.form.width), RoundToInt32(form.form.height), step_x, step_y);
    for (std::size_t i = 0; i < rules.size(); ++i) {
      if (!members[i].kept) design::ApplySuggestedRule(suggested.rules[i], *rules[i]);
    }
    result.minimum_width = suggested.minimum_width;
    result.minimum_height = suggested.minimum_height;
    control.SetUseCurrentFormSizeAsMin(false);
    control.SetMinFormSizeX(suggested.minimum_width);
    control.SetMinFormSizeY(suggested.minimum_height);
    control.SetEnforceFormSize(true);
    // Saved only once the rules and the minimum size are set on the control, since the bag is what
    // carries them into the form.
    SaveInto(control, *stored.properties, result.dropped);
  }
  // The check reads the form with its new bag and must come before the move, which empties the
  // form.
  result.check = CheckForm(form, {});
  result.form = std::move(form);
  return result;
}

bool PrintSuggestion(const SuggestedRules& suggested, std::ostream& out) {
  PrintRules(suggested.form, out);
  out << '\n'
      << Printable(suggested.control) << ": minimum form size " << suggested.minimum_width << " x "
      << suggested.minimum_height << '\n';
  if (!suggested.kept.empty()) {
    out << Printable(suggested.control) << ": kept";
    for (std::size_t i = 0; i < suggested.kept.size(); ++i) {
      out << (i == 0 ? " " : ", ") << Printable(DisplayName(suggested.kept[i]));
    }
    out << '\n';
  }
  return PrintCheck(suggested.check, false, out);
}

int RunSuggest(const std::string& path, bool write, bool keep, std::ostream& out,
               std::ostream& err) {
  constexpr int kFindings = 1;
  // Declared outside the branch so that the lock is held until the function returns, past the
  // write.
  std::optional<LockedFile> locked;
  ScenarioFile scenario;
  if (write) {
    // The callback may run more than once while waiting; the flag keeps the message to one line.
    bool said_waiting = false;
    locked.emplace(path, kLockWait, [&] {
      if (said_waiting) return;
      err << "fitwell: waiting for another program saving " << path << "...\n";
      said_waiting = true;
    });
    scenario = ParseScenario(locked->TakeText(), path);
    // Looks at the keys the file really has, so even an empty steps list marks it as a scenario.
    for (const char* key : {"userMode", "webHost", "steps"}) {
      const auto& keys = *scenario.form_file.key_order.keys;
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
        throw InvalidFileError(path + " has " + key +
                               ": it is a scenario file, and suggest --write takes a form file");
      }
    }
  } else {
    scenario = ReadScenarioFile(path);
  }
  RefuseLengthsBeyondTwips(scenario.form_file, path);
  const SuggestedRules suggested = SuggestRules(std::move(scenario.form_file), keep);
  // The file is written before anything is printed, so findings do not stop the save.
  // CheckUnchanged is passed along for the writer to call.
  if (write) WriteFormFile(path, suggested.form, [&] { locked->CheckUnchanged(); });
  const bool clean = PrintSuggestion(suggested, out);
  if (!suggested.dropped.empty()) {
    err << "fitwell: " << Printable(suggested.control) << ": the save left out "
        << suggested.dropped.size() << " stored entries the control does not read\n";
  }
  return clean ? 0 : kFindings;
}

}  // namespace fitwell::cli
