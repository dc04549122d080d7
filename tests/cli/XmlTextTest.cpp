#include <cli/XmlText.h>
#include <cli/files/InvalidFileError.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace fitwell::cli {
namespace {

using ::testing::HasSubstr;

TEST(XmlTextTest, MarkupCharactersBecomeEntitiesEitherWay) {
  for (const XmlForbidden forbidden : {XmlForbidden::Refuse, XmlForbidden::Replace}) {
    EXPECT_EQ(XmlEscaped(R"({"a": "<b> & 'c'"})", forbidden),
              "{&quot;a&quot;: &quot;&lt;b&gt; &amp; &apos;c&apos;&quot;}");
    EXPECT_EQ(XmlEscaped("Gr\xC3\xB6\xC3\x9F"
                         "e \xE2\x80\xA6",
                         forbidden),
              "Gr\xC3\xB6\xC3\x9F"
              "e \xE2\x80\xA6");
  }
}

// What XML cannot hold: control characters and the two non-characters U+FFFE and U+FFFF (but
// not U+FFFD or U+FFBE, which share their first bytes).
TEST(XmlTextTest, ADrawingReplacesWhatXmlCannotHoldAndStoredTextIsRefused) {
  const struct {
    std::string text;
    std::string drawn;
    const char* refused;  // the character named, or none where the stored text keeps it
  } cases[] = {
      {"a\x1b[2J", "a[2J", "U+001B"},
      {std::string("nul\0", 4), "nul", "U+0000"},
      {"line\r\n", "line", "U+000D"},
      {"tab\tand\nline", "tabandline", nullptr},
      {"x\xEF\xBF\xBF", "x\xEF\xBF\xBD", "U+FFFF"},
      {"x\xEF\xBF\xBE", "x\xEF\xBF\xBD", "U+FFFE"},
      {"x\xEF\xBF\xBD\xEF\xBE\xBE", "x\xEF\xBF\xBD\xEF\xBE\xBE", nullptr},
      {"\xC2\x85", "\xC2\x85", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawn);
    EXPECT_EQ(XmlEscaped(c.text, XmlForbidden::Replace), c.drawn);
    if (c.refused == nullptr) {
      EXPECT_EQ(XmlEscaped(c.text, XmlForbidden::Refuse), c.text);
      continue;
    }
    try {
      XmlEscaped(c.text, XmlForbidden::Refuse);
      ADD_FAILURE() << "not refused";
    } catch (const InvalidFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string("holds ") + c.refused));
    }
  }
}

}  // namespace
}  // namespace fitwell::cli
