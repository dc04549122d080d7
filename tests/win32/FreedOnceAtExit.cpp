// A program whose form's size was held, let go and held again ends with every block it allocated
// freed at most once. The main thread's thread_local objects end after the program's static ones
// on this runtime, so whatever they reach at the end must still be there. Freed blocks are never
// reused here, so that a second free is seen at once rather than by a fault later on.

#include <fitwell/win32/FitwellWin32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr std::uint64_t kLive = 0x4c6976654c697665;
constexpr std::uint64_t kFreed = 0x467265656446726d;
constexpr std::size_t kHeader = 16;

void* Allocate(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::uint64_t*>(block) = kLive;
  return block + kHeader;
}

void Release(void* pointer) noexcept {
  if (pointer == nullptr) return;
  auto& mark = *reinterpret_cast<std::uint64_t*>(static_cast<unsigned char*>(pointer) - kHeader);
  if (mark != kLive) {
    std::fputs(mark == kFreed ? "a block was freed twice\n" : "a block not allocated was freed\n",
               stderr);
    std::_Exit(3);
  }
  mark = kFreed;
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* pointer) noexcept {
  Release(pointer);
}
void operator delete[](void* pointer) noexcept {
  Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  Release(pointer);
}

int main() {
  const HWND form = CreateWindowExW(0, L"#32770", L"Form", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HFITWELL fitwell = nullptr;
  if (FAILED(FitwellPlace(form, nullptr, &fitwell))) return 1;
  ShowWindow(form, SW_SHOWNORMAL);
  if (FAILED(FitwellEnforceFormSize(fitwell, FALSE)) ||
      FAILED(FitwellEnforceFormSize(fitwell, TRUE))) {
    return 1;
  }
  DestroyWindow(form);
  return 0;
}
