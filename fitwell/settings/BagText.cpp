/*
 * Parses a JSON object into typed bag entries and prints entries back as JSON. For reading,
 * nlohmann's SAX parser drives TextHandler, which tracks nesting and passes only the root object's
 * own members to a BagTextReader. That reader adds an entry at each key, types the value that
 * follows into this last entry, and notes faults while reading on, until Take hands everything
 * over. For printing, BagTextWriter collects entries in a buffer and passes it to the sink in
 * pieces, so End or Stop must come last to push out the rest.
 */
#include <fitwell/settings/BagText.h>

#include <fitwell/host/Conversions.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace fitwell::settings {

std::optional<std::int32_t> Int32Of(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// The whole text must be one number that fits: "12x", an empty text and "2147483648" all give no
// value.
std::optional<std::int32_t> Int32OfText(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// from_chars reports overflow and underflow with the same error, so the parser's double tells them
// apart: 1e39 gives no value, -1e-50 gives -0. Characters after the number are not checked, so the
// text must already be a whole literal.
std::optional<float> FloatOfText(std::string_view text, double number) {
  float value = 0;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc()) return value;
  // Too small for float32 is not out of its range: it is a signed zero.
  if (error == std::errc::result_out_of_range && std::fabs(number) < 1) {
    return static_cast<float>(number);
  }
  return std::nullopt;
}

// The spelling decides, not the value: 1.0 and 1e3 are no integer literals, so Number stores them
// as float32.
bool IntegerLiteral(std::string_view text) {
  return text.find_first_of(".eE") == std::string_view::npos;
}

void BagTextReader::Key(std::string_view name) {
  BagEntries& entries = read_.entries;
  // The entry is added before its value is known, and the value calls all write to the last entry.
  // A refused value leaves this placeholder in place.
  entries.Add(name, BagValue());
  const std::size_t position = entries.size() - 1;
  const auto key_at = [&](std::size_t i) { return entries.Key(i); };
  if (faults_ == Faults::First) {
    // One repeat is all the format reports.
    if (!read_.repeated && names_.Add(position, key_at)) read_.repeated = position;
    return;
  }
  // One flag for each entry, pushed before the lookup, so that told_ can be indexed by entry
  // position.
  told_.push_back(false);
  const auto earlier = names_.Add(position, key_at);
  if (!earlier) return;
  if (!read_.repeated) read_.repeated = position;
  // The earlier entry may itself be a repeat, whose key was told already.
  if (!told_[*earlier]) read_.loadable.push_back({position, std::string(kAppearsTwice)});
  // With a key at 0, 1 and 2, the repeat at 1 is told and marks both 0 and 1. At 2 either position
  // may come back as the earlier one, and both are marked, so the key is told once.
  told_[*earlier] = told_[position] = true;
}

void BagTextReader::Boolean(bool value) {
  read_.entries.SetValue(read_.entries.size() - 1, ToBoolean(value));
}

void BagTextReader::Integer(std::int64_t value) {
  if (const auto integer = Int32Of(value)) {
    read_.entries.SetValue(read_.entries.size() - 1, *integer);
    return;
  }
  // 2147483648 lands here: the entry holds the nearest float32, and the fault is marked as held
  // because a lenient reader can still use that value.
  read_.entries.SetValue(read_.entries.size() - 1, static_cast<float>(value));
  Refuse(kInt32Expected, std::to_string(value), true);
}

void BagTextReader::Number(std::string_view literal, double value) {
  const std::size_t last = read_.entries.size() - 1;
  if (IntegerLiteral(literal)) {
    if (const auto integer = Int32OfText(literal)) {
      read_.entries.SetValue(last, *integer);
      return;
    }
    // An integer literal beyond even float32, such as 1 with 39 zeros, gets no value, so its fault
    // counts as unheld.
    const auto widened = FloatOfText(literal, value);
    if (widened) read_.entries.SetValue(last, *widened);
    Refuse(kInt32Expected, literal, widened.has_value());
  } else if (const auto number = FloatOfText(literal, value)) {
    read_.entries.SetValue(last, *number);
  } else {
    Refuse(kLengthExpected, literal, false);
  }
}

void BagTextReader::String(std::string_view value) {
  read_.entries.SetValue(read_.entries.size() - 1, std::string(value));
}

void BagTextReader::Other(std::string_view found) {
  Refuse(kBagValueExpected, found, false);
}

// Files a fault against the last entry, so it must run before the next Key. One fault may go to
// several places: for 2147483648 and then null, refused names the first entry and unheld the
// second, and with Faults::Every the first is in loadable too. The early return saves building
// words nobody keeps.
void BagTextReader::Refuse(std::string_view expected, std::string_view found, bool held) {
  const bool first = !read_.refused;
  const bool first_unheld = !held && !read_.unheld;
  const bool every = held && faults_ == Faults::Every;
  if (!first && !first_unheld && !every) return;
  const EntryFault fault{read_.entries.size() - 1,
                         "expected " + std::string(expected) + ", found " + std::string(found)};
  if (first) read_.refused = fault;
  if (first_unheld) read_.unheld = fault;
  if (every) read_.loadable.push_back(fault);
}

BagRead BagTextReader::Take() {
  // In both fault modes names are looked up at least until the first repeat, so having none proves
  // the names distinct, and WriteBagText can skip its own check.
  if (!read_.repeated) read_.entries.MarkNamesDistinct();
  names_ = {};
  told_ = {};
  return std::exchange(read_, {});
}

namespace {

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(std::string message) {
  if (message.starts_with("[")) {
    const auto end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// nlohmann's SAX events of a whole text into the reader: the root must be an object, and what a
// value of it holds is skipped.
class TextHandler {
 public:
  using Json = nlohmann::json;

  explicit TextHandler(BagTextReader& reader) : reader_(reader) {}

  bool null() {
    return Value([&] { reader_.Other("null"); });
  }
  bool boolean(bool value) {
    return Value([&] { reader_.Boolean(value); });
  }
  bool number_integer(Json::number_integer_t value) {
    return Value([&] { reader_.Integer(value); });
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return Value([&] {
      // nlohmann hands on integers without a minus sign as unsigned. One beyond int64 goes on as
      // decimal digits, so that Number still sees an integer literal and refuses it as one.
      if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        reader_.Integer(static_cast<std::int64_t>(value));
      } else {
        reader_.Number(std::to_string(value), static_cast<double>(value));
      }
    });
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Value([&] { reader_.Number(text, value); });
  }
  bool string(Json::string_t& value) {
    return Value([&] { reader_.String(value); });
  }
  bool binary(Json::binary_t&) { return false; }  // JSON text has none
  bool start_object(std::size_t) {
    // In {"a":{"b":1}} the inner object is reported once as the value of a. Depth 2 then makes key
    // and Value ignore b and 1, and end_object returns to depth 1.
    if (depth_ == 1) reader_.Other("an object");
    ++depth_;
    return true;
  }
  bool key(Json::string_t& name) {
    if (depth_ == 1) reader_.Key(name);
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) reader_.Other("an array");
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    error_ = WithoutTag(error.what());
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // Depth 0 means the root itself is a plain value. Returning false stops the parser, with the
  // reason left in error_.
  template <typename Read>
  bool Value(const Read& read) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) read();
    return true;
  }
  bool NotAnObject() {
    error_ = "expected a JSON object of stored values";
    return false;
  }

  BagTextReader& reader_;
  std::size_t depth_ = 0;
  std::string error_;
};

}  // namespace

TextRead ReadBagText(std::string_view text, BagTextReader::Faults faults) {
  BagTextReader reader(faults);
  TextHandler handler(reader);
  // Only broken syntax or a root that is no object fails here, and what was read so far is
  // dropped. Faults of single values travel inside the bag instead.
  if (!nlohmann::json::sax_parse(text, &handler)) return {std::nullopt, handler.error()};
  return {reader.Take(), {}};
}

// The entries must be those the fault was found in, as it holds only a position.
std::string FaultText(const BagEntries& entries, const EntryFault& fault) {
  return std::string(entries.Key(fault.entry)) + ": " + fault.text;
}

// Eight bytes are tested at a time.
bool PrintsAsItIs(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  // A byte of word is zero (exact as a test of any byte).
  const auto any_zero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHigh; };
  const char* at = text.data();
  const char* const end = at + text.size();
  for (; end - at >= 8; at += 8) {
    // Copying allows any alignment, and byte order does not matter, as only the presence of a
    // refused byte counts.
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    // The terms catch bytes beyond ASCII, bytes below 0x20, quotes and backslashes; the XOR turns
    // a matching byte into zero. A borrow can wrongly flag a space next to a control byte, but
    // then that control byte refuses the word anyway.
    const std::uint64_t refused = (word & kHigh) | ((word - 0x20 * kOnes) & ~word & kHigh) |
                                  any_zero(word ^ ('"' * kOnes)) | any_zero(word ^ ('\\' * kOnes));
    if (refused != 0) return false;
  }
  for (; at != end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') return false;
  }
  return true;
}

double ShortestDouble(float value) {
  if (!std::isfinite(value)) return value;
  const std::string text = ShortestFloatText(value);
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

namespace {

// A buffer this large is handed on: a large bag is never held twice.
constexpr std::size_t kPieceBytes = 16 * 1024;

bool HasFractionOrExponent(std::string_view text) {
  return text.find_first_of(".e") != std::string_view::npos;
}

// A double as a form file prints it: a float's shortest text where the double is the one nearest
// that text, nlohmann's digits otherwise.
std::string DoubleText(double number) {
  // 2^128: beyond it no double comes from a float.
  if (std::fabs(number) < 0x1p128 && ShortestDouble(static_cast<float>(number)) == number) {
    // 0.1 comes here, as its float's text reads back as the same double. A third does not: its
    // float prints as 0.33333334, which is another double.
    std::string text = ShortestFloatText(static_cast<float>(number));
    if (!HasFractionOrExponent(text)) text += ".0";
    return text;
  }
  return nlohmann::json(number).dump();
}

}  // namespace

BagTextWriter::BagTextWriter(const TextLayout& layout, TextSink& out)
    : layout_(layout), out_(out) {}

std::optional<std::string> BagTextWriter::Entry(std::string_view key, const ValueView& value) {
  const auto* number = std::get_if<float>(&value);
  // Tested before anything is printed, so a refused entry leaves neither a comma nor a key behind.
  if (number != nullptr && layout_.indented && !std::isfinite(*number)) {
    return ShortestFloatText(*number) + " has no JSON number";
  }
  buffer_ += count_ == 0 ? '{' : ',';
  if (layout_.indented) {
    buffer_ += '\n';
    buffer_.append(2 * (layout_.depth + 1), ' ');
  }
  Text(key);
  buffer_ += layout_.indented ? ": " : ":";
  if (const auto* boolean = std::get_if<fitwell::Boolean>(&value)) {
    buffer_ += *boolean != kFalse ? "true" : "false";
  } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    // The longest int32, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    buffer_.append(digits, std::to_chars(digits, digits + sizeof digits, *integer).ptr);
  } else if (number != nullptr) {
    Float(*number);
  } else {
    Text(std::get<std::string_view>(value));
  }
  ++count_;
  // Checked between entries, so a piece may exceed the limit by the length of an entry.
  if (buffer_.size() >= kPieceBytes) Flush();
  return std::nullopt;
}

void BagTextWriter::Text(std::string_view text) {
  if (PrintsAsItIs(text)) {
    buffer_ += '"';
    buffer_ += text;
    buffer_ += '"';
    return;
  }
  if (layout_.indented) {
    // nlohmann's escapes, and its refusal of text that is not UTF-8, kept for the caller.
    try {
      // dump throws before anything is appended, so the buffer gains nothing for this string.
      // Printing goes on, and only the first reason is kept.
      buffer_ += nlohmann::json(text).dump();
    } catch (const nlohmann::json::exception& e) {
      if (!bad_text_) bad_text_ = WithoutTag(e.what());
    }
    return;
  }
  buffer_ += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      buffer_ += '\\';
      buffer_ += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      buffer_ += escape;
    } else {
      buffer_ += c;
    }
  }
  buffer_ += '"';
}

void BagTextWriter::Float(float value) {
  if (!layout_.indented) {
    // JSON has no number for NaN or the infinities: null, which reading refuses.
    if (!std::isfinite(value)) {
      buffer_ += "null";
      return;
    }
    const std::string text = ShortestFloatText(value);
    buffer_ += text;
    // Keeps the value a float32 when read back.
    if (!HasFractionOrExponent(text)) buffer_ += ".0";
    return;
  }
  // Only finite values get here, as Entry refuses the others in this layout. The text is used
  // directly if the double read from it narrows back to the same float, as "0.1" does for 0.1f.
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double nearest = 0;
  std::from_chars(text, end, nearest);
  if (static_cast<float>(nearest) != value) {
    // The double nearest the text is not this float's: it prints as a double would.
    buffer_ += DoubleText(ShortestDouble(value));
    return;
  }
  const std::string_view digits(text, static_cast<std::size_t>(end - text));
  buffer_ += digits;
  if (!HasFractionOrExponent(digits)) buffer_ += ".0";
}

void BagTextWriter::Flush() {
  // The piece is a view of the buffer, which is cleared next, so a sink must copy what it keeps.
  out_.Append(buffer_);
  buffer_.clear();
}

// The object stays open: the sink has the entries before the fault, without a closing brace.
BagWritten BagTextWriter::Stop(std::size_t entry, std::string text) {
  Flush();
  return {EntryFault{entry, std::move(text)}, std::move(bad_text_)};
}

BagWritten BagTextWriter::End() {
  if (count_ == 0) {
    // An empty bag is {} in both layouts, with no line break inside.
    buffer_ += "{}";
  } else {
    if (layout_.indented) {
      buffer_ += '\n';
      buffer_.append(2 * layout_.depth, ' ');
    }
    buffer_ += '}';
  }
  Flush();
  return {std::nullopt, std::move(bad_text_)};
}

}  // namespace fitwell::settings
