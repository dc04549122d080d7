/*
 * Checks the text form of a bag in both directions: JSON text to typed entries, and entries to
 * one-line or indented text. Reading has two levels of failure: text that is no JSON object gives
 * an error and no bag, while an object with unsuitable values still gives a bag that carries its
 * faults. The two helpers wrap a read and a write that should succeed, so a test can compare the
 * result directly. Several tests feed written text back through the reader, tying the two halves
 * together.
 */
#include <fitwell/settings/BagText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fitwell::settings {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
// empty BagRead lets the caller run on without dereferencing a missing bag.
BagRead ReadOrFail(std::string_view text, BagTextReader::Faults faults) {
  TextRead read = ReadBagText(text, faults);
  EXPECT_TRUE(read.bag.has_value()) << text << ": " << read.error;
  return read.bag ? std::move(*read.bag) : BagRead{};
}

// Each literal is typed as a stored bag types it, in text order.
TEST(BagTextTest, ReadsEachValueWithItsStoredType) {
  struct Case {
    std::string text;
    std::vector<BagEntry> entries;
  };
  // The int32 case sits on both limits, so one step further out would be refused. 1e-50 is too
  // small for float32 and reads as 0.0 without a fault, unlike a number that is too large.
  const std::vector<Case> cases = {
      {"{}", {}},
      {R"({"On": true, "Off": false})", {{"On", kTrue}, {"Off", kFalse}}},
      {R"({"Low":-2147483648,"High":2147483647,"Zero":-0})",
       {{"Low", std::numeric_limits<std::int32_t>::min()},
        {"High", std::numeric_limits<std::int32_t>::max()},
        {"Zero", std::int32_t{0}}}},
      // Only an integer literal is an int32: a whole number with a fraction or an exponent is not.
      {R"({"A":1.0,"B":1e2,"C":0.6666,"D":1e-50})",
       {{"A", 1.0f}, {"B", 100.0f}, {"C", 0.6666f}, {"D", 0.0f}}},
      {R"({"S":"a\n\"b\u00e9","":""})",
       {{"S", std::string("a\n\"b\xC3\xA9")}, {"", std::string()}}},
  };
  for (const Case& c : cases) {
    const BagRead read = ReadOrFail(c.text, BagTextReader::Faults::First);
    EXPECT_EQ(read.entries, BagEntries(c.entries)) << c.text;
    // These are optionals, so the test is for presence: a repeated name reported at index 0 would
    // count too.
    EXPECT_FALSE(read.repeated || read.refused || read.unheld) << c.text;
    EXPECT_TRUE(read.entries.NamesDistinct()) << c.text;
  }
}

TEST(BagTextTest, RefusesWhatNoBagHoldsAndTellsWhatALenientReaderLoads) {
  struct Case {
    std::string text;
    // Zero-based position of the first entry whose name came earlier: for A, B, A it is 2.
    std::optional<std::size_t> repeated;
    std::optional<EntryFault> refused;
    // Set when an entry has a value no bag type can take, such as null, an array or 1e39.
    // 3000000000 is refused as an int32 but leaves this false, because float32 can take it.
    bool unheld;
    std::vector<EntryFault> loadable;  // read with Faults::Every
  };
  // The faults quote the number as the text spells it, even one too long for 64 bits.
  const std::string int32 = "expected an integer within the 32-bit range, found ";
  const std::string value = "expected true, false, a number or a string, found ";
  const std::vector<Case> cases = {
      // A key given three times is told once; another key given twice after it is told too.
      {R"({"A":1,"B":2,"A":3,"A":4,"B":5})",
       2,
       std::nullopt,
       false,
       {{2, "appears twice"}, {4, "appears twice"}}},
      {R"({"A":3000000000,"B":-99999999999999999999})",
       std::nullopt,
       EntryFault{0, int32 + "3000000000"},
       false,
       {{0, int32 + "3000000000"}, {1, int32 + "-99999999999999999999"}}},
      {R"({"A":1,"B":null})", std::nullopt, EntryFault{1, value + "null"}, true, {}},
      // What a value of the wrong kind holds is passed over, not read as entries.
      {R"({"A":[1,{"B":2}],"C":{"D":3}})",
       std::nullopt,
       EntryFault{0, value + "an array"},
       true,
       {}},
      {R"({"A":1e39})",
       std::nullopt,
       EntryFault{0, "expected a number within the float32 range, found 1e39"},
       true,
       {}},
  };
  for (const Case& c : cases) {
    const BagRead first = ReadOrFail(c.text, BagTextReader::Faults::First);
    EXPECT_EQ(first.repeated, c.repeated) << c.text;
    EXPECT_EQ(first.refused, c.refused) << c.text;
    EXPECT_EQ(first.unheld.has_value(), c.unheld) << c.text;
    EXPECT_TRUE(first.loadable.empty()) << c.text;
    // The same text is read again because Faults::First leaves loadable empty, even where it
    // reports a fault.
    const BagRead every = ReadOrFail(c.text, BagTextReader::Faults::Every);
    EXPECT_EQ(every.loadable, c.loadable) << c.text;
  }
  // A lenient reader loads an integer beyond 32 bits as its nearest float32.
  const BagRead wide = ReadOrFail(R"({"A":3000000000})", BagTextReader::Faults::First);
  // 3000000000 is 5859375 * 512, so float32 holds it exactly and the comparison needs no
  // tolerance.
  EXPECT_EQ(wide.entries.Value(0), BagValue(3e9f));
  // The fault stores only an index; FaultText needs the entries to turn 0 into the name A.
  EXPECT_EQ(FaultText(wide.entries, *wide.refused), "A: " + int32 + "3000000000");
}

TEST(BagTextTest, TextThatIsNoObjectOfStoredValuesIsAnError) {
  EXPECT_EQ(ReadBagText("[1]").error, "expected a JSON object of stored values");
  EXPECT_EQ(ReadBagText("\"text\"").error, "expected a JSON object of stored values");
  // rfind with position 0 matches only at the start, so the position is fixed but the rest of the
  // parser's message is free.
  EXPECT_EQ(ReadBagText("{x").error.rfind("parse error at line 1, column 2: ", 0), 0u)
      << ReadBagText("{x").error;
  // The object is complete, but text left over after it still means no bag.
  EXPECT_FALSE(ReadBagText(R"({"A":1} 2)").bag);
}

const BagEntries& EveryKind() {
  static const BagEntries bag = {{"Enabled", kTrue},
                                 {"Off", kFalse},
                                 {"Count", std::int32_t{-7}},
                                 {"Whole", 100.0f},
                                 {"Fraction", 0.6666f},
                                 {"Huge", 1e20f},
                                 {"Name", std::string("a\"b\\c\n\x01\xC3\xA9")}};
  return bag;
}

// Only for bags the layout can hold in full, since either kind of complaint fails the test.
std::string Written(const BagEntries& bag, const TextLayout& layout) {
  StringSink out;
  const BagWritten written = WriteBagText(bag, layout, out);
  EXPECT_FALSE(written.fault);
  EXPECT_FALSE(written.bad_text);
  return out.text;
}

TEST(BagTextTest, WritesEachLayoutAndReadsBackTheSameBag) {
  EXPECT_EQ(Written(EveryKind(), {}),
            R"({"Enabled":true,"Off":false,"Count":-7,"Whole":100.0,"Fraction":0.6666,)"
            R"("Huge":1e+20,"Name":"a\"b\\c\u000a\u0001)"
            "\xC3\xA9\"}");
  // Each level is two spaces. At depth 1 the entries get four and the closing brace two, while the
  // opening brace gets none.
  EXPECT_EQ(Written(EveryKind(), {.indented = true, .depth = 1}),
            "{\n    \"Enabled\": true,\n    \"Off\": false,\n    \"Count\": -7,\n"
            "    \"Whole\": 100.0,\n    \"Fraction\": 0.6666,\n    \"Huge\": 1e+20,\n"
            "    \"Name\": \"a\\\"b\\\\c\\n\\u0001\xC3\xA9\"\n  }");
  EXPECT_EQ(Written(BagEntries(), {}), "{}");
  EXPECT_EQ(Written(BagEntries(), {.indented = true, .depth = 3}), "{}");
  for (const TextLayout layout : {TextLayout{}, TextLayout{.indented = true}}) {
    const BagRead read = ReadOrFail(Written(EveryKind(), layout), BagTextReader::Faults::First);
    EXPECT_EQ(read.entries, EveryKind());
  }
}

TEST(BagTextTest, WritingStopsAtWhatTheTextCannotHold) {
  // BagEntries accepts the repeated name, so it is the writer that has to catch it, at index 2,
  // the second A.
  BagEntries repeated = {{"A", std::int32_t{1}}, {"B", std::int32_t{2}}, {"A", std::int32_t{3}}};
  ASSERT_FALSE(repeated.NamesDistinct());
  for (const TextLayout layout : {TextLayout{}, TextLayout{.indented = true}}) {
    StringSink out;
    EXPECT_EQ(WriteBagText(repeated, layout, out).fault,
              (EntryFault{2, "the bag holds this name twice"}));
  }
  // BagText returns just the text and has no place for a fault, so it throws instead.
  EXPECT_THROW(BagText(repeated), Error);

  const BagEntries nan = {{"Amount", std::numeric_limits<float>::quiet_NaN()}};
  StringSink indented;
  EXPECT_EQ(WriteBagText(nan, {.indented = true}, indented).fault,
            (EntryFault{0, "nan has no JSON number"}));
  // The one-line text writes null, which reading refuses.
  EXPECT_EQ(BagText(nan), R"({"Amount":null})");
  // The null does not cost the whole bag: it is still returned, with unheld set.
  EXPECT_TRUE(ReadBagText(BagText(nan)).bag->unheld);

  // Text that is not UTF-8: the indented layout leaves it out and says why; one line keeps it.
  const BagEntries bad = {{"Name", std::string("\xFF")}, {"After", kTrue}};
  StringSink out;
  const BagWritten written = WriteBagText(bad, {.indented = true}, out);
  EXPECT_FALSE(written.fault);
  // Must be an ASSERT, because the next line dereferences bad_text.
  ASSERT_TRUE(written.bad_text);
  EXPECT_NE(written.bad_text->find("UTF-8"), std::string::npos) << *written.bad_text;
  // Unlike a fault, bad text does not stop the writing: the entry after it still comes out.
  EXPECT_NE(out.text.find("\"After\": true"), std::string::npos);
  EXPECT_EQ(BagText(bad), "{\"Name\":\"\xFF\",\"After\":true}");
}

// A bag larger than the piece the writer hands on comes out whole.
TEST(BagTextTest, ALargeBagIsWrittenWhole) {
  BagEntries bag;
  // The number in front makes each name distinct, so no repeat stops the writer. The text comes to
  // roughly 133,000 bytes, and comparing the bags shows any piece lost or written twice.
  for (int i = 0; i < 5000; ++i)
    bag.AddNew(std::to_string(i) + "ObjectName", "txt" + std::to_string(i));
  const BagRead read = ReadOrFail(BagText(bag), BagTextReader::Faults::First);
  EXPECT_EQ(read.entries, bag);
}

}  // namespace
}  // namespace fitwell::settings
