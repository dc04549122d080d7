/*
 * Plays a scenario on a stage and writes a JSON object on a line of its own from the callback that
 * receives each step's outcome. The web host, if given, is set before the first step is played.
 */
#include <cli/Simulate.h>

#include <cli/formfile/JsonNumbers.h>
#include <cli/stage/Stage.h>

namespace fitwell::cli {

void Simulate(const ScenarioFile& scenario, std::ostream& out) {
  Stage stage(scenario.form_file, scenario.user_mode);
  if (scenario.web_host) stage.SetWebHost(*scenario.web_host);
  stage.PlayAll(scenario.steps, [&](std::size_t number, const Step& step, Stage::Outcome& outcome) {
    nlohmann::ordered_json line{{"step", number},
                                {"op", StepOpName(step.op)},
                                {"error", outcome.error ? nlohmann::ordered_json(*outcome.error)
                                                        : nlohmann::ordered_json()},
                                {"events", std::move(outcome.events)},
                                {"messageBoxes", std::move(outcome.message_boxes)},
                                {"notifications", stage.Notifications()}};
    const nlohmann::ordered_json state = stage.Snapshot();
    // The state's entries go to the top level of the line, where one with a key already present
    // would replace it.
    for (const auto& [key, value] : state.items()) line[key] = value;
    // Unlike error, which is null when there is none, value and bag appear just for steps that
    // gave one.
    if (outcome.value) line["value"] = *outcome.value;
    if (outcome.bag) line["bag"] = *outcome.bag;
    out << JsonText(line) << '\n';
  });
}

}  // namespace fitwell::cli
