// The preview's drawing stays readable: long names cut to their boxes with the whole name in the
// box's title, labels that never print over each other, held axes with the size that releases
// them, the check's findings in the error colour, and a scale that can be set.

#include <cli/Preview.h>
#include <fitwell/design/PreviewLook.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace fitwell::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

PreviewRow Row(std::string name, float left, float top, float width, float height) {
  PreviewRow row;
  row.name = std::move(name);
  row.geometry = {left, top, width, height};
  return row;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// One frame of a 9600-twip-wide form, drawn 320 pixels wide: 30 twips a pixel.
PreviewFrame Frame() {
  PreviewFrame frame{.title = "load", .form_width = 9600, .form_height = 6000};
  // 1500 twips are 50 pixels: room for about seven characters.
  frame.rows.push_back(Row("txtCustomerDeliveryAddress", 120, 120, 1500, 600));
  return frame;
}

TEST(PreviewSvgTest, ALongNameIsCutToItsBoxAndWholeInItsTitle) {
  const std::string svg = PreviewSvg({Frame()});
  EXPECT_THAT(svg, HasSubstr("<title>txtCustomerDeliveryAddress</title>"));
  EXPECT_THAT(svg, HasSubstr(">txtCus\xE2\x80\xA6</text>"));
  EXPECT_THAT(svg, Not(HasSubstr(">txtCustomerDeliveryAddress</text>")));
}

TEST(PreviewSvgTest, LabelsNeverPrintOverEachOther) {
  PreviewFrame frame = Frame();
  // A box on top of the first one: its label would cover the first label.
  frame.rows.push_back(Row("txtOnTop", 150, 130, 3000, 600));
  // A box of its own elsewhere keeps its label.
  frame.rows.push_back(Row("cmdApart", 6000, 4000, 3000, 600));
  const std::string svg = PreviewSvg({frame});
  EXPECT_THAT(svg, HasSubstr("<title>txtOnTop</title>"));
  EXPECT_THAT(svg, Not(HasSubstr(">txtOnTop</text>")));
  EXPECT_THAT(svg, HasSubstr(">cmdApart</text>"));
}

TEST(PreviewSvgTest, HeldAxesShowWhenTheyAreReleasedAndFindingsTakeTheErrorColour) {
  PreviewFrame frame = Frame();
  frame.rows.push_back(Row("txtName", 120, 2000, 6000, 600));
  frame.rows.back().held_until[2] = 7200;
  frame.findings.push_back({design::LayoutFinding::Kind::BeyondForm,
                            "txtName",
                            {},
                            "extends beyond the form: right edge at 6120 of form width 4200"});
  const std::string svg = PreviewSvg({frame});
  EXPECT_THAT(svg, HasSubstr(">width until form width 7200</text>"));
  EXPECT_THAT(svg, HasSubstr("<title>txtName&#10;extends beyond the form: right edge at 6120 of "
                             "form width 4200&#10;width until form width 7200</title>"));
  // The finding's box and the legend's sample; the clean control is not drawn in it.
  EXPECT_EQ(Count(svg, std::string("fill=\"") + design::look::kErrorFill + "\""), 2u);
}

TEST(PreviewSvgTest, TheScaleSetsTheDrawingsSize) {
  // 10 pixels per 1000 twips: the 9600-twip form is 96 pixels wide.
  const std::string svg = PreviewSvg({Frame()}, 10.0);
  EXPECT_THAT(svg, HasSubstr("width=\"96.0\" height=\"60.0\" fill=\"#f4f4f4\""));
  EXPECT_THAT(PreviewSvg({Frame()}), HasSubstr("width=\"320.0\" height=\"200.0\""));
}

}  // namespace
}  // namespace fitwell::cli
