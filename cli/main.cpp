// The fitwell command: preview, simulate, check, list and edit the rules of a form file.

#include <cli/Check.h>
#include <cli/CommandLine.h>
#include <cli/Edit.h>
#include <cli/EditOptions.h>
#include <cli/ExitStatus.h>
#include <cli/Preview.h>
#include <cli/Rules.h>
#include <cli/Simulate.h>
#include <cli/SizeArgument.h>
#include <cli/StandardOutput.h>
#include <cli/Suggest.h>
#include <cli/files/AtomicFile.h>
#include <cli/files/FileLock.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/formfile/FormLengths.h>
#include <cli/formfile/PrintableText.h>
#include <fitwell/Version.h>
#include <fitwell/host/Failure.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>

using fitwell::cli::kBadInput;
using fitwell::cli::kFindings;
using fitwell::cli::kSucceeded;

// Declares every subcommand with the variables its options fill, parses the command line once,
// then runs the chosen command inside one try block. The handlers at its end turn each expected
// kind of failure into a message on standard error and the status of bad input.
int main(int argc, char** argv) {
  CLI::App app{"Fitwell: preview, simulate and inspect the resize rules of a form file"};
  app.set_version_flag("--version", std::string("fitwell ") + fitwell::kVersionText);
  // Exactly one subcommand must be given, which is what lets the last else of the dispatch below
  // stand for preview.
  app.require_subcommand(1);

  // file and sizes are bound to several subcommands; they can share them because one run has a
  // single subcommand.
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
  // Stays empty unless --scale is given, so that PreviewSvg can tell an absent scale from a chosen
  // one. A given one must lie between 0.1 and 1000.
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

  fitwell::cli::EditArguments edit_arguments;
  // A reference, not a copy: it is bound before parsing and shows the values that parsing puts
  // into edit_arguments later.
  const fitwell::cli::RuleEdit& rule_edit = edit_arguments.edit;
  auto* edit = app.add_subcommand(
      "edit",
      "Edit a Fitwell member's settings as its program sets them, and one rule through the "
      "definition dialog and the Controls page, then save the form");
  edit->add_option("FORM", file, "form file (JSON), replaced by the edited form")->required();
  fitwell::cli::AddEditOptions(*edit, edit_arguments, "in twips");
  // Handed to the parser whatever the command is, hence the test that edit was the one chosen.
  const auto check_edit = [&] {
    if (*edit) fitwell::cli::FinishEditArguments(*edit, edit_arguments, 0);
  };

  // A status here ends the run before the form file is opened.
  if (const auto status = fitwell::cli::ParseCommandLine(app, argc, argv, check_edit)) {
    return *status;
  }

  try {
    // suggest and edit leave before the shared read below: suggest takes the path itself, as it
    // may write the file, and edit must read under its lock.
    if (*suggest) return fitwell::cli::RunSuggest(file, write, keep, std::cout, std::cerr);
    if (*edit) {
      // Locked from the read to the rename, so that concurrent edits take turns.
      bool said_waiting = false;
      // The callback may run more than once during a wait; the flag keeps the message to a single
      // line.
      fitwell::cli::LockedFile locked(file, fitwell::cli::kLockWait, [&] {
        if (said_waiting) return;
        std::cerr << "fitwell: waiting for another program saving " << file << "...\n";
        said_waiting = true;
      });
      fitwell::cli::ScenarioFile scenario = fitwell::cli::ParseScenario(locked.TakeText(), file);
      // A save writes a form file: a scenario's keys would be lost.
      for (const char* key : {"userMode", "webHost", "steps"}) {
        // The test is for the key itself, whatever its value, so a file with an empty steps list
        // is refused as well.
        const auto& keys = *scenario.form_file.key_order.keys;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        std::cerr << "fitwell: " << file << " has " << key
                  << ": it is a scenario file, and edit takes a form file\n";
        return kBadInput;
      }
      fitwell::cli::RefuseLengthsBeyondTwips(scenario.form_file, file);
      // The form is moved out of scenario here, so everything after this line works with
      // edited.form.
      const auto edited = fitwell::cli::EditRule(std::move(scenario.form_file), rule_edit);
      // The lock's check goes along as a callback, so that the writer can run it as part of the
      // save, and not just before it starts.
      fitwell::cli::WriteFormFile(file, edited.form, [&] { locked.CheckUnchanged(); });
      // Reported after the write, so that a save that throws is not preceded by a report of
      // success.
      fitwell::cli::ReportEdit(edited, rule_edit.control, "fitwell", std::cout, std::cerr);
      return fitwell::cli::StatusOnceFlushed("fitwell", kSucceeded, true);
    }
    const fitwell::cli::ScenarioFile scenario = fitwell::cli::ReadScenarioFile(file);
    // A scenario drives lengths beyond the range on purpose; the other commands run the form.
    if (!*simulate) fitwell::cli::RefuseLengthsBeyondTwips(scenario.form_file, file);
    if (*simulate) {
      fitwell::cli::Simulate(scenario, std::cout);
    } else if (*check) {
      std::vector<fitwell::cli::FormSize> given;
      // The sizes are turned into numbers inside the try block, so an error thrown for one of them
      // reaches the handlers below.
      for (const std::string& size : sizes) given.push_back(fitwell::cli::ParseSizeArgument(size));
      const bool clean = fitwell::cli::PrintCheck(
          fitwell::cli::CheckForm(scenario.form_file, given), json, std::cout);
      // Findings are a result and not an error: they are printed like any output, and just the
      // exit status sets them apart from a form without any.
      return fitwell::cli::StatusOnceFlushed("fitwell", clean ? kSucceeded : kFindings);
    } else if (*rules) {
      fitwell::cli::PrintRules(scenario.form_file, std::cout);
    } else {
      // Both checks of the drawing's path come before the form is run, so that a bad path is
      // reported before any preview is printed.
      if (!svg_path.empty()) {
        fitwell::cli::RefuseOverwritingInput(svg_path, file);
        fitwell::cli::RefuseUnwritable(svg_path);
      }
      std::vector<fitwell::cli::FormSize> steps;
      for (const std::string& size : sizes) steps.push_back(fitwell::cli::ParseSizeArgument(size));
      // A copy, because scenario is const and --pixels changes the form. The flag can only switch
      // whole pixels on: a form file that asks for them keeps them without it.
      fitwell::cli::FormFile form = scenario.form_file;
      if (pixels) form.screen.whole_pixels = true;
      const auto frames = fitwell::cli::RunPreview(form, steps, drag);
      // The same frames feed the printed preview and the drawing, so the two show the same run.
      fitwell::cli::PrintPreview(frames, std::cout);
      if (!svg_path.empty()) {
        fitwell::cli::WriteTextFile(svg_path, fitwell::cli::PreviewSvg(frames, svg_scale));
      }
    }
  } catch (const CLI::ValidationError& e) {
    // Handlers are tried from top to bottom, so the particular error types must stay above the
    // general fitwell::Error.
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
  // simulate, rules and preview end here; the other commands have returned a status of their own
  // above.
  return fitwell::cli::StatusOnceFlushed("fitwell", kSucceeded);
}
