/*
 * Walks the text one UTF-8 sequence at a time: Decode gives a sequence's code point and length,
 * Escaped decides on the code point, and Printable copies the bytes or writes an escape. Decode
 * returns a length of at least 1 even for malformed input, so the loop moves on to the end of the
 * text.
 */
#include <cli/formfile/PrintableText.h>

#include <cstdio>

namespace fitwell::cli {

namespace {

bool Escaped(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// The length of the UTF-8 sequence at text[at] and its code point; a byte that starts no valid
// sequence stands for itself.
std::size_t Decode(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char first = byte(0);
  const std::size_t length = first < 0x80           ? 1
                             : (first >> 5) == 0x6  ? 2
                             : (first >> 4) == 0xE  ? 3
                             : (first >> 3) == 0x1E ? 4
                                                    : 0;
  if (length == 0 || at + length > text.size()) {
    code = 0xFFFD;
    return 1;
  }
  // For length 3 the mask 0x7F >> 3 is 0x0F, so 0xE2 gives 2; continuation bytes 0x80 and 0xA8
  // then make it 0x80 and 0x2028.
  code = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      code = 0xFFFD;
      return 1;
    }
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = Decode(text, at, code);
    if (Escaped(code)) {
      // Escaped accepts nothing above 0x2069, so four digits are enough: with the backslash, the u
      // and the ending zero that is 7 chars.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
      out += escape;
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace fitwell::cli
