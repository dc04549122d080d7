// Reading and writing a form file of N rules beside the floors of each, nlohmann's parser with
// nothing to do and plain printing of the same values, and the fitwell command as a whole process.

#include "AllocationCounter.h"
#include "BenchForm.h"
#include "CommandRuns.h"

#include <cli/files/TextOutput.h>
#include <cli/formfile/EntriesPropertyBag.h>
#include <cli/formfile/FormFileIo.h>
#include <fitwell/host/Conversions.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::bench {

namespace {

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
// The screen is larger than the form unless given.
std::string GeneratedFormText(const cli::FormFile& file, Twips screen_width = 15360,
                              Twips screen_height = 11520) {
  std::string text = "{\n  \"screen\": {\"width\": " + std::to_string(screen_width) +
                     ", \"height\": " + std::to_string(screen_height) +
                     ", \"twipsPerPixelX\": 15, \"twipsPerPixelY\": 15},\n";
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

void CountControls(benchmark::State& state, std::int64_t controls) {
  state.SetItemsProcessed(state.iterations() * controls);
  state.counters["time_per_control"] =
      benchmark::Counter(static_cast<double>(state.iterations() * controls),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The form file's reader refuses a file beyond its limits (cli/formfile/JsonDocument.cpp); the
// benchmark then says so instead of timing a refusal.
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

std::filesystem::path ReadFile(std::int32_t n) {
  return WorkFile("read-" + std::to_string(n) + ".json");
}

void BM_FormFileRead(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const cli::FormFile expected = BenchFormFile(n);
  const std::filesystem::path path = ReadFile(n);
  WriteText(path, GeneratedFormText(expected));
  if (!ReadsBack(state, path, expected)) return;
  const auto file_bytes = static_cast<double>(std::filesystem::file_size(path));
  std::int64_t peak = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const AllocationTotals before = CurrentAllocations();
    ResetPeak();
    {
      const cli::ScenarioFile read = cli::ReadScenarioFile(path);
      benchmark::DoNotOptimize(read);
      const AllocationTotals after = CurrentAllocations();
      peak = std::max(peak, after.peak_live_bytes - before.live_bytes);
      allocations = after.allocations - before.allocations;
    }
  }
  state.counters["bytes"] = file_bytes;
  // Everything the read holds at its most: the file's text, the parser's and the form it makes.
  state.counters["allocated_per_file_byte"] = static_cast<double>(peak) / file_bytes;
  state.counters["allocations"] = static_cast<double>(allocations);
  CountControls(state, n);
}

// The floor of reading: nlohmann's SAX parser over the same bytes with a handler that does
// nothing.
struct EmptyHandler {
  using Json = nlohmann::json;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(Json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }
};

void BM_FormFileTokenizer(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::string text = GeneratedFormText(BenchFormFile(n));
  for (auto _ : state) {
    EmptyHandler handler;
    if (!nlohmann::json::sax_parse(text, &handler)) {
      state.SkipWithError("the generated form is not JSON");
      return;
    }
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  CountControls(state, n);
}

// The writer's output as a save hands it to the file, a buffer at a time; here each buffer is
// only counted, so that neither the file nor fresh memory for the whole text is timed.
class CountedOutput final : public cli::TextOutput {
 public:
  std::size_t bytes() const { return bytes_; }

 private:
  void Deliver(std::string_view piece) override {
    benchmark::DoNotOptimize(piece.data());
    bytes_ += piece.size();
  }

  std::size_t bytes_ = 0;
};

// The generated form with its bag as a control's save makes it, as edit writes it: the same
// entries in the same order, written through the property bag a control writes to.
cli::FormFile SavedBenchForm(std::int32_t n) {
  cli::FormFile form = BenchFormFile(n);
  cli::BagEntries& stored = *form.members.back().properties;
  cli::BagEntries saved;
  cli::EntriesPropertyBag bag(saved);
  for (std::size_t i = 0; i < stored.size(); ++i) bag.Write(stored.Key(i), stored.Value(i));
  stored = std::move(saved);
  return form;
}

void BM_FormFileWrite(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const cli::FormFile form = SavedBenchForm(n);
  const std::filesystem::path path = WorkFile("write-" + std::to_string(n) + ".json");
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountedOutput out;
    cli::PrintFormFile(form, out);
    out.Flush();
    bytes = out.bytes();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  cli::WriteFormFile(path, form);
  if (!ReadsBack(state, path, form)) return;
  CountControls(state, n);
}

void Append(std::string& out, std::string_view key, std::string_view value, int indent) {
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '"';
  out += key;
  out += "\": ";
  out += value;
  out += ",\n";
}

void AppendText(std::string& out, std::string_view key, std::string_view text, int indent) {
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '"';
  out += key;
  out += "\": \"";
  out += text;
  out += "\",\n";
}

template <typename T>
void AppendNumber(std::string& out, std::string_view key, T value, int indent) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  Append(out, key, std::string_view(text, static_cast<std::size_t>(end - text)), indent);
}

void AppendLength(std::string& out, std::string_view key, const std::optional<float>& value,
                  int indent) {
  if (!value) return;
  if (std::trunc(*value) == *value) {
    AppendNumber(out, key, static_cast<std::int64_t>(*value), indent);
  } else {
    AppendNumber(out, key, *value, indent);
  }
}

// The floor of writing: the same values in the same layout printed with std::to_chars into a
// string, with no check, no escape and no choice of order. The string keeps its memory from one
// print to the next, as the writer's buffer does.
void PrintFloor(const cli::FormFile& form, std::string& out) {
  out = "{\n  \"members\": [\n";
  for (const cli::MemberSpec& member : form.members) {
    out += "    {\n";
    AppendText(out, "type", member.type, 6);
    if (member.name) AppendText(out, "name", *member.name, 6);
    AppendLength(out, "left", member.left, 6);
    AppendLength(out, "top", member.top, 6);
    AppendLength(out, "width", member.width, 6);
    AppendLength(out, "height", member.height, 6);
    if (member.properties) {
      out += "      \"properties\": {\n";
      const cli::BagEntries& entries = *member.properties;
      for (std::size_t n = 0; n < entries.size(); ++n) {
        const std::string_view key = entries.Key(n);
        const cli::BagEntries::ValueView value = entries.View(n);
        if (const auto* b = std::get_if<Boolean>(&value)) {
          Append(out, key, *b != kFalse ? "true" : "false", 8);
        } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
          AppendNumber(out, key, *i, 8);
        } else if (const auto* f = std::get_if<float>(&value)) {
          AppendNumber(out, key, *f, 8);
        } else {
          AppendText(out, key, std::get<std::string_view>(value), 8);
        }
      }
      out += "      }\n";
    }
    out += "    },\n";
  }
  out += "  ]\n}\n";
}

void BM_FormFilePrintFloor(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const cli::FormFile form = BenchFormFile(n);
  std::string text;
  PrintFloor(form, text);  // the string's memory, made before the timing
  for (auto _ : state) {
    PrintFloor(form, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  CountControls(state, n);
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
  // The memory the generated form took goes back to the system, so that the forked command
  // starts from what this process still holds.
  malloc_trim(0);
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

// fitwell check of a generated form of N controls, as a whole process: start-up, reading the file,
// loading the control and the preview and check at each size. The screen is the form's size:
// on a larger one every control grows into its neighbours and the findings, every one of them
// printed, grow with the square of the controls. The peak memory of the process is reported
// against the file's size and per control.
void BM_CheckCommand(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::filesystem::path path = WorkFile("check-" + std::to_string(n) + ".json");
  WriteText(path, GeneratedFormText(BenchFormFile(n), kFormWidth, kFormHeight));
  const auto file_bytes = static_cast<double>(std::filesystem::file_size(path));
  malloc_trim(0);
  long peak_kilobytes = 0;
  const std::vector<std::string> arguments = {FITWELL_COMMAND_PATH, "check", path.string()};
  for (auto _ : state) {
    long kilobytes = 0;
    // 1: the check found something, as it does at the smaller size, where every control's width
    // and height reach 0.
    if (const int status = RunCommand(arguments, &kilobytes); status != 0 && status != 1) {
      state.SkipWithError("fitwell check failed");
      return;
    }
    peak_kilobytes = std::max(peak_kilobytes, kilobytes);
  }
  CountControls(state, n);
  state.counters["bytes"] = file_bytes;
  const double peak_bytes = static_cast<double>(peak_kilobytes) * 1024;
  state.counters["peak_memory_per_file_byte"] = peak_bytes / file_bytes;
  state.counters["peak_memory_per_control"] = peak_bytes / n;
}

// fitwell suggest of the same generated form as BM_CheckCommand, as a whole process: reading the
// file, the suggestion, the search for the form's minimum and the check of the suggested rules.
// Its counter ratio_to_check is its time over one fitwell check of the same form, timed here too.
void BM_SuggestCommand(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::filesystem::path path = WorkFile("suggest-" + std::to_string(n) + ".json");
  WriteText(path, GeneratedFormText(BenchFormFile(n), kFormWidth, kFormHeight));
  malloc_trim(0);
  const auto seconds_of = [](const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    const int status = RunCommand(arguments);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return status == 0 || status == 1 ? taken.count() : -1.0;
  };
  const double check = seconds_of({FITWELL_COMMAND_PATH, "check", path.string()});
  if (check < 0) {
    state.SkipWithError("fitwell check failed");
    return;
  }
  double suggest = 0;
  for (auto _ : state) {
    const double taken = seconds_of({FITWELL_COMMAND_PATH, "suggest", path.string()});
    if (taken < 0) {
      state.SkipWithError("fitwell suggest failed");
      return;
    }
    suggest += taken;
  }
  CountControls(state, n);
  state.counters["ratio_to_check"] = suggest / static_cast<double>(state.iterations()) / check;
}

}  // namespace

BENCHMARK(BM_CheckCommand)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SuggestCommand)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditCommand)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FormFileTokenizer)->ArgsProduct({kControlCounts})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFileRead)->ArgsProduct({kControlCounts})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFilePrintFloor)->ArgsProduct({kControlCounts})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormFileWrite)->ArgsProduct({kControlCounts})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewCommand)
    ->Args({1000, 200})
    ->ArgNames({"controls", "steps"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace fitwell::bench
