// Reading and writing a form file of N rules, and the fitwell command as a whole process.

#include "BenchForm.h"

#include <cli/FormFileIo.h>
#include <fitwell/host/Conversions.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace fitwell::bench {

namespace {

// Where the benchmarks keep their form files: inside the build folder.
std::filesystem::path WorkFile(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(FITWELL_BENCH_WORK_DIR) / "forms";
  std::filesystem::create_directories(folder);
  return folder / name;
}

std::string Length(const std::optional<float>& value) {
  const float v = value.value();
  if (std::trunc(v) == v) return std::to_string(static_cast<std::int64_t>(v));
  return ShortestFloatText(v);
}

std::string Quoted(const std::string& text) {
  for (const char c : text) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
      throw std::logic_error("the generated form has a name that needs escaping");
    }
  }
  return '"' + text + '"';
}

std::string BagValueText(const BagValue& value) {
  if (const auto* b = std::get_if<Boolean>(&value)) return *b != kFalse ? "true" : "false";
  if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    // A float32 value is written with a fraction or an exponent, so that it reads back as one.
    std::string text = ShortestFloatText(*f);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
  }
  return Quoted(std::get<std::string>(value));
}

// The generated form's file text, written here rather than by the command's writer so that the
// read benchmark's input does not depend on what it measures beside it. Reading it back must give
// the same form (checked before timing).
std::string GeneratedFormText(const cli::FormFile& file) {
  std::string text =
      "{\n  \"screen\": {\"width\": 15360, \"height\": 11520, \"twipsPerPixelX\": 15, "
      "\"twipsPerPixelY\": 15},\n";
  text += "  \"form\": {\"name\": " + Quoted(file.form.name) +
          ", \"width\": " + Length(file.form.width) + ", \"height\": " + Length(file.form.height) +
          "},\n";
  text += "  \"members\": [\n";
  for (std::size_t m = 0; m < file.members.size(); ++m) {
    const cli::MemberSpec& member = file.members[m];
    text += "    {\"type\": " + Quoted(member.type);
    if (member.kind != cli::MemberSpec::Kind::HostForm) {
      text += ", \"name\": " + Quoted(*member.name) + ", \"left\": " + Length(member.left) +
              ", \"top\": " + Length(member.top) + ", \"width\": " + Length(member.width) +
              ", \"height\": " + Length(member.height);
    }
    if (member.properties) {
      text += ", \"properties\": {\n";
      for (std::size_t i = 0; i < member.properties->size(); ++i) {
        const cli::BagEntry& entry = (*member.properties)[i];
        text += "      " + Quoted(entry.key) + ": " + BagValueText(entry.value);
        text += i + 1 < member.properties->size() ? ",\n" : "\n";
      }
      text += "    }";
    }
    text += m + 1 < file.members.size() ? "},\n" : "}\n";
  }
  text += "  ]\n}\n";
  return text;
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

void CountControls(benchmark::State& state, std::int64_t controls) {
  state.SetItemsProcessed(state.iterations() * controls);
  state.counters["time_per_control"] =
      benchmark::Counter(static_cast<double>(state.iterations() * controls),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The form file's reader refuses a file beyond its limits (cli/FormFileIo.cpp); the benchmark
// then says so instead of timing a refusal.
bool ReadsBack(benchmark::State& state, const std::filesystem::path& path,
               const cli::FormFile& expected) {
  try {
    if (cli::ReadScenarioFile(path).form_file == expected) return true;
    state.SkipWithError("the form file does not read back as the form");
  } catch (const cli::InvalidFileError& e) {
    state.SkipWithError((std::string("not run: the reader refuses the file: ") + e.what()).c_str());
  }
  return false;
}

void BM_FormFileRead(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const cli::FormFile expected = BenchFormFile(n);
  const std::filesystem::path path = WorkFile("read-" + std::to_string(n) + ".json");
  WriteText(path, GeneratedFormText(expected));
  if (!ReadsBack(state, path, expected)) return;
  for (auto _ : state) benchmark::DoNotOptimize(cli::ReadScenarioFile(path));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  CountControls(state, n);
}

void BM_FormFileWrite(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const cli::FormFile form = BenchFormFile(n);
  const std::filesystem::path path = WorkFile("write-" + std::to_string(n) + ".json");
  for (auto _ : state) cli::WriteFormFile(path, form);
  if (!ReadsBack(state, path, form)) return;
  CountControls(state, n);
}

// Runs the command with its output sent to /dev/null; its exit status, or -1. With peak, the
// process's peak resident memory in kilobytes.
int RunCommand(const std::vector<std::string>& arguments, long* peak = nullptr) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return -1;
  if (peak != nullptr) *peak = usage.ru_maxrss;
  return WEXITSTATUS(status);
}

// fitwell preview on a generated form of 1000 controls with 200 --size steps, as a whole process:
// start-up, reading the file, every pass and printing every step.
void BM_PreviewCommand(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto steps = static_cast<std::int32_t>(state.range(1));
  const std::filesystem::path path = WorkFile("preview-" + std::to_string(n) + ".json");
  WriteText(path, GeneratedFormText(BenchFormFile(n)));
  std::vector<std::string> arguments = {FITWELL_COMMAND_PATH, "preview", path.string()};
  for (std::int32_t step = 1; step <= steps; ++step) {
    const Twips less = step % 2 == 1 ? kSwing : 0;
    arguments.push_back("--size");
    arguments.push_back(std::to_string(kFormWidth - less) + "x" +
                        std::to_string(kFormHeight - less));
  }
  for (auto _ : state) {
    if (RunCommand(arguments) != 0) {
      state.SkipWithError("fitwell preview failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * n * steps);
  state.counters["time_per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations() * steps),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// fitwell edit of one rule of a generated form of N controls, as a whole process: start-up,
// reading and locking the file, loading the control, the Controls page and the dialog, and the
// save. Each run ticks or clears the same line, so the file stays the same size. The peak memory
// of the process is reported against the file's size.
void BM_EditCommand(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::filesystem::path path = WorkFile("edit-" + std::to_string(n) + ".json");
  WriteText(path, GeneratedFormText(BenchFormFile(n)));
  const auto file_bytes = static_cast<double>(std::filesystem::file_size(path));
  long peak_kilobytes = 0;
  bool active = false;
  for (auto _ : state) {
    const std::vector<std::string> arguments = {FITWELL_COMMAND_PATH, "edit",      path.string(),
                                                "Fitwell1",           "txtField1", "--active",
                                                active ? "yes" : "no"};
    active = !active;
    long kilobytes = 0;
    if (RunCommand(arguments, &kilobytes) != 0) {
      state.SkipWithError("fitwell edit failed");
      return;
    }
    peak_kilobytes = std::max(peak_kilobytes, kilobytes);
  }
  CountControls(state, n);
  state.counters["bytes"] = file_bytes;
  state.counters["peak_memory_per_file_byte"] =
      static_cast<double>(peak_kilobytes) * 1024 / file_bytes;
}

}  // namespace

BENCHMARK(BM_EditCommand)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FormFileRead)->ArgsProduct({kControlCounts})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFileWrite)->ArgsProduct({kControlCounts})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewCommand)
    ->Args({1000, 200})
    ->ArgNames({"controls", "steps"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace fitwell::bench
