/*
 * Turns the bytes of a .ui file into a QString, and new text back into bytes of the same encoding.
 * DecodeUi settles the encoding first, from a byte order mark or else from the XML declaration,
 * with UTF-8 where neither says otherwise, and then decodes; whatever it cannot accept raises
 * InvalidFileError. EncodeUi goes the other way and writes no byte order mark. UiByteOffsets maps
 * a position in the decoded text to a count of file bytes, so its sizes have to agree with what
 * the decoders consume for a character.
 */
#include <cli/qt/UiEncoding.h>

#include <cli/formfile/FormFileIo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace fitwell::cli::qt {

namespace {

// windows-1252's characters for the bytes 0x80 to 0x9F; the five bytes it leaves undefined stand
// for the C1 control of their own value, as browsers read them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The cast to unsigned char in the lambda matters: std::tolower is undefined for negative values,
// which a plain char can hold for bytes from 0x80 up.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Line and column count from 1, and the column counts bytes, not characters. For the bytes
// "ab\nc\xFF" with at = 4, one newline lies before it, so the line is 2; that newline is at 2, so
// the column is 4 - 2 = 2.
[[noreturn]] void RefuseByte(const std::string& bytes, std::size_t at, const std::string& file_name,
                             const std::string& encoding) {
  // At 0 the subtraction would wrap to npos and rfind would search the whole text, finding a
  // newline after the byte instead of before it.
  const std::size_t line_start = at == 0 ? std::string::npos : bytes.rfind('\n', at - 1);
  const std::size_t line =
      1 + static_cast<std::size_t>(
              std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  const std::size_t column = line_start == std::string::npos ? at + 1 : at - line_start;
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(bytes[at]);
  throw InvalidFileError(file_name + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": the byte 0x" + kHex[byte >> 4] + kHex[byte & 15] + " is not " +
                         encoding + " text, the encoding the file declares");
}

// The encoding the XML declaration names, lowered; empty without one.
std::string DeclaredEncoding(std::string_view head) {
  // Every step that does not match returns an empty string, which DecodeUi takes as "nothing
  // declared". A head without "?>" leaves end at npos, so the whole head is searched.
  if (!head.starts_with("<?xml")) return {};
  const std::size_t end = head.find("?>");
  const std::string_view declaration = head.substr(0, end);
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  // The 8 is the length of "encoding". XML allows white space on both sides of the equals sign, so
  // it is skipped before and after.
  at = declaration.find_first_not_of(" \t\r\n", at + 8);
  if (at == std::string_view::npos || declaration[at] != '=') return {};
  at = declaration.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
    return {};
  // The closing quote must be the same character as the opening one, so encoding='Latin1' gives
  // latin1 just as the double-quoted form does.
  const std::size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string_view::npos) return {};
  return Lowered(std::string(declaration.substr(at + 1, close - at - 1)));
}

const char* const kReadable =
    "fitwell-qt reads UTF-8, UTF-16 with a byte order mark, ISO-8859-1, windows-1252 and US-ASCII";

// Decodes strictly: a malformed sequence is refused at its byte instead of becoming a replacement
// character, since a replaced character would no longer match the file's bytes. For E2 82 AC the
// lead gives 2, the next byte makes 0x82, and the last makes 0x20AC.
QString DecodeUtf8(const std::string& bytes, std::size_t from, const std::string& file_name) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size() - from));
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  for (std::size_t i = from; i < bytes.size();) {
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      text.append(QChar(lead));
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    // The smallest code that needs this many bytes. It catches overlong forms: C0 80 decodes to 0,
    // which is below 0x80.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      // Reached by a continuation byte with no lead before it (0x80 to 0xBF) and by 0xF8 to 0xFF,
      // which start no sequence.
      RefuseByte(bytes, i, file_name, "UTF-8");
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= bytes.size() || (byte(i + k) & 0xC0) != 0x80) {
        // Names the byte that should have continued the sequence, or the lead byte when the file
        // ends inside the sequence and there is no such byte to show.
        RefuseByte(bytes, i + k < bytes.size() ? i + k : i, file_name, "UTF-8");
      }
      code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Surrogate halves and codes past 0x10FFFF are not characters in UTF-8 even when their bits
    // are well formed.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      RefuseByte(bytes, i, file_name, "UTF-8");
    }
    const char32_t codes[] = {code};
    text.append(QString::fromUcs4(codes, 1));
    i += length;
  }
  return text;
}

// One byte gives one QChar, which is what lets UiByteOffsets count one byte per position for these
// encodings. Outside the windows-1252 table a byte's value is its character's code.
QString DecodeSingleBytes(const std::string& bytes, UiEncoding encoding,
                          const std::string& file_name) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (encoding == UiEncoding::Ascii && byte >= 0x80) RefuseByte(bytes, i, file_name, "US-ASCII");
    const bool high = encoding == UiEncoding::Windows1252 && byte >= 0x80 && byte <= 0x9F;
    text.append(QChar(high ? kWindows1252High[byte - 0x80] : char16_t{byte}));
  }
  return text;
}

// Builds the hexadecimal digits from the lowest up, putting each in front: 0x20AC becomes
// "&#x20AC;". The do loop gives code 0 one digit instead of none.
void AppendReference(std::string& out, char32_t code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[code & 15]);
    code >>= 4;
  } while (code != 0);
  out += "&#x" + digits + ";";
}

}  // namespace

DecodedUi DecodeUi(const std::string& bytes, const std::string& file_name) {
  DecodedUi decoded;
  const std::string_view all = bytes;
  if (all.starts_with("\xFF\xFE") || all.starts_with("\xFE\xFF")) {
    decoded.encoding =
        all.starts_with("\xFF\xFE") ? UiEncoding::Utf16LittleEndian : UiEncoding::Utf16BigEndian;
    decoded.byte_order_mark = 2;
    // Checked before the loop, which reads bytes in pairs and would otherwise reach past the last
    // one.
    if (bytes.size() % 2 != 0) {
      throw InvalidFileError(file_name + ": a UTF-16 file of an odd number of bytes: it is cut");
    }
    const bool little = decoded.encoding == UiEncoding::Utf16LittleEndian;
    decoded.text.reserve(static_cast<qsizetype>(bytes.size() / 2));
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      decoded.text.append(
          QChar(little ? char16_t(first | second << 8) : char16_t(first << 8 | second)));
    }
    // The mark alone sets the byte order; the declaration may name any form that begins with
    // utf-16, or be absent, but must not contradict the mark.
    const std::string declared = DeclaredEncoding(decoded.text.left(1024).toStdString());
    if (!declared.empty() && !declared.starts_with("utf-16")) {
      throw InvalidFileError(file_name +
                             ": it begins with a UTF-16 byte order mark but declares "
                             "the encoding " +
                             declared);
    }
    return decoded;
  }
  // The length 2 is given because a view made from the literal alone would stop at its zero byte,
  // leaving "<" to match ordinary files.
  if (all.starts_with(std::string_view("<\0", 2)) || all.starts_with(std::string_view("\0<", 2))) {
    throw InvalidFileError(file_name +
                           ": UTF-16 without a byte order mark; save it with one, or as UTF-8");
  }
  if (all.starts_with("\xEF\xBB\xBF")) decoded.byte_order_mark = 3;
  const std::string declared = DeclaredEncoding(all.substr(decoded.byte_order_mark, 1024));
  if (declared.empty() || declared == "utf-8" || declared == "utf8") {
    decoded.encoding = UiEncoding::Utf8;
  } else if (decoded.byte_order_mark != 0) {
    throw InvalidFileError(file_name +
                           ": it begins with a UTF-8 byte order mark but declares "
                           "the encoding " +
                           declared);
  } else if (declared == "iso-8859-1" || declared == "iso8859-1" || declared == "iso_8859-1" ||
             declared == "latin1" || declared == "latin-1" || declared == "l1") {
    decoded.encoding = UiEncoding::Latin1;
  } else if (declared == "windows-1252" || declared == "cp1252") {
    decoded.encoding = UiEncoding::Windows1252;
  } else if (declared == "us-ascii" || declared == "ascii") {
    decoded.encoding = UiEncoding::Ascii;
  } else if (declared.starts_with("utf-16")) {
    throw InvalidFileError(file_name + ": it declares UTF-16 but has no UTF-16 byte order mark");
  } else {
    throw InvalidFileError(file_name + ": the encoding " + declared + " is not one " + kReadable +
                           "; save it as UTF-8");
  }
  // Single-byte text is decoded from byte 0: a UTF-8 mark with another declared encoding has been
  // refused above, so there is no mark to skip.
  decoded.text = decoded.encoding == UiEncoding::Utf8
                     ? DecodeUtf8(bytes, decoded.byte_order_mark, file_name)
                     : DecodeSingleBytes(bytes, decoded.encoding, file_name);
  return decoded;
}

std::string EncodeUi(QStringView text, UiEncoding encoding) {
  std::string out;
  switch (encoding) {
    case UiEncoding::Utf8:
      return text.toUtf8().toStdString();
    case UiEncoding::Utf16LittleEndian:
    case UiEncoding::Utf16BigEndian:
      // Code units go out one by one, so a surrogate pair stays a pair in its order.
      for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        if (encoding == UiEncoding::Utf16LittleEndian) {
          out += low, out += high;
        } else {
          out += high, out += low;
        }
      }
      return out;
    case UiEncoding::Latin1:
    case UiEncoding::Windows1252:
    case UiEncoding::Ascii:
      break;
  }
  const char32_t limit = encoding == UiEncoding::Ascii ? 0x80 : 0x100;
  // toUcs4 joins surrogate pairs, so a character beyond 0xFFFF becomes one reference, such as
  // "&#x1F600;", not two invalid ones.
  for (const char32_t code : text.toUcs4()) {
    // The table is searched first: 0x20AC is its entry 0 and becomes byte 0x80. Codes 0xA0 to 0xFF
    // are their own byte, and U+0080, which is neither, becomes a reference.
    if (encoding == UiEncoding::Windows1252 && code >= 0x80) {
      const auto* found = std::find(kWindows1252High.begin(), kWindows1252High.end(), code);
      if (found != kWindows1252High.end()) {
        out += static_cast<char>(0x80 + (found - kWindows1252High.begin()));
      } else if (code >= 0xA0 && code < 0x100) {
        out += static_cast<char>(code);
      } else {
        AppendReference(out, code);
      }
    } else if (code < limit) {
      out += static_cast<char>(code);
    } else {
      AppendReference(out, code);
    }
  }
  return out;
}

// Continues from where the last call stopped, so a whole scan costs one pass over the text. In
// UTF-8 a letter of code 0xE9 followed by 0x20AC counts 2 + 3 = 5 bytes. The position must not lie
// past the end of the text.
std::size_t UiByteOffsets::At(qsizetype position) {
  for (; position_ < position; ++position_) {
    const char16_t unit = text_[position_].unicode();
    switch (encoding_) {
      case UiEncoding::Utf8:
        // A surrogate pair takes four bytes, two for each half.
        bytes_ += unit < 0x80 ? 1 : unit < 0x800 ? 2 : (unit >= 0xD800 && unit <= 0xDFFF) ? 2 : 3;
        break;
      case UiEncoding::Utf16LittleEndian:
      case UiEncoding::Utf16BigEndian:
        bytes_ += 2;
        break;
      case UiEncoding::Latin1:
      case UiEncoding::Windows1252:
      case UiEncoding::Ascii:
        bytes_ += 1;
        break;
    }
  }
  return bytes_;
}

}  // namespace fitwell::cli::qt
