/*
 * Escapes text for XML in one pass over its UTF-8 bytes. The five markup characters become
 * entities, and characters XML cannot hold are refused or replaced as the caller chooses.
 */
#include <cli/XmlText.h>

#include <cli/files/InvalidFileError.h>

#include <cstdio>

namespace fitwell::cli {

namespace {

std::string CodePoint(unsigned value) {
  // Eight bytes hold the longest value passed here, "U+FFFF" and its terminator; 0x1B prints as
  // U+001B.
  char text[8];
  std::snprintf(text, sizeof text, "U+%04X", value);
  return text;
}

[[noreturn]] void RefuseCharacter(unsigned value) {
  throw InvalidFileError("holds " + CodePoint(value) + ", a character XML cannot hold");
}

}  // namespace

std::string XmlEscaped(std::string_view text, XmlForbidden forbidden) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
      if (forbidden == XmlForbidden::Refuse) {
        // The last byte's low bit tells the two apart: BE gives U+FFFE, BF gives U+FFFF.
        RefuseCharacter(0xFFFEu | (static_cast<unsigned char>(text[i + 2]) & 1u));
      }
      out += "\xEF\xBF\xBD";
      i += 2;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Bytes from 0x80 up pass unchanged, which keeps multi-byte characters whole.
        if (c >= 0x20) {
          out += static_cast<char>(c);
        } else if (forbidden == XmlForbidden::Refuse) {
          // Carriage return is refused as well. Under Replace, tab and line feed are dropped too.
          if (c != '\t' && c != '\n') RefuseCharacter(c);
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace fitwell::cli
