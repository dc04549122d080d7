// The fitwell command: preview, simulate and list the rules of a form file.

#include <cli/AtomicFile.h>
#include <cli/FormFileIo.h>
#include <cli/Preview.h>
#include <cli/Rules.h>
#include <cli/Simulate.h>
#include <fitwell/Version.h>

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>

namespace {

constexpr int kBadInput = 2;

fitwell::cli::FormSize ParseSize(const std::string& text) {
  static const std::regex kSize(R"(\s*([0-9]+(?:\.[0-9]+)?)\s*[xX]\s*([0-9]+(?:\.[0-9]+)?)\s*)");
  std::smatch match;
  if (!std::regex_match(text, match, kSize)) {
    throw CLI::ValidationError(
        "--size", "expected WIDTHxHEIGHT in twips, such as 9000x6000, got \"" + text + "\"");
  }
  return {std::stof(match[1]), std::stof(match[2])};
}

}  // namespace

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

  auto* simulate = app.add_subcommand(
      "simulate",
      "Play a scenario's steps and print the full state after each, one JSON line a step");
  simulate->add_option("SCENARIO", file, "scenario file (JSON)")->required();

  auto* rules =
      app.add_subcommand("rules", "List each control's rule as the design-time list shows it");
  rules->add_option("FORM", file, "form or scenario file (JSON)")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kBadInput;
  }

  try {
    const fitwell::cli::ScenarioFile scenario = fitwell::cli::ReadScenarioFile(file);
    if (*simulate) {
      fitwell::cli::Simulate(scenario, std::cout);
    } else if (*rules) {
      fitwell::cli::PrintRules(scenario.form_file, std::cout);
    } else {
      std::vector<fitwell::cli::FormSize> steps;
      for (const std::string& size : sizes) steps.push_back(ParseSize(size));
      const auto frames = fitwell::cli::RunPreview(scenario.form_file, steps);
      fitwell::cli::PrintPreview(frames, std::cout);
      if (!svg_path.empty()) {
        fitwell::cli::WriteTextFile(svg_path, fitwell::cli::PreviewSvg(frames));
      }
    }
  } catch (const CLI::ValidationError& e) {
    std::cerr << "fitwell: " << e.what() << '\n';
    return kBadInput;
  } catch (const fitwell::cli::InvalidFileError& e) {
    std::cerr << "fitwell: " << e.what() << '\n';
    return kBadInput;
  }
  std::cout.flush();
  return std::cout ? EXIT_SUCCESS : kBadInput;
}
