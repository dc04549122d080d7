#pragma once

// A stored bag as JSON text: the object that form files hold under "properties" and that the Qt
// adapter's settings property holds, one key per stored value in the bag's order. Reading types
// each value as the stored bag does: true and false a boolean, an integer literal within 32 bits an
// int32, any other number a float32, a string a string. A value of no such type is refused, and so
// are a key given twice and an integer beyond 32 bits, which a lenient reader can still load (the
// last value, the nearest float32).

#include <fitwell/Export.h>
#include <fitwell/host/Failure.h>
#include <fitwell/settings/BagEntries.h>
#include <fitwell/settings/RepeatFinder.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::settings {

// The kinds of value a fault says were expected.
inline constexpr std::string_view kBagValueExpected = "true, false, a number or a string";
inline constexpr std::string_view kInt32Expected = "an integer within the 32-bit range";
inline constexpr std::string_view kLengthExpected = "a number within the float32 range";
// The fault of a key given before.
inline constexpr std::string_view kAppearsTwice = "appears twice";

// The typing of numbers, the bag's and the form files' own: an integer within 32 bits; an integer
// by its literal; a number rounded once from its literal to the nearest float32, number being the
// parser's reading of it.
FITWELL_EXPORT std::optional<std::int32_t> Int32Of(std::int64_t value);
FITWELL_EXPORT std::optional<std::int32_t> Int32OfText(std::string_view text);
FITWELL_EXPORT std::optional<float> FloatOfText(std::string_view text, double number);
// Whether a number's literal is written as an integer: no fraction and no exponent.
FITWELL_EXPORT bool IntegerLiteral(std::string_view text);
// The double nearest the float's shortest text, which prints as that text. A float widened to a
// double prints as the double's digits (0.6665999889373779). NaN and the infinities stay as they
// are.
FITWELL_EXPORT double ShortestDouble(float value);
// Whether text prints as a JSON string as it is, between quotes: it holds no byte below 0x20, none
// beyond ASCII, no quote and no backslash.
FITWELL_EXPORT bool PrintsAsItIs(std::string_view text);

// What is wrong with one entry: its position among the entries and the words of the fault
// ("appears twice").
struct EntryFault {
  std::size_t entry = 0;
  std::string text;

  bool operator==(const EntryFault&) const = default;
};

// A bag's text as read. The entries are in text order, a key given twice each time it is given, an
// integer beyond 32 bits as its nearest float32 and a refused value as false.
struct BagRead {
  BagEntries entries;
  // The first entry whose key came before.
  std::optional<std::size_t> repeated;
  // The first value the format refuses: an integer beyond 32 bits or a value no bag holds.
  std::optional<EntryFault> refused;
  // The first value no bag holds (null, an array, an object, a number beyond float32).
  std::optional<EntryFault> unheld;
  // With BagTextReader::Faults::Every: each key given twice (once, where it comes again) and each
  // integer beyond 32 bits, in text order.
  std::vector<EntryFault> loadable;
};

// Reads the members of one JSON object as a parser hands them on, a key and then its value. The
// caller skips what lies inside a value that is an array or an object.
class FITWELL_EXPORT BagTextReader {
 public:
  enum class Faults { First, Every };

  explicit BagTextReader(Faults faults = Faults::First) : faults_(faults) {}

  void Key(std::string_view name);
  void Boolean(bool value);
  void Integer(std::int64_t value);
  // A number by its literal, which shows whether it was written as an integer; value is the
  // parser's reading of it.
  void Number(std::string_view literal, double value);
  void String(std::string_view value);
  // A value of no stored type: found names it as a fault does ("null", "an array").
  void Other(std::string_view found);

  BagRead Take();

 private:
  void Refuse(std::string_view expected, std::string_view found, bool held);

  Faults faults_;
  BagRead read_;
  RepeatFinder<BagKeys> names_;
  std::vector<bool> told_;  // with Faults::Every: which first entries of a key were told again
};

// A whole text: the object's bag, or why the text is no JSON object of stored values (nlohmann's
// "parse error at line 1, column 2: ..." or "expected a JSON object of stored values").
struct TextRead {
  std::optional<BagRead> bag;
  std::string error;
};

FITWELL_EXPORT TextRead ReadBagText(std::string_view text,
                                    BagTextReader::Faults faults = BagTextReader::Faults::First);

// The words of an entry's fault, after its key: "Enabled: appears twice".
FITWELL_EXPORT std::string FaultText(const BagEntries& entries, const EntryFault& fault);

// How a bag's text is laid out. One line without spaces, as the Qt settings property holds it:
// every control character as \u00XX, other bytes as they are, a float that is not finite as null
// (which reading refuses). Or indented, an entry a line two spaces a level below the object's own
// depth, as form files hold it: escapes as nlohmann writes them, and neither a text that is not
// UTF-8 nor a float that is not finite.
struct TextLayout {
  bool indented = false;
  std::size_t depth = 0;
};

// Where the text goes, piece by piece.
class TextSink {
 public:
  virtual void Append(std::string_view piece) = 0;

 protected:
  ~TextSink() = default;
};

class StringSink final : public TextSink {
 public:
  void Append(std::string_view piece) override { text += piece; }
  std::string text;
};

struct BagWritten {
  // The entry the text stops before: a name given twice, or in the indented layout a float that
  // is not finite.
  std::optional<EntryFault> fault;
  // In the indented layout, why the first text that is not UTF-8 was left out.
  std::optional<std::string> bad_text;
};

// Prints one bag's text; WriteBagText walks the entries through it.
class FITWELL_EXPORT BagTextWriter {
 public:
  BagTextWriter(const TextLayout& layout, TextSink& out);

  // Prints the next entry; for a value the layout cannot print, prints nothing and says why.
  std::optional<std::string> Entry(std::string_view key, const ValueView& value);
  // Ends the text before the entry at position entry, for the fault given.
  BagWritten Stop(std::size_t entry, std::string text);
  BagWritten End();

 private:
  void Text(std::string_view text);
  void Float(float value);
  void Flush();

  TextLayout layout_;
  TextSink& out_;
  std::string buffer_;
  std::size_t count_ = 0;
  std::optional<std::string> bad_text_;
};

// The bag's text from entries that give size(), Key(i), View(i) and NamesDistinct().
template <typename Entries>
BagWritten WriteBagText(const Entries& entries, const TextLayout& layout, TextSink& out) {
  BagTextWriter writer(layout, out);
  // A bag read with the reader's check, or written by a control, is not checked again.
  std::optional<RepeatFinder<BagKeys>> names;
  if (!entries.NamesDistinct()) names.emplace().Reserve(entries.size());
  const auto key_at = [&](std::size_t i) { return entries.Key(i); };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (names && names->Add(i, key_at)) return writer.Stop(i, "the bag holds this name twice");
    if (auto fault = writer.Entry(entries.Key(i), entries.View(i))) {
      return writer.Stop(i, std::move(*fault));
    }
  }
  return writer.End();
}

// The one-line text of a bag; raises (Raise()) for a name it holds twice.
template <typename Entries>
std::string BagText(const Entries& entries) {
  StringSink out;
  if (const auto fault = WriteBagText(entries, TextLayout{}, out).fault) {
    Raise(std::string(entries.Key(fault->entry)) + ": " + fault->text);
  }
  return std::move(out.text);
}

}  // namespace fitwell::settings
