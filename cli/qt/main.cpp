// fitwell-qt: a form file or a Qt Designer form (.ui) in a real window. "run" opens it as the
// program would; "design" opens it in design mode with its property window; "export" writes a .ui
// as a form file; "check" checks a .ui's rules as fitwell check checks a form file's; "edit" edits
// a .ui's Fitwell as fitwell edit edits a form file's; "suggest" suggests a .ui's rules as fitwell
// suggest suggests a form file's.

#include <cli/Check.h>
#include <cli/CommandLine.h>
#include <cli/EditOptions.h>
#include <cli/ExitStatus.h>
#include <cli/SizeArgument.h>
#include <cli/StandardOutput.h>
#include <cli/files/AtomicFile.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/formfile/FormLengths.h>
#include <cli/formfile/PrintableText.h>
#include <cli/qt/DesignCommand.h>
#include <cli/qt/EditCommand.h>
#include <cli/qt/FormWindow.h>
#include <cli/qt/PrintCommand.h>
#include <cli/qt/RunCommand.h>
#include <cli/qt/SuggestCommand.h>
#include <cli/qt/UiForm.h>
#include <cli/qt/UiWindow.h>
#include <fitwell/Version.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/qt/host/QtScreen.h>

#include <CLI/CLI.hpp>
#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using fitwell::cli::kBadInput;
using fitwell::cli::kFindings;
using fitwell::cli::kSucceeded;

namespace {

// The pixels a --size with a px suffix gives, at the 15 twips a pixel that export writes forms in.
constexpr float kTwipsPerPixel = 15;

// --size in twips (9000x6000) or in pixels (600x400px), as a Qt developer measures a form.
fitwell::cli::FormSize QtSizeArgument(const std::string& text) {
  constexpr std::string_view kPixels = "px";
  if (!text.ends_with(kPixels)) return fitwell::cli::ParseSizeArgument(text);
  const fitwell::cli::FormSize pixels =
      fitwell::cli::ParseSizeArgument(text.substr(0, text.size() - kPixels.size()));
  const auto twips = [&](float length) {
    if (length != std::floor(length) || !fitwell::FitsTwips(length * kTwipsPerPixel)) {
      throw CLI::ValidationError("--size", "pixels are whole numbers of a form's size: " + text);
    }
    return fitwell::PixelsToTwips(fitwell::RoundToInt32(length), kTwipsPerPixel);
  };
  return {twips(pixels.width), twips(pixels.height)};
}

// Qt paints a window's widgets recursively, a frame for each sibling that meets the area painted
// (QWidgetPrivate::paintSiblingsRecursive, from QWidgetRepaintManager::paintAndFlush as a window
// is exposed), so the largest form a .ui may hold (100000 widgets side by side), painted on
// screen, needs several times the usual 8 MB of stack. Only the commands that let Qt paint a form
// raise the limit: a printed form is never painted and a picture is drawn in tiles
// (FormPicture.h). The main thread's stack grows on demand up to this limit, within the room the
// system leaves below it.
constexpr rlim_t kStackBytes = 120 * 1024 * 1024;

void RaiseStackLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kStackBytes) {
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY ? kStackBytes : std::min(kStackBytes, limit.rlim_max);
    setrlimit(RLIMIT_STACK, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Fitwell in real windows: run a form file, or design its rules"};
  app.set_version_flag("--version", std::string("fitwell-qt ") + fitwell::kVersionText);
  app.require_subcommand(1);

  std::string file;
  std::vector<std::string> screenshot_paths;
  std::vector<std::string> sizes;
  auto* run = app.add_subcommand("run", "Open the form as a real window that follows its rules");
  run->add_option("FORM", file, "form file (JSON) or Qt Designer form (.ui)")->required();
  run->add_option("--screenshot", screenshot_paths,
                  "render the window without a display and write this PNG; repeat with --size, "
                  "or give one without --size for the design size")
      ->take_all();
  run->add_option("--size", sizes,
                  "the form size WIDTHxHEIGHT in twips, or WIDTHxHEIGHTpx in pixels, for the "
                  "--screenshot in the same place, or "
                  "with --print a size to resize to")
      ->take_all();
  bool print = false;
  run->add_flag("--print", print,
                "show the form offscreen unless told otherwise, and print after it is shown and "
                "after each --size what fitwell preview prints, read back from the widgets")
      ->excludes("--screenshot");

  auto* design = app.add_subcommand(
      "design", "Open the form in design mode with its property window; Apply saves the file");
  design->add_option("FORM", file, "form file (JSON) or Qt Designer form (.ui)")->required();
  std::string design_screenshot;
  std::string design_line;
  design->add_option("--screenshot", design_screenshot,
                     "render the design window with the definition dialog open into this PNG, "
                     "without a display, and exit");
  design
      ->add_option("--line", design_line,
                   "with --screenshot: the rule whose dialog to open, such as cmdGo(2) or "
                   "cmdGo.2; the first line by default")
      ->needs(design->get_option("--screenshot"));

  std::string output;
  auto* export_command =
      app.add_subcommand("export", "Write the form file a Qt Designer form (.ui) stands for");
  export_command->add_option("FORM", file, "Qt Designer form (.ui)")->required();
  export_command->add_option("OUT", output, "the form file (JSON) to write")->required();

  auto* check = app.add_subcommand(
      "check",
      "Run the form at its minimum, design and maximum size and report controls that leave it, "
      "lose their size or newly overlap; exit 1 when anything is found");
  check->add_option("FORM", file, "Qt Designer form (.ui) or form file (JSON)")->required();
  std::vector<std::string> check_sizes;
  check
      ->add_option("--size", check_sizes,
                   "another form size WIDTHxHEIGHT in twips, or WIDTHxHEIGHTpx in pixels; repeat")
      ->take_all();
  bool json = false;
  check->add_flag("--json", json, "one JSON object per finding");

  fitwell::cli::EditArguments edit_arguments;
  auto* edit = app.add_subcommand(
      "edit",
      "Edit a Fitwell's settings and one rule of a Qt Designer form (.ui) as fitwell edit edits a "
      "form file's; only the Fitwell's settings string changes");
  edit->add_option("FORM", file, "Qt Designer form (.ui), edited in place")->required();
  fitwell::cli::AddEditOptions(
      *edit, edit_arguments, "in twips, or in pixels with px (15 twips a pixel, as export counts)");

  auto* suggest = app.add_subcommand(
      "suggest",
      "Suggest a rule for every control of a Qt Designer form (.ui) and the form's minimum size, "
      "as fitwell suggest does for a form file; exit 1 when check finds anything");
  suggest->add_option("FORM", file, "Qt Designer form (.ui)")->required();
  bool suggest_write = false;
  suggest->add_flag("--write", suggest_write,
                    "store the rules into the .ui; only the Fitwell's settings string changes");
  bool suggest_keep = false;
  suggest->add_flag("--keep", suggest_keep,
                    "keep every rule whose values differ from a new rule's and suggest the others");

  std::vector<fitwell::cli::qt::Screenshot> screenshots;
  std::vector<fitwell::cli::FormSize> check_given;
  std::vector<fitwell::cli::FormSize> print_sizes;
  const auto status = fitwell::cli::ParseCommandLine(app, argc, argv, [&] {
    if (*edit) {
      fitwell::cli::FinishEditArguments(
          *edit, edit_arguments, static_cast<std::int32_t>(fitwell::cli::qt::kUiTwipsPerPixel));
      return;
    }
    for (const std::string& size : check_sizes) {
      check_given.push_back(QtSizeArgument(size));
    }
    if (print) {
      for (const std::string& size : sizes) {
        print_sizes.push_back(QtSizeArgument(size));
      }
      return;
    }
    // One --screenshot alone shoots the form at its design size.
    if (screenshot_paths.size() == 1 && sizes.empty()) {
      screenshots.push_back({screenshot_paths.front(), std::nullopt});
      return;
    }
    if (screenshot_paths.size() != sizes.size()) {
      throw CLI::ValidationError("--screenshot",
                                 "each --screenshot needs one --size, or one alone none");
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      screenshots.push_back({screenshot_paths[i], QtSizeArgument(sizes[i])});
    }
  });
  if (status) return *status;
  if (*design || (*run && !print && screenshots.empty())) RaiseStackLimit();

  // Pictures need no display: unless told otherwise, Qt renders them offscreen.
  if (!screenshots.empty() || !design_screenshot.empty() || print || *export_command || *check ||
      *edit || *suggest) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  QApplication application(argc, argv);
  try {
    if (*design) {
      std::optional<fitwell::cli::qt::DesignScreenshot> shot;
      if (!design_screenshot.empty()) {
        shot = fitwell::cli::qt::DesignScreenshot{design_screenshot, std::nullopt};
        if (!design_line.empty()) shot->line = design_line;
      }
      return fitwell::cli::qt::DesignForm(file, shot);
    }
    if (*edit) {
      if (!fitwell::cli::qt::IsUiFile(file)) {
        std::cerr << "fitwell-qt: " << file
                  << ": edit takes a Qt Designer form (.ui); fitwell edit edits form files\n";
        return kBadInput;
      }
      const auto edited = fitwell::cli::qt::EditUiForm(file, edit_arguments.edit);
      fitwell::cli::ReportEdit(edited, edit_arguments.edit.control, "fitwell-qt", std::cout,
                               std::cerr);
      return fitwell::cli::StatusOnceFlushed("fitwell-qt", kSucceeded, true);
    }
    if (*suggest) {
      if (!fitwell::cli::qt::IsUiFile(file)) {
        std::cerr << "fitwell-qt: " << file
                  << ": suggest takes a Qt Designer form (.ui); fitwell suggest takes form files\n";
        return kBadInput;
      }
      const fitwell::cli::SuggestedRules suggested =
          fitwell::cli::qt::SuggestUiForm(file, suggest_write, suggest_keep);
      const bool clean = fitwell::cli::PrintSuggestion(suggested, std::cout);
      if (!suggested.dropped.empty()) {
        std::cerr << "fitwell-qt: " << fitwell::cli::Printable(suggested.control)
                  << ": the save left out " << suggested.dropped.size()
                  << " stored entries the control does not read\n";
      }
      return fitwell::cli::StatusOnceFlushed("fitwell-qt", clean ? kSucceeded : kFindings);
    }
    if (*check) {
      const fitwell::cli::FormFile form = fitwell::cli::qt::IsUiFile(file)
                                              ? fitwell::cli::qt::ReadUiForm(file).ToFormFile()
                                              : fitwell::cli::ReadScenarioFile(file).form_file;
      fitwell::cli::RefuseLengthsBeyondTwips(form, file);
      const fitwell::qt::QtScreen screen;
      const fitwell::design::PixelGrid grid{screen.TwipsPerPixelX(), screen.TwipsPerPixelY()};
      const bool clean = fitwell::cli::PrintCheck(fitwell::cli::CheckForm(form, check_given, grid),
                                                  json, std::cout);
      return fitwell::cli::StatusOnceFlushed("fitwell-qt", clean ? kSucceeded : kFindings);
    }
    if (*export_command) {
      if (!fitwell::cli::qt::IsUiFile(file)) {
        std::cerr << "fitwell-qt: " << file << ": export takes a Qt Designer form (.ui)\n";
        return kBadInput;
      }
      fitwell::cli::RefuseOverwritingInput(output, file);
      fitwell::cli::RefuseUnwritable(output);
      fitwell::cli::WriteFormFile(output, fitwell::cli::qt::ReadUiForm(file).ToFormFile());
      return kSucceeded;
    }
    // A .ui runs as a program loads it; a form file as its widgets.
    std::unique_ptr<fitwell::cli::qt::ShownForm> window;
    if (fitwell::cli::qt::IsUiFile(file)) {
      window = std::make_unique<fitwell::cli::qt::UiWindow>(fitwell::cli::qt::ReadUiForm(file));
    } else {
      const fitwell::cli::ScenarioFile scenario = fitwell::cli::ReadScenarioFile(file);
      if (!scenario.steps.empty()) {
        std::cerr << "fitwell-qt: " << file << " has steps: run takes a form file\n";
        return kBadInput;
      }
      fitwell::cli::RefuseLengthsBeyondTwips(scenario.form_file, file);
      window = std::make_unique<fitwell::cli::qt::FormWindow>(scenario.form_file, true);
    }
    for (const auto& screenshot : screenshots) {
      fitwell::cli::RefuseOverwritingInput(screenshot.path, file);
      fitwell::cli::RefuseUnwritable(screenshot.path);
    }
    if (print) {
      return fitwell::cli::StatusOnceFlushed(
          "fitwell-qt", fitwell::cli::qt::PrintForm(*window, print_sizes, std::cout));
    }
    return fitwell::cli::qt::RunForm(*window, screenshots);
  } catch (const fitwell::cli::InvalidFileError& e) {
    std::cerr << "fitwell-qt: " << e.what() << '\n';
    return kBadInput;
  } catch (const fitwell::cli::EditRefusedError& e) {
    std::cerr << "fitwell-qt: edit refused: " << e.what() << '\n';
    return kBadInput;
  } catch (const CLI::ValidationError& e) {
    std::cerr << "fitwell-qt: " << e.what() << '\n';
    return kBadInput;
  } catch (const fitwell::Error& e) {
    // Input no check foresaw: a message and the status of bad input, never an abort.
    std::cerr << "fitwell-qt: " << e.what() << '\n';
    return kBadInput;
  } catch (const std::bad_alloc&) {
    std::cerr << "fitwell-qt: not enough memory for this form\n";
    return kBadInput;
  }
}
