#pragma once

// The text of a Qt Designer form (.ui) in the encoding its file declares, and new text encoded
// back into it, so that an edit keeps every byte it does not change.

#include <QList>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>

namespace fitwell::cli::qt {

enum class UiEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Latin1, Windows1252, Ascii };

struct DecodedUi {
  UiEncoding encoding = UiEncoding::Utf8;
  std::size_t byte_order_mark = 0;  // its length in bytes, 0 without one
  QString text;                     // without the byte order mark
};

// Decodes by the byte order mark or the XML declaration's encoding: UTF-8, UTF-16 with a byte
// order mark, ISO-8859-1, windows-1252 or US-ASCII. Raises InvalidFileError naming file_name: an
// encoding not among them, by its name; UTF-16 without a byte order mark; a byte the encoding
// does not allow, by its line and column.
DecodedUi DecodeUi(const std::string& bytes, const std::string& file_name);

// The text in the encoding; a character the encoding cannot hold becomes an XML character
// reference, so text given here must be element content or an attribute value.
std::string EncodeUi(QStringView text, UiEncoding encoding);

// The bytes the characters [0, n) of text take in the encoding (the byte order mark not counted),
// counted forward: each call must ask for a position at or after the one before.
class UiByteOffsets {
 public:
  UiByteOffsets(const QString& text, UiEncoding encoding) : text_(text), encoding_(encoding) {}
  std::size_t At(qsizetype position);

 private:
  const QString& text_;
  UiEncoding encoding_;
  qsizetype position_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace fitwell::cli::qt
