/*
 * Encodes a picture in memory and writes it to disk as a separate step, so a failed encoding never
 * touches the file.
 */
#include <cli/qt/PngFile.h>

#include <cli/files/AtomicFile.h>
#include <cli/formfile/FormFileIo.h>

#include <QBuffer>

#include <string_view>

namespace fitwell::cli::qt {

QByteArray PngBytes(const QImage& image, const std::string& path) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    throw InvalidFileError(path + ": cannot write: the picture could not be encoded as PNG");
  }
  return png;
}

void WritePng(const std::string& path, const QByteArray& png) {
  // The length is passed explicitly because PNG data contains zero bytes.
  WriteTextFile(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

}  // namespace fitwell::cli::qt
