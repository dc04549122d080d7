#pragma once

#include <cli/formfile/FormFile.h>

#include <ostream>

namespace fitwell::cli {

// Plays every step of the scenario and writes one JSON line per step: what happened and the whole
// state after it. A failing step is reported in its line and the next step still runs.
void Simulate(const ScenarioFile& scenario, std::ostream& out);

}  // namespace fitwell::cli
