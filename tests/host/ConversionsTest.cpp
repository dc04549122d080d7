/*
 * Pins down the number handling between floating-point lengths and 32-bit twips: rounding, checked
 * sums, number texts and the conversion between pixels and twips. Tables of inputs and expected
 * values cover the single functions. Two further tests compare different ways to one result:
 * WholeTwipsPerPixel turns a suitable scale into an integer, the conversions that take this
 * integer use it, and they must agree with the plain floating-point forms, down to the cases that
 * raise.
 */
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace fitwell {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The range applies to the rounded value, not to the input: 2147483647.4 lies above kMax and is
// still accepted, and -2147483648.5 goes to its even neighbour, which is kMin. Ties follow the
// same rule on both sides of zero, so -1.5 and -2.5 both give -2.
TEST(RoundToInt32Test, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {120.5, 120},
      {121.5, 122},
      {1202.5, 1202},
      {1201.5, 1202},
      {0.5, 0},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {-120.5, -120},
      // Just below a half: adding 0.5 and flooring would give 1.
      {0.49999999999999994, 0},
      {2.5000000000000004, 3},
      {1202.4999999, 1202},
      // 1201 + 5 * 0.3f, as a pass forms it: barely above the half.
      {1201.0 + 5.0 * static_cast<double>(0.3f), 1203},
      {-7.25, -7},
      {-7.75, -8},
      {2147483647.4, kMax},
      {-2147483648.5, kMin},
      // Halves at the ends of the range.
      {2147483646.5, kMax - 1},
      {-2147483647.5, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(RoundToInt32(c.value), c.expected);
  }
}

// 2147483647.5 leaves the range through rounding alone, since its even neighbour is 2147483648.
// NaN compares false with both limits, so a check that merely rejects values too small or too
// large would let it through.
TEST(RoundToInt32Test, RaisesForNaNAndValuesOutsideTheRange) {
  const double cases[] = {
      std::numeric_limits<double>::quiet_NaN(),
      // Rounds up to 2^31, one past the largest int32.
      2147483647.5,
      2147483648.0,
      -2147483648.6,
      -2147483649.0,
      1e300,
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
  };
  for (const double value : cases) {
    SCOPED_TRACE(testing::Message() << "value " << value);
    EXPECT_THROW(RoundToInt32(value), Error);
  }
}

// Subtraction cannot be done by adding the negated value, because -kMin does not fit into 32 bits.
// -1 - kMin is exactly kMax and must succeed, while 0 - kMin is one more and must raise.
TEST(CheckedArithmeticTest, RaisesOnOverflowInsteadOfWrapping) {
  struct Case {
    std::int32_t a, b;
    std::optional<std::int32_t> sum, difference;  // none: raises
  };
  const Case cases[] = {
      {7000, -2000, 5000, 9000},          {kMax, 1, std::nullopt, kMax - 1},
      {kMax, -1, kMax - 1, std::nullopt}, {kMin, -1, std::nullopt, kMin + 1},
      {kMin, 1, kMin + 1, std::nullopt},  {kMax, kMin, -1, std::nullopt},
      {0, kMin, kMin, std::nullopt},      {-1, kMin, std::nullopt, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    if (c.sum) {
      EXPECT_EQ(CheckedAdd(c.a, c.b), *c.sum);
    } else {
      EXPECT_THROW(CheckedAdd(c.a, c.b), Error);
    }
    if (c.difference) {
      EXPECT_EQ(CheckedSubtract(c.a, c.b), *c.difference);
    } else {
      EXPECT_THROW(CheckedSubtract(c.a, c.b), Error);
    }
  }
}

// The limit counts significant digits: 1234567 has seven and stays plain, while 12345678 has eight
// and becomes 1.234568E+07. Zeros are dropped after the decimal point but not from a whole number,
// so 10000 keeps its own.
TEST(FloatTextTest, WritesAtMostSevenDigitsWithoutTrailingZeros) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {50.0f, "50"},
      {66.66f, "66.66"},
      // The hundredfold of 0.6666f as a description forms it: 66.65999603 as a float.
      {static_cast<float>(static_cast<double>(0.6666f) * 100.0), "66.66"},
      {12.5f, "12.5"},
      {10000.0f, "10000"},
      {75.0f, "75"},
      {1.0f, "1"},
      {0.0f, "0"},
      {-25.0f, "-25"},
      {0.1f, "0.1"},
      {33.33f, "33.33"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {1e8f, "1E+08"},
      {0.00001f, "1E-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    EXPECT_EQ(FloatText(c.value), c.expected);
  }
}

// Unlike FloatText, this form must not lose anything, and it writes its exponent with a small e,
// as in 1e+20.
TEST(ShortestFloatTextTest, ReadsBackAsTheSameFloat) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.6666f, "0.6666"},
      {0.3f, "0.3"},
      {7000.0f, "7000"},
      {1e20f, "1e+20"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "expected " << c.expected);
    const std::string text = ShortestFloatText(c.value);
    EXPECT_EQ(text, c.expected);
    // NaN is unequal to itself, so the comparison would fail for it even if the text were right.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::stof(text), c.value);
    }
  }
}

TEST(TwipsToPixelsTest, DividesInDoublePrecisionAndRoundsHalvesToEven) {
  struct Case {
    Twips twips;
    float twips_per_pixel;
    std::int32_t expected;
  };
  const Case cases[] = {
      {4000, 15.0f, 267},  // 266.67
      {30, 12.0f, 2},      // 2.5
      {42, 12.0f, 4},      // 3.5
      {-30, 12.0f, -2},   {0, 15.0f, 0}, {9000, 15.0f, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.twips << " / " << c.twips_per_pixel);
    EXPECT_EQ(TwipsToPixels(c.twips, c.twips_per_pixel), c.expected);
  }
}

// The reference is the product as a float, so the integer way has to reproduce the float's
// rounding too. 1118483 * 15 = 16777245 lies halfway between two floats and becomes 16777244,
// which is the value required. At a scale of 1, kMax as a float is 2147483648, so the call must
// raise although the integer itself would fit.
TEST(PixelsToWholeTwipsTest, EqualsTheRoundedFloatProductAtEveryScale) {
  // Whole and fractional scales; 1118483 pixels at 15 is the first odd product past 2^24, which
  // the float no longer holds.
  const float scales[] = {15.0f, 12.0f, 10.0f, 1.0f, 14.4f, 0.5f, 1440.0f, 16777216.0f, 3e7f};
  const std::int32_t pixels[] = {0,       1,        -1,       7,         1118481, 1118482,
                                 1118483, -1118483, 16777216, 123456789, kMax,    kMin};
  for (const float scale : scales) {
    for (const std::int32_t length : pixels) {
      SCOPED_TRACE(testing::Message() << length << " pixels at " << scale);
      // Stays empty where the reference raises, and then the tested call has to raise as well.
      std::optional<std::int32_t> expected;
      try {
        expected = RoundToInt32(PixelsToTwips(length, scale));
      } catch (const Error&) {
      }
      if (expected) {
        EXPECT_EQ(PixelsToWholeTwips(length, scale, WholeTwipsPerPixel(scale)), *expected);
      } else {
        EXPECT_THROW(PixelsToWholeTwips(length, scale, WholeTwipsPerPixel(scale)), Error);
      }
    }
  }
}

// 0 is the answer for scales without a usable whole number: fractions, zero, negatives, NaN,
// infinity and whole numbers past the limit.
TEST(WholeTwipsPerPixelTest, IsTheScaleOnlyWhereItIsAWholeNumberUpTo65536) {
  struct Case {
    float scale;
    std::int32_t whole;
  };
  const Case cases[] = {{15.0f, 15},
                        {12.0f, 12},
                        {1.0f, 1},
                        {65536.0f, 65536},
                        {65537.0f, 0},
                        {14.4f, 0},
                        {0.5f, 0},
                        {0.0f, 0},
                        {-15.0f, 0},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), 0}};
  for (const Case& c : cases) EXPECT_EQ(WholeTwipsPerPixel(c.scale), c.whole) << c.scale;
}

// The integer forms against the floating-point ones, over every length near 0, near the ends of
// the int32 range and near the end of the float's whole numbers; a failure names the first
// length that differs.
TEST(WholeScaleConversionsTest, EqualTheFloatingPointConversions) {
  // 14.4 and 65537 have a whole value of 0, so they check that the forms taking that value still
  // give the floating-point result.
  const float scales[] = {1.0f, 2.0f, 7.0f, 10.0f, 12.0f, 15.0f, 16.0f, 65536.0f, 14.4f, 65537.0f};
  for (const float scale : scales) {
    const std::int32_t whole = WholeTwipsPerPixel(scale);
    std::vector<std::int32_t> lengths;
    // Counts in 64 bits because kMax + 2000 would overflow an int32. Values outside the range are
    // dropped, so around(0) adds 4001 lengths and around(kMax) 2001.
    const auto around = [&](std::int64_t centre) {
      for (std::int64_t v = centre - 2000; v <= centre + 2000; ++v) {
        if (v >= kMin && v <= kMax) lengths.push_back(static_cast<std::int32_t>(v));
      }
    };
    around(0);
    around(kMax);
    around(kMin);
    // The length at which the product reaches 2^24, the end of the range where a float holds each
    // whole number: at 15 it is 16777216 / 15 = 1118481. A whole value of 0 is replaced by 1 to
    // avoid a division by zero.
    const std::int64_t float_exact_pixels = (std::int64_t{1} << 24) / (whole == 0 ? 1 : whole);
    around(float_exact_pixels);
    around(-float_exact_pixels);

    std::string first_difference;
    for (const std::int32_t length : lengths) {
      if (TwipsToPixels(length, scale, whole) != TwipsToPixels(length, scale)) {
        first_difference = "to pixels: " + std::to_string(length);
        break;
      }
      if (PixelsToTwips(length, scale, whole) != PixelsToTwips(length, scale)) {
        first_difference = "to twips: " + std::to_string(length);
        break;
      }
      std::optional<std::int32_t> expected;
      try {
        expected = RoundToInt32(PixelsToTwips(length, scale));
      } catch (const Error&) {
      }
      // Empty means that the call raised, so comparing the two also catches one form raising where
      // the other returns a value.
      std::optional<std::int32_t> actual;
      try {
        actual = PixelsToWholeTwips(length, scale, whole);
      } catch (const Error&) {
      }
      if (actual != expected) {
        first_difference = "to whole twips: " + std::to_string(length);
        break;
      }
    }
    EXPECT_EQ(first_difference, "") << "at " << scale << " twips per pixel";
  }
}

}  // namespace
}  // namespace fitwell
