/*
 * Suggests rules for the form in a .ui file and, when write is set, stores the resulting settings
 * back into it. Both modes share the path from UiForm through FormFile to SuggestRules; they
 * differ in where the text comes from and in whether anything follows. A write replaces the
 * settings of the one control that SuggestRules names.
 */
#include <cli/qt/SuggestCommand.h>

#include <cli/files/AtomicFile.h>
#include <cli/files/FileLock.h>
#include <cli/formfile/FormLengths.h>
#include <cli/qt/UiForm.h>
#include <fitwell/settings/BagText.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

namespace fitwell::cli::qt {

SuggestedRules SuggestUiForm(const std::filesystem::path& path, bool write, bool keep) {
  RefuseOversizedUi(path);
  // Filled only for a write, and declared at this level so that the lock lasts until the function
  // returns. A run without write takes no lock.
  std::optional<LockedFile> locked;
  if (write) {
    bool said = false;
    locked.emplace(path, kLockWait, [&] {
      if (!said)
        std::cerr << "fitwell-qt: waiting for another program saving " << path.string() << "...\n";
      said = true;
    });
  }
  // For a write the form is parsed from the text the lock holds, not from a second read of the
  // path.
  const UiForm ui = locked ? UiForm(locked->text(), path.string()) : ReadUiForm(path);
  FormFile form = ui.ToFormFile();
  RefuseLengthsBeyondTwips(form, path.string());
  SuggestedRules suggested = SuggestRules(std::move(form), keep);
  if (!write) return suggested;

  const auto member = std::find_if(
      suggested.form.members.begin(), suggested.form.members.end(), [&](const auto& m) {
        return m.kind == MemberSpec::Kind::Fitwell && m.name == suggested.control;
      });
  const auto stored = std::find_if(
      ui.fitwells().begin(), ui.fitwells().end(),
      [&](const UiForm::Fitwell& fitwell) { return fitwell.name == suggested.control; });
  // The same values stored again would change only how they are spelled.
  if (stored != ui.fitwells().end() && stored->properties == member->properties) return suggested;
  const BagEntries& entries = *member->properties;
  settings::StringSink text;
  if (const auto fault = settings::WriteBagText(entries, {}, text).fault) {
    throw InvalidFileError(path.string() + ": not saved: " + suggested.control + ": " +
                           settings::FaultText(entries, *fault));
  }
  const std::string bytes = ui.WithSettings({{suggested.control, std::move(text.text)}});
  // The early return for a run without write guarantees that locked has a value here.
  WriteTextFile(path, bytes, [&] { locked->CheckUnchanged(); });
  return suggested;
}

}  // namespace fitwell::cli::qt
