#pragma once

// PNG pictures of our own: 8-bit RGB, the image data in stored (uncompressed) deflate blocks, so
// that no compression library is needed.

#include <cstdint>
#include <string>
#include <vector>

namespace fitwell::cli::win32 {

// pixels: height rows of width pixels each, top row first, each pixel 0x00RRGGBB.
std::string PngBytes(std::int32_t width, std::int32_t height,
                     const std::vector<std::uint32_t>& pixels);

}  // namespace fitwell::cli::win32
