/*
 * Opens the form on a stage and prints, for each control instance, its name and an aligned table
 * of its resize rules. Each control is synchronised before its rules are read, so the table shows
 * the state after that step. Errors from either step are printed in the listing, which then goes
 * on.
 */
#include <cli/Rules.h>

#include <cli/formfile/PrintableText.h>
#include <cli/stage/Stage.h>
#include <fitwell/control/ControlKey.h>

#include <algorithm>
#include <array>
#include <iomanip>
#include <string>
#include <vector>

namespace fitwell::cli {

void PrintRules(const FormFile& form, std::ostream& out) {
  Stage stage(form, false);
  const Stage::Outcome opened = stage.Play(Step{.op = StepOp::Open});
  if (opened.error) out << "error: " << Printable(*opened.error) << '\n';
  bool first = true;
  for (const auto& [name, control] : stage.Instances()) {
    if (!first) out << '\n';
    first = false;
    out << Printable(name) << '\n';
    const Stage::Outcome synced =
        stage.Play(Step{.op = StepOp::SyncRules, .control = name, .remove_missing = true});
    if (synced.error) out << "  error: " << Printable(*synced.error) << '\n';

    using Line = std::array<std::string, 6>;
    std::vector<Line> lines{{"Controls To Resize", "Top", "Left", "Height", "Width", "Active"}};
    for (const auto& rule : *control->ResizeObjects()) {
      lines.push_back({Printable(DisplayName(rule->ObjectName())), rule->TopPositionActionDesc(),
                       rule->LeftPositionActionDesc(), rule->HeightResizeActionDesc(),
                       rule->WidthResizeActionDesc(), rule->Active() != kFalse ? "yes" : "no"});
    }
    // The heading is one of the lines, so a column is never narrower than its title. Widths count
    // bytes.
    std::array<std::size_t, 6> widths{};
    for (const Line& line : lines) {
      for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
    }
    for (const Line& line : lines) {
      out << ' ';
      // The last column is left out of the padding, so lines carry no trailing blanks.
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        out << ' ' << std::left << std::setw(static_cast<int>(widths[i])) << line[i];
      }
      out << ' ' << line.back() << '\n';
    }
  }
}

}  // namespace fitwell::cli
