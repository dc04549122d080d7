// Scenario text played by the simulate command's engine in this process: every line it prints
// must be one JSON object, one per step.

#include <cli/Simulate.h>
#include <cli/formfile/FormFileIo.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fitwell::cli::ScenarioFile scenario;
  try {
    scenario = fitwell::cli::ParseScenario(text, "fuzz.json");
  } catch (const fitwell::cli::InvalidFileError&) {
    return 0;
  }

  std::ostringstream out;
  fitwell::cli::Simulate(scenario, out);

  std::istringstream lines(out.str());
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    if (!nlohmann::json::accept(line) || !nlohmann::json::parse(line).is_object()) {
      std::fprintf(stderr, "fuzz_scenario: line %zu is no JSON object:\n%s\n", count + 1,
                   line.c_str());
      std::abort();
    }
  }
  if (count != scenario.steps.size()) {
    std::fprintf(stderr, "fuzz_scenario: %zu lines for %zu steps\n", count, scenario.steps.size());
    std::abort();
  }
  return 0;
}
