#pragma once

// The suggest command: rules for every control of a form worked out from where the controls lie,
// and the smallest form size those rules hold, written into the form's first Fitwell member as a
// developer's edits would be, and checked as fitwell check checks a form.

#include <cli/Check.h>
#include <cli/formfile/FormFile.h>

#include <ostream>
#include <string>
#include <vector>

namespace fitwell::cli {

struct SuggestedRules {
  // The form with the control's bag as saved after the suggestion.
  FormFile form;
  // The Fitwell member the rules are for.
  std::string control;
  // The keys of the rules kept as they were stored.
  std::vector<std::string> kept;
  // The stored entries the control does not read, which the save leaves out.
  std::vector<std::string> dropped;
  Twips minimum_width = 0;
  Twips minimum_height = 0;
  // The suggested rules checked at the form's minimum, design and maximum size.
  FormCheck check;
};

// Suggests a rule for each control and the form's minimum size, keeps the form's maximum, and
// holds the form between the two. With keep, a rule whose stored values differ from those of a
// new rule is kept as it is and the others are laid out around it. Raises InvalidFileError for a
// form without a Fitwell member and for stored rules that do not load, which a save would lose.
SuggestedRules SuggestRules(FormFile form, bool keep);

// The rules as fitwell rules lists them, the minimum form size and the check's findings. True
// when the check found nothing.
bool PrintSuggestion(const SuggestedRules& suggested, std::ostream& out);

// fitwell suggest: prints the suggestion for the form file at path and, with write, saves it
// there, locked from the read to the rename. Returns the command's status: 0, or 1 when the check
// found anything. Raises as SuggestRules does, and InvalidFileError for a scenario file, whose
// steps a save would lose.
int RunSuggest(const std::string& path, bool write, bool keep, std::ostream& out,
               std::ostream& err);

}  // namespace fitwell::cli
