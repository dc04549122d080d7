// How OK reads a minimum box.

#include <fitwell/design/MinimumText.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fitwell::design {
namespace {

// An empty value means that the text is refused, which is not the same as reading it as 0.
struct TextCase {
  std::string text;
  std::optional<Twips> value;
};

class MinimumTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MinimumTextTest, ReadsSignedDecimalsWithExponentRoundedHalfToEven) {
  EXPECT_EQ(MinimumFromText(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 15E-1 is 1.5 and gives 2. The
// range is judged after rounding, so -2147483648.4 still fits. That lowest value is written as a
// subtraction because 2147483648 is no int literal.
INSTANTIATE_TEST_SUITE_P(
    Texts, MinimumTextTest,
    ::testing::Values(TextCase{" 12 ", 12}, TextCase{"+1e3", 1000}, TextCase{"2.5", 2},
                      TextCase{"3.5", 4}, TextCase{".5", 0}, TextCase{"7.", 7}, TextCase{"-0.5", 0},
                      TextCase{"15E-1", 2}, TextCase{"2147483647", 2147483647},
                      TextCase{"-2147483648.4", -2147483647 - 1}, TextCase{"2147483648", {}},
                      TextCase{"1e", {}}, TextCase{"e3", {}}, TextCase{".", {}},
                      TextCase{"--1", {}}, TextCase{"12 3", {}}, TextCase{"0x10", {}},
                      TextCase{"inf", {}}, TextCase{"", {}}, TextCase{"1e999", {}}));

}  // namespace
}  // namespace fitwell::design
