#pragma once

// The command line of the fitwell commands: help and version end the command with status 0, bad
// arguments with kBadInput and a message.

#include <cli/ExitStatus.h>

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>

namespace fitwell::cli {

// Parses the arguments, then runs check, which may throw CLI::ParseError for arguments that are
// wrong only together. Returns the status to end the command with, or nothing to go on.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv,
                                    const std::function<void()>& check = {});

}  // namespace fitwell::cli
