/*
 * Turns the way CLI11 parsing ends into an exit status, or into nothing when the command should go
 * on.
 */
#include <cli/CommandLine.h>

namespace fitwell::cli {

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv,
                                    const std::function<void()>& check) {
  try {
    app.parse(argc, argv);
    if (check) check();
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // ParseError is also the base of the help and version exceptions, so it is caught last.
    app.exit(e);
    return kBadInput;
  }
  return std::nullopt;
}

}  // namespace fitwell::cli
