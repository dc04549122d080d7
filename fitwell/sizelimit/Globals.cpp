#include <fitwell/sizelimit/Globals.h>

#include <fitwell/host/Failure.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace fitwell::Globals {

namespace {

// Each thread's table, owned here rather than by a thread_local: mingw-w64's GCC frees a thread's
// thread_local storage before it runs their destructors, so a thread_local owner would free a
// pointer read from freed memory when its thread ends.
struct Tables {
  std::mutex mutex;
  std::map<std::thread::id, std::unique_ptr<WindowTable>> by_thread;
};

// Never destroyed: the main thread's release runs at the process's end after its static objects
// are gone on mingw-w64, and would free a destroyed map's tables a second time.
Tables& AllTables() {
  static auto* tables = new Tables();
  return *tables;
}

void ReleaseTable(std::thread::id thread) {
  Tables& tables = AllTables();
  const std::lock_guard lock(tables.mutex);
  tables.by_thread.erase(thread);
}

// Releases its thread's table when the thread ends; it reads nothing of its own storage.
struct TableRelease {
  TableRelease() = default;
  TableRelease(const TableRelease&) = delete;
  TableRelease& operator=(const TableRelease&) = delete;
  ~TableRelease() { ReleaseTable(std::this_thread::get_id()); }
};

thread_local WindowTable* window_table = nullptr;
thread_local TableRelease table_release;

WindowTable& CreateTable() {
  // Constructs this thread's release, which a thread_local is only on first use.
  static_cast<void>(&table_release);
  auto table = std::make_unique<WindowTable>();
  window_table = table.get();
  Tables& tables = AllTables();
  const std::lock_guard lock(tables.mutex);
  tables.by_thread[std::this_thread::get_id()] = std::move(table);
  return *window_table;
}

// The index of the first entry holding the window, or -1. Entry 0 and the cleared entries hold 0,
// so a null handle would find them; it names no window and finds nothing.
std::int32_t FindEntry(const WindowTable& table, WindowHandle hWnd) {
  if (hWnd == 0) return -1;
  // Cleared entries are walked too, so the cost follows the hookings made on this thread.
  for (std::int32_t index = 0; index <= table.LastHookIndex(); ++index) {
    if (table.HookedWindows[index] == hWnd) return index;
  }
  return -1;
}

void WriteLimits(WindowTable& table, std::int32_t index, std::int32_t MinWidth,
                 std::int32_t MinHeight, std::int32_t MaxWidth, std::int32_t MaxHeight) {
  table.MinTrackWidths[index] = MinWidth;
  table.MinTrackHeights[index] = MinHeight;
  table.MaxTrackWidths[index] = MaxWidth;
  table.MaxTrackHeights[index] = MaxHeight;
}

// Grows the six columns in step, so one index is valid in all of them.
void AppendEntry(WindowTable& table) {
  table.HookedWindows.push_back(0);
  table.PreviousWindowProcs.push_back(0);
  table.MinTrackWidths.push_back(0);
  table.MinTrackHeights.push_back(0);
  table.MaxTrackWidths.push_back(0);
  table.MaxTrackHeights.push_back(0);
}

}  // namespace

const WindowTable* CurrentWindowTable() {
  return window_table;
}

void DropWindowTable() {
  window_table = nullptr;
  ReleaseTable(std::this_thread::get_id());
}

void HookWindow(WindowSystem& windows, WindowHandle hWnd, std::int32_t MinWidth,
                std::int32_t MinHeight, std::int32_t MaxWidth, std::int32_t MaxHeight) {
  SkipStepOnFailure([&] {
    if (window_table == nullptr) AppendEntry(CreateTable());
    WindowTable& table = *window_table;
    table.windows = &windows;
    if (hWnd == 0) return;
    if (const std::int32_t index = FindEntry(table, hWnd); index >= 0) {
      WriteLimits(table, index, MinWidth, MinHeight, MaxWidth, MaxHeight);
      return;
    }
    AppendEntry(table);
    const std::int32_t index = table.LastHookIndex();
    table.HookedWindows[index] = hWnd;
    table.PreviousWindowProcs[index] =
        windows.SetWindowLongA(hWnd, kGwlWndProc, windows.IdOf(&SizeLimitWindowProc));
    WriteLimits(table, index, MinWidth, MinHeight, MaxWidth, MaxHeight);
  });
}

void UnhookWindow(WindowSystem& windows, WindowHandle hWnd) {
  SkipStepOnFailure([&] {
    if (!window_table) return;
    WindowTable& table = *window_table;
    const std::int32_t index = FindEntry(table, hWnd);
    if (index < 0) return;
    windows.SetWindowLongA(hWnd, kGwlWndProc, table.PreviousWindowProcs[index]);
    table.HookedWindows[index] = 0;
    table.PreviousWindowProcs[index] = 0;
  });
}

WindowResult SizeLimitWindowProc(WindowHandle hWnd, std::uint32_t uMsg, WindowParam wParam,
                                 WindowLParam lParam) {
  WindowResult result = 0;
  // A failure must not leave a window procedure: the message is answered with 0 instead.
  SkipStepOnFailure([&] {
    if (!window_table) return;
    WindowSystem& windows = *window_table->windows;
    const std::int32_t index = FindEntry(*window_table, hWnd);
    if (uMsg == kWmGetMinMaxInfo) {
      if (index >= 0) {
        MINMAXINFO info;
        windows.MoveBytes(&info, reinterpret_cast<const void*>(lParam), sizeof info);
        info.ptMinTrackSize =
            POINT{window_table->MinTrackWidths[index], window_table->MinTrackHeights[index]};
        info.ptMaxTrackSize =
            POINT{window_table->MaxTrackWidths[index], window_table->MaxTrackHeights[index]};
        windows.MoveBytes(reinterpret_cast<void*>(lParam), &info, sizeof info);
      }
      result = windows.DefWindowProcA(hWnd, kWmGetMinMaxInfo, wParam, lParam);
      return;
    }
    if (index > 0) {
      result = windows.CallWindowProcA(window_table->PreviousWindowProcs[index], hWnd, uMsg, wParam,
                                       lParam);
    }
  });
  return result;
}

}  // namespace fitwell::Globals
