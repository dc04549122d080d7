/*
 * Builds forms with a known number of misplaced labels, checks them at the sizes CheckForm picks,
 * and counts the lines PrintCheck writes. A label gives one finding a size, so the expected totals
 * follow from the number of labels and sizes. Output stops at a thousand findings, and the tests
 * stand on both sides of that limit.
 */
#include <cli/Check.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace fitwell::cli {
namespace {

// A form of many labels all lying to the right of it: each is beyond the form at every size.
FormFile LabelsOffTheForm(int labels) {
  FormFile form;
  form.screen.width = 30000;
  form.screen.height = 20000;
  form.form.name = "frmMain";
  form.form.width = 6000;
  form.form.height = 4000;
  form.members.push_back(MemberSpec{.kind = MemberSpec::Kind::HostForm, .type = "Form"});
  form.members.push_back(
      MemberSpec{.kind = MemberSpec::Kind::Fitwell, .type = "Fitwell", .name = "Fitwell1"});
  // The left of 40000 is beyond the form's 6000 and the screen's 30000. The top runs from 0 to
  // 2970 and starts again, so labels stay within the form's height of 4000.
  for (int i = 0; i < labels; ++i) {
    form.members.push_back(MemberSpec{.type = "Label",
                                      .name = "lbl" + std::to_string(i),
                                      .left = 40000,
                                      .top = static_cast<float>(i % 100) * 30,
                                      .width = 600,
                                      .height = 300});
  }
  return form;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CheckTest, PrintsTheFirstThousandFindingsAndCountsTheRest) {
  const FormCheck checked = CheckForm(LabelsOffTheForm(1200), {});
  // Each label is beyond the form once at each size.
  ASSERT_GE(checked.sizes.size(), 2u);
  // With two sizes that makes 2400 findings, of which 1400 are counted but not printed.
  const std::string all = std::to_string(1200 * checked.sizes.size());
  const std::string more = std::to_string(1200 * checked.sizes.size() - 1000);
  for (const bool json : {false, true}) {
    std::ostringstream out;
    EXPECT_FALSE(PrintCheck(checked, json, out));
    const std::vector<std::string> lines = Lines(out.str());
    // A thousand findings and the closing count. The assertion stops here because lines[999] is
    // read below.
    ASSERT_EQ(lines.size(), 1001u) << json;
    EXPECT_EQ(lines.back(), json ? R"({"more":)" + more + R"(,"findings":)" + all + "}"
                                 : "... and " + more + " more findings (" + all + " in all)");
    // The thousandth is a label of the first size: the others' are only counted.
    const std::string& first = checked.sizes.front().size.title;
    EXPECT_NE(
        lines[999].find(json ? R"("control":"lbl999","size":")" + first : "lbl999 at " + first),
        std::string::npos)
        << lines[999];
  }
}

TEST(CheckTest, AThousandFindingsArePrintedWithoutACount) {
  const FormCheck checked = CheckForm(LabelsOffTheForm(1000), {});
  FormCheck one_size = checked;
  // One size of 1000 labels gives exactly the limit, where no count may follow.
  one_size.sizes.resize(1);
  std::ostringstream out;
  EXPECT_FALSE(PrintCheck(one_size, false, out));
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.back().find("..."), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace fitwell::cli
