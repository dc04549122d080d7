// A form file marked as living on whole pixels previews as a toolkit's window lays it out: every
// length the engine writes lands on a pixel, and a resize is held within the form's limits as a
// drag of its border is. Without the mark the in-memory platform keeps any number of twips.

#include <cli/Preview.h>
#include <cli/formfile/FormFileIo.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

namespace fitwell::cli {
namespace {

// The example's rules follow a third and two thirds of each change; these sizes change it by a
// few twips at a time, then go below its minimum (7200 x 4800) and beyond its maximum.
const std::vector<FormSize> kSizes = {{9607, 6004}, {9622, 6019},   {9644, 6041},
                                      {3000, 2000}, {20000, 15000}, {9601, 6001}};

FormFile ListDetails(bool whole_pixels) {
  FormFile form =
      ReadScenarioFile(std::filesystem::path(FITWELL_EXAMPLES) / "list-details.json").form_file;
  form.screen.whole_pixels = whole_pixels;
  return form;
}

bool OnPixels(float twips) {
  return std::fmod(twips, 15.0f) == 0.0f;
}

// Whether every length of every frame is a whole number of pixels.
bool AllOnPixels(const std::vector<PreviewFrame>& frames) {
  for (const PreviewFrame& frame : frames) {
    if (!OnPixels(frame.form_width) || !OnPixels(frame.form_height)) return false;
    for (const PreviewRow& row : frame.rows) {
      for (const auto& length : row.geometry) {
        if (length && !OnPixels(*length)) return false;
      }
    }
  }
  return true;
}

TEST(PreviewPixelsTest, EveryLengthLandsOnAPixelOnlyWithTheMark) {
  const auto pixels = RunPreview(ListDetails(true), kSizes);
  const auto twips = RunPreview(ListDetails(false), kSizes);
  ASSERT_EQ(pixels.size(), kSizes.size() + 1);
  EXPECT_TRUE(AllOnPixels(pixels));
  EXPECT_FALSE(AllOnPixels(twips));
  // Something moved, so that the pixels were written by the engine and not only read.
  bool moved = false;
  for (const PreviewRow& row : pixels[2].rows) moved = moved || row.moved != std::array<bool, 4>{};
  EXPECT_TRUE(moved);
}

TEST(PreviewPixelsTest, AResizeIsHeldWithinTheLimitsAsADragIs) {
  const auto resized = RunPreview(ListDetails(true), kSizes);
  const auto dragged = RunPreview(ListDetails(true), kSizes, true);
  for (std::size_t step = 4; step <= 5; ++step) {
    EXPECT_EQ(resized[step].form_width, dragged[step].form_width) << "step " << step;
    EXPECT_EQ(resized[step].form_height, dragged[step].form_height) << "step " << step;
  }
  EXPECT_EQ(resized[4].form_width, 7200);
  EXPECT_EQ(resized[5].form_height, 9600);
  // Without the mark a resize takes any size.
  EXPECT_EQ(RunPreview(ListDetails(false), kSizes)[4].form_width, 3000);
}

}  // namespace
}  // namespace fitwell::cli
