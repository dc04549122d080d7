/*
 * Carries one rule edit through a .ui file as a locked read, change and replace. The text taken
 * under the lock is parsed into a UiForm, whose FormFile goes to EditRule; the edited control's
 * settings are then turned back into text and put into that same UiForm. Each refusal thrown here
 * comes before WriteTextFile, so it leaves the file untouched.
 */
#include <cli/qt/EditCommand.h>

#include <cli/files/AtomicFile.h>
#include <cli/files/FileLock.h>
#include <cli/formfile/FormLengths.h>
#include <cli/qt/UiForm.h>
#include <fitwell/settings/BagText.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace fitwell::cli::qt {

EditedForm EditUiForm(const std::filesystem::path& path, const RuleEdit& edit) {
  RefuseOversizedUi(path);
  bool said = false;
  const LockedFile locked(path, kLockWait, [&] {
    if (!said)
      std::cerr << "fitwell-qt: waiting for another program saving " << path.string() << "...\n";
    said = true;
  });
  const UiForm ui(locked.text(), path.string());
  FormFile form = ui.ToFormFile();
  RefuseLengthsBeyondTwips(form, path.string());
  EditedForm edited = EditRule(std::move(form), edit);

  const auto member = std::find_if(
      edited.form.members.begin(), edited.form.members.end(),
      [&](const auto& m) { return m.kind == MemberSpec::Kind::Fitwell && m.name == edit.control; });
  // A name that belongs to another kind of member ends here too, as does a Fitwell without
  // settings, so the code below can dereference member->properties.
  if (member == edited.form.members.end() || !member->properties) {
    throw EditRefusedError(edit.control + " names no Fitwell member");
  }
  const auto stored =
      std::find_if(ui.fitwells().begin(), ui.fitwells().end(),
                   [&](const UiForm::Fitwell& fitwell) { return fitwell.name == edit.control; });
  // The same values stored again would change only how they are spelled.
  if (stored != ui.fitwells().end() && stored->properties == member->properties) return edited;
  const BagEntries& entries = *member->properties;
  settings::StringSink text;
  // The fault is tested before text is used, so half-written settings never reach the form.
  if (const auto fault = settings::WriteBagText(entries, {}, text).fault) {
    throw InvalidFileError(path.string() + ": not saved: " + edit.control + ": " +
                           settings::FaultText(entries, *fault));
  }
  const std::string bytes = ui.WithSettings({{edit.control, std::move(text.text)}});
  WriteTextFile(path, bytes, [&] { locked.CheckUnchanged(); });
  return edited;
}

}  // namespace fitwell::cli::qt
