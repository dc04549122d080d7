#pragma once

// Pictures of fitwell-qt, written as every file of the commands is (cli/files/AtomicFile.h): a
// failed write leaves the old picture as it was.

#include <QByteArray>
#include <QImage>

#include <string>

namespace fitwell::cli::qt {

// The image encoded as PNG. Raises InvalidFileError naming path when Qt cannot encode it.
QByteArray PngBytes(const QImage& image, const std::string& path);
// Raises InvalidFileError naming path and the cause.
void WritePng(const std::string& path, const QByteArray& png);

}  // namespace fitwell::cli::qt
