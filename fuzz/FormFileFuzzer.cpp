// Form-file bytes: read, open the controls, load, resize and drag, save every Fitwell's bag into
// the form and write the file; the written file must read back to the same form, bags included,
// and print again as the same bytes.

#include <cli/formfile/FormFileIo.h>
#include <cli/stage/Stage.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using fitwell::cli::FormFile;
using fitwell::cli::MemberSpec;
using fitwell::cli::Step;
using fitwell::cli::StepOp;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_formfile: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The steps a user takes with a form: sizes relative to its own, so that controls move, shrink to
// their minimums and come back.
std::vector<Step> UserSteps(const FormFile& form) {
  const float width = form.form.width;
  const float height = form.form.height;
  return {Step{.op = StepOp::Open},
          Step{.op = StepOp::Load},
          Step{.op = StepOp::Resize, .width = width * 0.5f, .height = height * 0.5f},
          Step{.op = StepOp::Drag, .width = width * 1.5f, .height = height * 0.75f},
          Step{.op = StepOp::Drag, .width = width * 0.25f, .height = height * 2},
          Step{.op = StepOp::Resize, .width = width, .height = height},
          Step{.op = StepOp::Maximize}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fitwell::cli::ScenarioFile scenario;
  try {
    scenario = fitwell::cli::ParseScenario(text, "fuzz.json");
  } catch (const fitwell::cli::InvalidFileError&) {
    return 0;
  }

  FormFile saved = scenario.form_file;
  {
    fitwell::cli::Stage stage(scenario.form_file, scenario.user_mode);
    for (const Step& step : UserSteps(scenario.form_file)) stage.Play(step);

    // The instances are the Fitwell members in member order, as no step added or removed one.
    const auto instances = stage.Instances();
    std::size_t next = 0;
    for (MemberSpec& member : saved.members) {
      if (member.kind != MemberSpec::Kind::Fitwell) continue;
      fitwell::memory::InMemoryPropertyBag bag;
      try {
        instances.at(next++).second->WriteProperties(bag);
      } catch (const fitwell::Error& error) {
        Fail("WriteProperties failed", error.what());
      }
      fitwell::cli::BagEntries entries;
      for (const auto& entry : bag.entries()) entries.Add(entry.name, entry.value);
      member.properties = std::move(entries);
    }
  }

  std::string written;
  try {
    written = fitwell::cli::FormFileText(saved);
  } catch (const fitwell::cli::InvalidFileError& error) {
    Fail("a form that was read could not be written", error.what());
  }
  fitwell::cli::ScenarioFile read_back;
  try {
    read_back = fitwell::cli::ParseScenario(written, "written.json");
  } catch (const fitwell::cli::InvalidFileError& error) {
    Fail("the written file does not read back", std::string(error.what()) + "\n" + written);
  }
  if (!(read_back.form_file == saved)) Fail("the written file reads back differently", written);
  // What was read back keeps the written order of its keys, and so prints as the same bytes.
  try {
    if (fitwell::cli::FormFileText(read_back.form_file) != written) {
      Fail("the written file is written differently once read back", written);
    }
  } catch (const fitwell::cli::InvalidFileError& error) {
    Fail("a written file that was read back could not be written", error.what());
  }
  return 0;
}
