#pragma once

// A window as a picture: what its device context shows now, frame included, copied with BitBlt and
// written as a PNG file that replaces the file at path whole, or not at all.

#include <windows.h>

#include <string>

namespace fitwell::cli::win32 {

// Whether the picture was written.
bool WriteWindowPicture(HWND window, const std::wstring& path);

}  // namespace fitwell::cli::win32
