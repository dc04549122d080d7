// The preview's drawing stays readable: long names cut to their boxes with the whole name in the
// box's title, labels that never print over each other, held axes with the size that releases
// them, the check's findings in the error colour, and a scale that can be set.

#include <cli/Preview.h>
#include <cli/formfile/FormFileIo.h>
#include <fitwell/design/PreviewLook.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A contained member's place is in its container's coordinates: the file keeps the key, and the
// drawing puts the member inside its container (at any depth) while the table shows its own place.
TEST(PreviewSvgTest, ContainerIsKeptAndContainedMembersAreDrawnInsideIt) {
  const ScenarioFile scenario =
      ParseScenario(R"({"form": {"name": "frmMain", "width": 9000, "height": 6000}, "members": [
      {"type": "Frame", "name": "fraOuter", "left": 1500, "top": 300, "width": 6000, "height": 4500},
      {"type": "Frame", "name": "fraInner", "container": "FRAOUTER", "left": 150, "top": 300,
       "width": 3000, "height": 3000},
      {"type": "Label", "name": "lblName", "container": "fraInner", "left": 600, "top": 450,
       "width": 900, "height": 300}], "steps": []})",
                    "f.json");
  const auto& members = scenario.form_file.members;
  EXPECT_EQ(members[1].container, "FRAOUTER");
  EXPECT_EQ(
      ParseScenario(FormFileText(scenario.form_file), "g.json").form_file.members[2].container,
      "fraInner");
  const std::vector<PreviewFrame> frames = RunPreview(scenario.form_file, {});
  ASSERT_EQ(frames.front().rows.size(), 3u);
  EXPECT_EQ(frames.front().rows[2].geometry[0], 600.0f);
  // 320 pixels for the 9000 twips of the form: the label at 1500 + 150 + 600 twips across.
  const std::string svg = PreviewSvg(frames);
  const double scale = 320.0 / 9000.0;
  const auto at = svg.find(">lblName<");
  ASSERT_NE(at, std::string::npos);
  const std::string before = svg.substr(0, at);
  const std::string rect = before.substr(before.rfind("<rect"));
  const double x = std::stod(rect.substr(rect.find("x=\"") + 3));
  const double origin = std::stod(before.substr(before.find("<rect x=\"") + 9));
  EXPECT_NEAR(x - origin, (1500 + 150 + 600) * scale, 0.01);
}

}  // namespace
}  // namespace fitwell::cli
