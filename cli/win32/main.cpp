// fitwell-win32: a form file's form as real Win32 windows.
//
//   fitwell-win32 run FORM.json                              show it until it is closed
//   fitwell-win32 run FORM.json --print [--size WxH]...      print what fitwell preview prints
//   fitwell-win32 run FORM.json --screenshot OUT.png [--size WxH] ...
//   fitwell-win32 simulate SCENARIO.json                   fitwell simulate's lines, as real
//                                                          windows play a form that runs
//
// Sizes are outer sizes in twips (9000x6000). Each --screenshot takes the --size after it, if
// any: without one it pictures the form at the size it has then.

#include <cli/ExitStatus.h>
#include <cli/StandardOutput.h>
#include <cli/files/InvalidFileError.h>
#include <cli/files/RegularFile.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/win32/RunCommand.h>
#include <cli/win32/SimulateCommand.h>
#include <fitwell/host/Failure.h>

#include <charconv>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fitwell::cli::FormSize;

constexpr char kUsage[] =
    "usage: fitwell-win32 run FORM.json [--print] [--size WIDTHxHEIGHT]... "
    "[--screenshot OUT.png [--size WIDTHxHEIGHT]]...\n"
    "       fitwell-win32 simulate SCENARIO.json\n";

// WIDTHxHEIGHT in twips, each a number with an optional fraction.
std::optional<FormSize> ParseSize(std::string_view text) {
  const auto take = [&](float& value) {
    std::size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) {
      ++end;
    }
    if (end == 0 || std::from_chars(text.data(), text.data() + end, value).ec != std::errc()) {
      return false;
    }
    text.remove_prefix(end);
    return true;
  };
  FormSize size{};
  if (!take(size.width) || text.empty() || (text.front() != 'x' && text.front() != 'X')) {
    return std::nullopt;
  }
  text.remove_prefix(1);
  if (!take(size.height) || !text.empty()) return std::nullopt;
  return size;
}

int Refuse(const std::string& why) {
  std::cerr << "fitwell-win32: " << why << '\n' << kUsage;
  return fitwell::cli::kBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "simulate") {
    try {
      const std::string& path = arguments[1];
      return fitwell::cli::StatusOnceFlushed(
          "fitwell-win32",
          fitwell::cli::win32::SimulateOnWindows(
              fitwell::cli::ParseScenario(fitwell::cli::ReadRegularFile(path), path), std::cout));
    } catch (const fitwell::cli::InvalidFileError& error) {
      std::cerr << "fitwell-win32: " << error.what() << '\n';
      return fitwell::cli::kBadInput;
    }
  }
  if (arguments.size() < 2 || arguments[0] != "run") return Refuse("run and a form file, please");
  const std::string& path = arguments[1];
  bool print = false;
  std::vector<FormSize> sizes;
  std::vector<fitwell::cli::win32::Screenshot> screenshots;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--print") {
      print = true;
      continue;
    }
    if (i + 1 == arguments.size()) return Refuse(argument + " needs a value");
    const std::string& value = arguments[++i];
    if (argument == "--screenshot") {
      screenshots.push_back({value, std::nullopt});
    } else if (argument == "--size") {
      const std::optional<FormSize> size = ParseSize(value);
      if (!size) return Refuse("--size: not WIDTHxHEIGHT in twips: " + value);
      if (!screenshots.empty()) {
        if (screenshots.back().size) return Refuse("each --screenshot takes one --size");
        screenshots.back().size = size;
      } else {
        sizes.push_back(*size);
      }
    } else {
      return Refuse("unknown option " + argument);
    }
  }
  if (print && !screenshots.empty()) return Refuse("--print and --screenshot exclude each other");
  if (!print && !sizes.empty()) return Refuse("--size comes with --print or after --screenshot");
  try {
    const fitwell::cli::ScenarioFile scenario =
        fitwell::cli::ParseScenario(fitwell::cli::ReadRegularFile(path), path);
    if (print) {
      return fitwell::cli::StatusOnceFlushed(
          "fitwell-win32", fitwell::cli::win32::PrintForm(scenario.form_file, sizes, std::cout));
    }
    return fitwell::cli::win32::RunForm(scenario.form_file, screenshots);
  } catch (const fitwell::cli::InvalidFileError& error) {
    std::cerr << "fitwell-win32: " << error.what() << '\n';
    return fitwell::cli::kBadInput;
  } catch (const fitwell::Error& error) {
    std::cerr << "fitwell-win32: " << error.what() << '\n';
    return fitwell::cli::kBadInput;
  } catch (const std::bad_alloc&) {
    std::cerr << "fitwell-win32: not enough memory for this form\n";
    return fitwell::cli::kBadInput;
  }
}
