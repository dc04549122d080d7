#include <cli/Simulate.h>

#include <cli/JsonNumbers.h>
#include <cli/Stage.h>

namespace fitwell::cli {

void Simulate(const ScenarioFile& scenario, std::ostream& out) {
  Stage stage(scenario.form_file, scenario.user_mode);
  int number = 0;
  for (const Step& step : scenario.steps) {
    Stage::Outcome outcome = stage.Play(step);
    nlohmann::ordered_json line{{"step", ++number},
                                {"op", step.op},
                                {"error", outcome.error ? nlohmann::ordered_json(*outcome.error)
                                                        : nlohmann::ordered_json()},
                                {"events", std::move(outcome.events)},
                                {"notifications", stage.Notifications()}};
    const nlohmann::ordered_json state = stage.Snapshot();
    for (const auto& [key, value] : state.items()) line[key] = value;
    if (outcome.value) line["value"] = *outcome.value;
    if (outcome.bag) line["bag"] = *outcome.bag;
    out << JsonText(line) << '\n';
  }
}

}  // namespace fitwell::cli
