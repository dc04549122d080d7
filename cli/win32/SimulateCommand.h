#pragma once

// fitwell-win32 simulate: a scenario's steps played on a form of real windows, each printed as the
// line fitwell simulate prints, with what a real window shows of it: the step, the op, the form's
// size and window state, and every member with a place (the Fitwell members have no window).

#include <cli/formfile/FormFile.h>

#include <ostream>

namespace fitwell::cli::win32 {

// Plays the steps a real window can: open, load (the form's first showing, which raises Load and
// then Resize at its own size), resize, drag, minimize and restore; the first step of any other op
// ends the run, as what follows it would differ. A scenario that does not run the form is refused.
// Returns the process's exit status.
int SimulateOnWindows(const ScenarioFile& scenario, std::ostream& out);

}  // namespace fitwell::cli::win32
