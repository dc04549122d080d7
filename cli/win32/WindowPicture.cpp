/*
 * Pictures a window as it is on the screen and stores it as a PNG file. The window is repainted
 * first, then copied into a bitmap whose memory can be read directly, and the pixels go through
 * PngBytes to ReplaceFile. Nothing touches the file until the copy has succeeded.
 */
#include <cli/win32/WindowPicture.h>

#include <cli/win32/PngFile.h>

#include <cstdint>
#include <vector>

namespace fitwell::cli::win32 {

namespace {

// The bytes into a file beside the target, flushed, then moved over the target in one step.
bool ReplaceFile(const std::wstring& path, const std::string& bytes) {
  // In the same folder, hence normally on the same volume, where the move is a rename and not a
  // copy.
  const std::wstring temporary = path + L".fitwell-tmp";
  const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool complete =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE &&
      written == bytes.size() && FlushFileBuffers(file) != FALSE;
  // The file was opened without sharing, so it must be closed before it can be moved or deleted.
  CloseHandle(file);
  if (complete && MoveFileExW(temporary.c_str(), path.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE) {
    return true;
  }
  DeleteFileW(temporary.c_str());
  return false;
}

}  // namespace

bool WriteWindowPicture(HWND window, const std::wstring& path) {
  // RDW_UPDATENOW has the painting done before the call returns, so the copy does not catch stale
  // content.
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT rect{};
  if (!GetWindowRect(window, &rect)) return false;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so the bitmap reads as one unbroken array of
  // 0x00RRGGBB values.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC source = GetWindowDC(window);
  const HDC memory = CreateCompatibleDC(source);
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool copied = false;
  std::vector<std::uint32_t> pixels;
  if (bitmap != nullptr) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    copied = BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != FALSE;
    // GDI may batch its calls; the copy must be finished before the memory is read.
    GdiFlush();
    if (copied) {
      const auto* first = static_cast<const std::uint32_t*>(bits);
      // The bits belong to the bitmap, so they are copied out before it is deleted.
      pixels.assign(first, first + static_cast<std::size_t>(width) * height);
    }
    // A bitmap can't be deleted while it is selected into a device context.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(window, source);
  return copied && ReplaceFile(path, PngBytes(width, height, pixels));
}

}  // namespace fitwell::cli::win32
