/*
 * Loads a form on a stage, lays it out at a list of sizes and reports the findings as plain text
 * or as one JSON object per line. CheckForm first refuses a form whose rules are not in force as
 * stored, then gathers sizes from the control's limits, the screen and the caller and runs the
 * preview layout over them. PrintCheck takes the resulting FormCheck, caps the lines it prints and
 * returns whether there was nothing to report.
 */
#include <cli/Check.h>

#include <cli/formfile/EntriesPropertyBag.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/formfile/FormHolders.h>
#include <cli/formfile/PrintableText.h>
#include <cli/stage/Stage.h>
#include <fitwell/host/Conversions.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace fitwell::cli {

namespace {

// Rounds first and tests the range before the cast, since casting a double that does not fit is
// undefined: 0.6 becomes 1, while 0.4 becomes 0 and is refused. The test is negated so that NaN
// fails it too. The whole size is passed along only for the message.
Twips GivenLength(float length, const FormSize& size) {
  const double rounded = std::nearbyint(static_cast<double>(length));
  if (!(rounded >= 1 && rounded <= std::numeric_limits<Twips>::max())) {
    throw CLI::ValidationError("--size", "a form size to check must lie between 1 and " +
                                             std::to_string(std::numeric_limits<Twips>::max()) +
                                             " twips, got " + ShortestFloatText(size.width) + "x" +
                                             ShortestFloatText(size.height));
  }
  return static_cast<Twips>(rounded);
}

std::string SizeText(const design::PreviewSize& size) {
  return size.title + " " + std::to_string(size.width) + " x " + std::to_string(size.height);
}

// The problems named one after another, the first few of many.
std::string Listed(const std::vector<SettingsProblem>& problems) {
  // Twelve problems give the first ten, joined by semicolons, and then "; and 2 more".
  constexpr std::size_t kNamed = 10;
  std::string text;
  for (std::size_t i = 0; i < std::min(kNamed, problems.size()); ++i) {
    text += (i == 0 ? "" : "; ") + problems[i].key + ": " + problems[i].text;
  }
  if (problems.size() > kNamed)
    text += "; and " + std::to_string(problems.size() - kNamed) + " more";
  return Printable(text);
}

// A check of rules that did not load as stored would report on others than the form holds. True
// when the control has stored settings; false for a newly placed one.
bool RefuseUnloadableSettings(const FormFile& form, const std::string& control) {
  const auto member = std::find_if(form.members.begin(), form.members.end(), [&](const auto& m) {
    return m.kind == MemberSpec::Kind::Fitwell && m.name == control;
  });
  // A member without stored properties counts as newly placed, so there is nothing to refuse.
  if (member == form.members.end() || !member->properties) return false;
  const std::vector<SettingsProblem> problems =
      UnloadableSettings(EntriesPropertyBag(*member->properties));
  if (problems.empty()) return true;
  throw InvalidFileError(Printable(control) +
                         "'s stored settings do not load as they are, so its rules cannot be "
                         "checked: " +
                         Listed(problems));
}

}  // namespace

// Raises an error instead of returning a result when the rules cannot be judged, so a returned
// FormCheck describes rules that loaded, or a control that is disabled or newly placed. Without a
// grid the sizes stay as they are in twips.
FormCheck CheckForm(const FormFile& form, const std::vector<FormSize>& given,
                    const std::optional<design::PixelGrid>& grid) {
  std::vector<design::PreviewSize> sizes;
  std::vector<design::PreviewSize> given_sizes;
  for (const FormSize& size : given) {
    // The given sizes are validated before the stage exists, so a bad one is reported without
    // loading the form. They are kept apart to come last in the list.
    given_sizes.push_back({"given", GivenLength(size.width, size), GivenLength(size.height, size)});
  }

  Stage stage(form, true);
  // Both outcomes are kept and looked at only after the stored settings have been examined, so
  // that settings which cannot load are named in detail rather than hidden behind a load error.
  const Stage::Outcome opened = stage.Play(Step{.op = StepOp::Open});
  const Stage::Outcome loaded = stage.Play(Step{.op = StepOp::Load});
  const auto instances = stage.Instances();
  if (instances.empty()) {
    throw InvalidFileError(form.form.name + " has no Fitwell member: there are no rules to check");
  }
  // Only the first Fitwell on the form is checked.
  FormCheck result{.control = instances.front().first};
  const bool stored = RefuseUnloadableSettings(form, result.control);
  Fitwell& control = *instances.front().second;
  // An error from opening takes precedence over one from loading.
  if (const auto& error = opened.error ? opened.error : loaded.error) {
    throw InvalidFileError(Printable(result.control) +
                           "'s rules did not load with the form: " + Printable(*error));
  }
  // A newly placed control has no rules until it is loaded, and a disabled one leaves its stored
  // rules as they are until it is enabled: the others synchronise as the form loads.
  const bool hosted = std::any_of(form.members.begin(), form.members.end(), [](const auto& m) {
    return m.kind == MemberSpec::Kind::HostForm;
  });
  // This refusal holds for a disabled control too, unlike the next one.
  if (stored && !hosted) {
    throw InvalidFileError(Printable(result.control) +
                           "'s rules never load with the form: no member is the host form "
                           "({\"type\": \"Form\"})");
  }
  if (stored && control.Enabled() == kTrue && control.RulesSynchronised() != kTrue) {
    throw InvalidFileError(Printable(result.control) + "'s rules did not load with the form");
  }
  std::vector<SettingsProblem> limits = FormSizeLimitProblems(control);
  // Moves the missing maximums to the front. They are reported as findings, while any other limit
  // problem, from above onwards, stops the check.
  const auto above = std::partition(limits.begin(), limits.end(), [](const auto& problem) {
    return problem.kind == SettingsProblem::Kind::NoMaximum;
  });
  if (above != limits.end()) {
    throw InvalidFileError(Printable(result.control) +
                           "'s form size limits hold no size: " + Listed({above, limits.end()}));
  }
  // Past the throw only missing maximums are left, so the whole vector can be moved.
  result.settings = std::move(limits);
  const auto& geometry = stage.host_form().geometry();
  // A width or height the form does not state counts as 0.
  const Twips design_width = RoundToInt32(geometry.width.value_or(0));
  const Twips design_height = RoundToInt32(geometry.height.value_or(0));
  const design::FormLimits held = design::HeldLimits(control);
  // The sizes the live preview draws, but for the last: the largest the window can be.
  sizes = design::PreviewSizes(design_width, design_height, held);
  sizes.pop_back();
  // A form outside its limits never shows at its design size: its window's first showing holds it.
  if (const auto first_show = stage.FirstShowSize()) {
    sizes.push_back(
        {"first show", RoundToInt32(first_show->first), RoundToInt32(first_show->second)});
  }
  // The width alone decides: when it is positive, the maximum height is taken with it, and
  // otherwise the screen stands in as the largest size.
  if (held.maximum_width > 0) {
    sizes.push_back({"maximum", held.maximum_width, held.maximum_height});
  } else {
    sizes.push_back({"screen", RoundToInt32(form.screen.width), RoundToInt32(form.screen.height)});
  }
  sizes.insert(sizes.end(), given_sizes.begin(), given_sizes.end());
  // A window takes whole pixels only, as the live preview on the same toolkit draws it.
  if (grid) {
    // Snapping comes before the merge, because two sizes that differ by less than a pixel may
    // become the same one here. The given sizes are snapped as well.
    for (design::PreviewSize& size : sizes) size = design::OnGrid(std::move(size), *grid);
  }

  // A size is checked once, under every name it has: minimum/design.
  const std::vector<design::PreviewSize> unique = design::MergeSameSizes(sizes);
  for (const design::PreviewedForm& previewed : design::PreviewLayout(
           stage.members(), *control.ResizeObjects(), unique, {}, {}, HoldersOf(form))) {
    result.sizes.push_back({previewed.size, previewed.findings, previewed.finding_count});
  }
  return result;
}

bool PrintCheck(const FormCheck& check, bool json, std::ostream& out) {
  // Sums finding_count rather than the lengths of the lists, so findings that are counted but not
  // listed still reach the total and the closing line.
  std::uint64_t total = check.settings.size();
  for (const CheckedSize& at : check.sizes) total += at.finding_count;
  // One counter runs through settings and sizes alike, so the cap applies to the whole report.
  std::size_t printed = 0;
  for (const SettingsProblem& problem : check.settings) {
    if (printed == kMostPrintedFindings) break;
    ++printed;
    if (json) {
      const nlohmann::ordered_json line{{"control", check.control},
                                        {"problem", "no-maximum"},
                                        {"key", problem.key},
                                        {"text", problem.text}};
      // Compact output keeps each object on one line, and invalid UTF-8 is replaced where dump
      // would otherwise throw.
      out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else {
      out << Printable(check.control) << ": " << Printable(problem.key) << ": "
          << Printable(problem.text) << '\n';
    }
  }
  const std::vector<CheckedSize>& checked = check.sizes;
  for (const CheckedSize& at : checked) {
    for (const design::LayoutFinding& finding : at.findings) {
      // Leaves only the inner loop; each later size then stops at its first finding.
      if (printed == kMostPrintedFindings) break;
      ++printed;
      if (json) {
        nlohmann::ordered_json line{{"control", finding.control},
                                    {"size", at.size.title},
                                    {"width", at.size.width},
                                    {"height", at.size.height},
                                    {"problem", design::KindName(finding.kind)}};
        // The key is left out when no other control is involved, and is added before text because
        // ordered_json keeps insertion order.
        if (!finding.other.empty()) line["other"] = finding.other;
        line["text"] = finding.text;
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
      } else {
        out << Printable(finding.control) << " at " << SizeText(at.size) << ": "
            << Printable(finding.text) << '\n';
      }
    }
  }
  // With 25 findings counted and 20 printed, this reports 5 more.
  if (total > printed) {
    if (json) {
      const nlohmann::ordered_json line{{"more", total - printed}, {"findings", total}};
      out << line.dump() << '\n';
    } else {
      out << "... and " << total - printed << " more findings (" << total << " in all)\n";
    }
  }
  const bool clean = total == 0;
  // In JSON mode a check without findings prints nothing, so each line of that output is a finding
  // or the closing count.
  if (clean && !json) {
    out << "no findings at";
    for (std::size_t i = 0; i < checked.size(); ++i) {
      out << (i == 0 ? " " : ", ") << SizeText(checked[i].size);
    }
    out << '\n';
  }
  return clean;
}

}  // namespace fitwell::cli
