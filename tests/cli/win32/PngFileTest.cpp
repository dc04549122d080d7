// The PNG writer of fitwell-win32's pictures: a file any PNG reader takes, bytes checked here
// against the format: the signature, the header, the rows in stored deflate blocks with their
// Adler-32, and each chunk's CRC.

#include <cli/win32/PngFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fitwell::cli::win32 {
namespace {

std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

TEST(PngFileTest, ATwoPixelPictureIsItsRowsInOneStoredBlock) {
  const std::string png = PngBytes(2, 1, {0x00FF0000u, 0x000000FFu});
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(Big32(png, 16), 2u);
  EXPECT_EQ(Big32(png, 20), 1u);
  EXPECT_EQ(png.substr(24, 5), std::string("\x08\x02\x00\x00\x00", 5));
  EXPECT_EQ(Big32(png, 29), 0x7B40E8DDu);  // the CRC of this header
  // IDAT: zlib header, one final stored block of 7 bytes (filter byte and two RGB pixels).
  const std::size_t idat = 33;
  EXPECT_EQ(png.substr(idat + 4, 4), "IDAT");
  const std::string zlib = png.substr(idat + 8, Big32(png, idat));
  EXPECT_EQ(zlib.substr(0, 7), std::string("\x78\x01\x01\x07\x00\xF8\xFF", 7));
  EXPECT_EQ(zlib.substr(7, 7), std::string("\x00\xFF\x00\x00\x00\x00\xFF", 7));
  EXPECT_EQ(Big32(zlib, 14), 0x070001FFu);  // Adler-32 of the seven bytes
  // The last chunk is IEND with its well-known CRC.
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
}

TEST(PngFileTest, RowsBeyondOneBlockAreSplitAtItsLargestSize) {
  const std::vector<std::uint32_t> pixels(30000, 0x00808080u);  // 90001 bytes of rows
  const std::string png = PngBytes(30000, 1, pixels);
  const std::string zlib = png.substr(41, Big32(png, 33));
  EXPECT_EQ(zlib.substr(2, 5), std::string("\x00\xFF\xFF\x00\x00", 5));
  const std::size_t second = 2 + 5 + 65535;
  EXPECT_EQ(zlib.substr(second, 5), std::string("\x01\x92\x5F\x6D\xA0", 5));
  EXPECT_EQ(zlib.size(), second + 5 + (90001 - 65535) + 4);
}

}  // namespace
}  // namespace fitwell::cli::win32
