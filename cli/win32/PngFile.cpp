/*
 * Builds a PNG picture in memory from packed pixels. PngBytes lays the pixels out as rows of
 * bytes, Stored wraps those rows in a zlib stream without compressing them, and Chunk frames each
 * part with its length and checksum. Everything is appended to one string in file order:
 * signature, header, image data, end mark.
 */
#include <cli/win32/PngFile.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace fitwell::cli::win32 {

namespace {

// The table is made once, on the first call, and holds the remainder for each byte value, so the
// loop below takes one lookup a byte instead of eight shifts.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> made{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

void Big32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type and the data. type must
// have at least four characters.
void Chunk(std::string& out, const char* type, std::string_view data) {
  Big32(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type, 4);
  typed.append(data);
  out += typed;
  Big32(out, Crc32(typed));
}

// A zlib stream of stored blocks of at most 65535 bytes each, with its Adler-32.
std::string Stored(std::string_view data) {
  std::string out("\x78\x01", 2);
  std::size_t at = 0;
  // The body runs once even for empty data, since the stream needs a final block. 70000 bytes give
  // a block of 65535 with flag 0, then one of 4465 with flag 1; the latter's length 0x1171 is
  // written 71 11 and its complement 8E EE.
  do {
    const std::size_t length = std::min<std::size_t>(data.size() - at, 65535);
    const bool last = at + length == data.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(data.substr(at, length));
    at += length;
  } while (at < data.size());
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char byte : data) {
    // Without the cast a byte above 0x7F could be added as a negative number where char is signed.
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  Big32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string PngBytes(std::int32_t width, std::int32_t height,
                     const std::vector<std::uint32_t>& pixels) {
  std::string out("\x89PNG\r\n\x1A\n", 8);
  std::string header;
  Big32(header, static_cast<std::uint32_t>(width));
  Big32(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, which would otherwise end the string.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  Chunk(out, "IHDR", header);
  std::string rows;
  rows.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (std::int32_t y = 0; y < height; ++y) {
    rows += '\0';  // no filter
    for (std::int32_t x = 0; x < width; ++x) {
      // pixels must hold width times height entries, as the index is not checked. The top byte is
      // dropped: 0x00112233 becomes 11 22 33.
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
      rows += static_cast<char>((pixel >> 16) & 0xFF);
      rows += static_cast<char>((pixel >> 8) & 0xFF);
      rows += static_cast<char>(pixel & 0xFF);
    }
  }
  Chunk(out, "IDAT", Stored(rows));
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace fitwell::cli::win32
