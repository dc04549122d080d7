// The fitwell command: preview, simulate, check, list and edit the rules of a form file.

#include <cli/Check.h>
#include <cli/CommandLine.h>
#include <cli/Edit.h>
#include <cli/ExitStatus.h>
#include <cli/Preview.h>
#include <cli/Rules.h>
#include <cli/Simulate.h>
#include <cli/SizeArgument.h>
#include <cli/files/AtomicFile.h>
#include <cli/files/FileLock.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/formfile/FormLengths.h>
#include <cli/formfile/PrintableText.h>
#include <cli/Suggest.h>
#include <fitwell/Version.h>
#include <fitwell/host/Failure.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

using fitwell::cli::kBadInput;
using fitwell::cli::kFindings;
using fitwell::cli::kSucceeded;

int main(int argc, char** argv) {
  CLI::App app{"Fitwell: preview, simulate and inspect the resize rules of a form file"};
  app.set_version_flag("--version", std::string("fitwell ") + fitwell::kVersionText);
  app.require_subcommand(1);

  std::string file;
  std::vector<std::string> sizes;
  std::string svg_path;
  auto* preview = app.add_subcommand(
      "preview",
      "Run the form: load it, resize it to each --size, print the controls after each step");
  preview->add_option("FORM", file, "form or scenario file (JSON)")->required();
  preview->add_option("--size", sizes, "a form size WIDTHxHEIGHT in twips; repeat for more steps")
      ->take_all();
  preview->add_option("--svg", svg_path, "also draw every step into this SVG file");
  bool drag = false;
  preview->add_flag(
      "--drag", drag,
      "drag the form's border to each size, held by its limits as the real window is");
  bool pixels = false;
  preview->add_flag("--pixels", pixels,
                    "lay the form out in whole pixels of its screen, as a real window does, as a "
                    "form file with \"wholePixels\" is");
  std::optional<double> svg_scale;
  preview->add_option("--scale", svg_scale, "the drawing's scale in pixels per 1000 twips")
      ->check(CLI::Range(0.1, 1000.0));

  auto* simulate = app.add_subcommand(
      "simulate",
      "Play a scenario's steps and print the full state after each, one JSON line a step");
  simulate->add_option("SCENARIO", file, "scenario file (JSON)")->required();

  bool json = false;
  auto* check = app.add_subcommand(
      "check",
      "Run the form at its minimum, design and maximum size and each --size, and report every "
      "control that leaves the form, loses its width or height, or newly overlaps another");
  check->add_option("FORM", file, "form or scenario file (JSON)")->required();
  check->add_option("--size", sizes, "another form size WIDTHxHEIGHT in twips; repeat for more")
      ->take_all();
  check->add_flag("--json", json, "one JSON object per finding");

  auto* rules =
      app.add_subcommand("rules", "List each control's rule as the design-time list shows it");
  rules->add_option("FORM", file, "form or scenario file (JSON)")->required();

  bool write = false;
  bool keep = false;
  auto* suggest = app.add_subcommand(
      "suggest",
      "Suggest a rule for every control and the form's minimum size from where the controls "
      "lie, and check them");
  suggest->add_option("FORM", file, "form file (JSON)")->required();
  suggest->add_flag("--write", write, "save the suggested rules into the form file");
  suggest->add_flag("--keep", keep,
                    "keep every rule that differs from a new rule, and suggest the others");

  fitwell::cli::RuleEdit rule_edit;
  std::string active;
  auto* edit = app.add_subcommand(
      "edit",
      "Edit a Fitwell member's settings as its program sets them, and one rule through the "
      "definition dialog and the Controls page, then save the form");
  edit->add_option("FORM", file, "form file (JSON), replaced by the edited form")->required();
  edit->add_option("CONTROL", rule_edit.control, "the Fitwell member to edit")->required();
  edit->add_option("RULE", rule_edit.rule,
                   "the rule's key, such as Text1, cmdGo(2) or cmdGo.2; without it, only the "
                   "settings are edited");
  std::string form_min;
  std::string form_max;
  std::string enforce;
  std::string resize;
  edit->add_option("--form-min", form_min, "the form's minimum size WIDTHxHEIGHT in twips");
  edit->add_option("--form-max", form_max, "the form's maximum size WIDTHxHEIGHT in twips");
  edit->add_option("--enforce", enforce, "hold the form between its minimum and maximum size")
      ->check(CLI::IsMember({"yes", "no"}));
  edit->add_option("--resize", resize, "resize the controls when the form changes size")
      ->check(CLI::IsMember({"yes", "no"}));
  const std::array<const char*, 4> axes = {"left", "top", "width", "height"};
  const auto minimum_check = CLI::Validator(
      [](std::string& value) -> std::string {
        if (value == "current") return "";
        std::string_view digits = value;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
          digits.remove_prefix(1);
        }
        const bool whole =
            !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (!whole) return "expected a whole number of twips or current, got \"" + value + "\"";
        if (value.size() > 5) return "a minimum box holds at most 5 characters, got " + value;
        return "";
      },
      "N|current");
  for (std::size_t i = 0; i < axes.size(); ++i) {
    const std::string axis = axes[i];
    edit->add_option("--" + axis, rule_edit.actions[i], "the " + axis + " action")
        ->check(CLI::IsMember({"fixed", "with-form", "percent"}));
    edit->add_option("--amount-" + axis, rule_edit.amounts[i],
                     "the " + axis + " percentage of a percent action")
        ->check(CLI::IsMember({"75", "66.66", "50", "33.33", "25"}));
    edit->add_option("--min-" + axis, rule_edit.minimums[i],
                     "the minimum " + axis + " in twips, or current to take the control's own")
        ->check(minimum_check);
  }
  edit->add_option("--active", active, "tick or clear the rule's line on the Controls page")
      ->check(CLI::IsMember({"yes", "no"}));
  // Options that edit the rule need one named; without any option, there must be one to edit.
  const auto check_edit = [&] {
    if (!*edit) return;
    if (!form_min.empty()) {
      rule_edit.settings.minimum = fitwell::cli::ParseFormLimitArgument("--form-min", form_min);
    }
    if (!form_max.empty()) {
      rule_edit.settings.maximum = fitwell::cli::ParseFormLimitArgument("--form-max", form_max);
    }
    if (!enforce.empty()) rule_edit.settings.enforce = enforce == "yes";
    if (!resize.empty()) rule_edit.settings.resize = resize == "yes";
    if (rule_edit.rule) return;
    for (const CLI::Option* option : edit->get_options()) {
      const std::string name = option->get_name();
      const bool of_rule = name.starts_with("--") && !name.starts_with("--form-") &&
                           name != "--enforce" && name != "--resize" && name != "--help";
      if (of_rule && option->count() > 0) {
        throw CLI::ValidationError(name, "it edits a rule: name the RULE after CONTROL");
      }
    }
    if (rule_edit.settings.empty()) {
      throw CLI::ValidationError("RULE",
                                 "name the rule to edit, or give --form-min, --form-max, "
                                 "--enforce or --resize to edit the settings");
    }
  };

  if (const auto status = fitwell::cli::ParseCommandLine(app, argc, argv, check_edit)) {
    return *status;
  }

  try {
    if (*suggest) return fitwell::cli::RunSuggest(file, write, keep, std::cout, std::cerr);
    if (*edit) {
      // Locked from the read to the rename, so that concurrent edits take turns.
      bool said_waiting = false;
      fitwell::cli::LockedFile locked(file, fitwell::cli::kLockWait, [&] {
        if (said_waiting) return;
        std::cerr << "fitwell: waiting for another program saving " << file << "...\n";
        said_waiting = true;
      });
      fitwell::cli::ScenarioFile scenario = fitwell::cli::ParseScenario(locked.TakeText(), file);
      // A save writes a form file: a scenario's keys would be lost.
      for (const char* key : {"userMode", "webHost", "steps"}) {
        const auto& keys = *scenario.form_file.key_order.keys;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        std::cerr << "fitwell: " << file << " has " << key
                  << ": it is a scenario file, and edit takes a form file\n";
        return kBadInput;
      }
      fitwell::cli::RefuseLengthsBeyondTwips(scenario.form_file, file);
      if (!active.empty()) rule_edit.active = active == "yes";
      const auto edited = fitwell::cli::EditRule(std::move(scenario.form_file), rule_edit);
      fitwell::cli::WriteFormFile(file, edited.form, [&] { locked.CheckUnchanged(); });
      std::cout << fitwell::cli::Printable(edited.changes) << '\n';
      if (!edited.dropped.empty()) {
        constexpr std::size_t kNamed = 10;
        std::cerr << "fitwell: " << rule_edit.control << ": the save left out "
                  << edited.dropped.size() << " stored entries the control does not read:";
        for (std::size_t i = 0; i < std::min(kNamed, edited.dropped.size()); ++i) {
          std::cerr << (i == 0 ? " " : ", ") << fitwell::cli::Printable(edited.dropped[i]);
        }
        if (edited.dropped.size() > kNamed) {
          std::cerr << " and " << edited.dropped.size() - kNamed << " more";
        }
        std::cerr << '\n';
      }
      std::cout.flush();
      if (!std::cout) {
        std::cerr << "fitwell: the edit is saved, but cannot write to standard output: "
                  << std::strerror(errno) << '\n';
        return kBadInput;
      }
      return kSucceeded;
    }
    const fitwell::cli::ScenarioFile scenario = fitwell::cli::ReadScenarioFile(file);
    // A scenario drives lengths beyond the range on purpose; the other commands run the form.
    if (!*simulate) fitwell::cli::RefuseLengthsBeyondTwips(scenario.form_file, file);
    if (*simulate) {
      fitwell::cli::Simulate(scenario, std::cout);
    } else if (*check) {
      std::vector<fitwell::cli::FormSize> given;
      for (const std::string& size : sizes) given.push_back(fitwell::cli::ParseSizeArgument(size));
      const bool clean = fitwell::cli::PrintCheck(
          fitwell::cli::CheckForm(scenario.form_file, given), json, std::cout);
      std::cout.flush();
      if (!std::cout) {
        std::cerr << "fitwell: cannot write to standard output: " << std::strerror(errno) << '\n';
        return kBadInput;
      }
      return clean ? kSucceeded : kFindings;
    } else if (*rules) {
      fitwell::cli::PrintRules(scenario.form_file, std::cout);
    } else {
      if (!svg_path.empty()) {
        fitwell::cli::RefuseOverwritingInput(svg_path, file);
        fitwell::cli::RefuseUnwritable(svg_path);
      }
      std::vector<fitwell::cli::FormSize> steps;
      for (const std::string& size : sizes) steps.push_back(fitwell::cli::ParseSizeArgument(size));
      fitwell::cli::FormFile form = scenario.form_file;
      if (pixels) form.screen.whole_pixels = true;
      const auto frames = fitwell::cli::RunPreview(form, steps, drag);
      fitwell::cli::PrintPreview(frames, std::cout);
      if (!svg_path.empty()) {
        fitwell::cli::WriteTextFile(svg_path, fitwell::cli::PreviewSvg(frames, svg_scale));
      }
    }
  } catch (const CLI::ValidationError& e) {
    std::cerr << "fitwell: " << e.what() << '\n';
    return kBadInput;
  } catch (const fitwell::cli::InvalidFileError& e) {
    std::cerr << "fitwell: " << e.what() << '\n';
    return kBadInput;
  } catch (const fitwell::cli::EditRefusedError& e) {
    std::cerr << "fitwell: edit refused: " << e.what() << '\n';
    return kBadInput;
  } catch (const fitwell::Error& e) {
    // Input no check foresaw: a message and the status of bad input, never an abort.
    std::cerr << "fitwell: " << e.what() << '\n';
    return kBadInput;
  } catch (const std::bad_alloc&) {
    std::cerr << "fitwell: not enough memory for this form\n";
    return kBadInput;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "fitwell: cannot write to standard output: " << std::strerror(errno) << '\n';
    return kBadInput;
  }
  return kSucceeded;
}
