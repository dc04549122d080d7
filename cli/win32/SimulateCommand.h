#pragma once

// fitwell-win32 simulate: a scenario's steps played on a form of real windows, each printed as the
// line fitwell simulate prints, with what a real window shows of it: the step, the op, the error,
// the events the controls raised, the form's size and window state, every member with a place (the
// Fitwell members have no window), a get's value and a save's bag.

#include <cli/formfile/FormFile.h>

#include <ostream>

namespace fitwell::cli::win32 {

// Plays every step of a form that runs: load is the form's first showing (which raises Load and
// then Resize at its own size), resize a program's resize, drag the user's, minimize, restore and
// maximize the window's own commands, unload the window's end; the host program's calls go through
// the automation layer, and the member steps make, change and destroy child windows. A scenario
// that does not run the form is refused, and so is a step a real form cannot take: the design-time
// views', a member losing part of its place, a second open or load; the lines before it are
// printed. Returns the process's exit status.
int SimulateOnWindows(const ScenarioFile& scenario, std::ostream& out);

}  // namespace fitwell::cli::win32
