#pragma once

// A one-line text box with a caret, a maximum length, a key-down filter by virtual key code and a
// typed-character filter. Its change handler runs on every change of the text; setting the text it
// already has is no change. Text the code sets or the developer pastes leaves the caret at its end;
// a typed character goes in at the caret and leaves the caret after it; Backspace and Delete leave
// it where the removed character was. The focus does not move it.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <cstddef>
#include <functional>
#include <string>

namespace fitwell::widgets {

// Virtual key codes the box acts on itself.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyDelete = 46;

class FITWELL_EXPORT TextBox : public WidgetBase {
 public:
  // 0: no limit.
  std::size_t max_length = 0;
  // Set the key code to 0 to cancel the key.
  std::function<void(int& key_code)> on_key_down;
  // Set the character to 0 to discard it.
  std::function<void(int& character)> on_key_press;
  std::function<void()> on_change;

  const std::string& text() const { return text_; }
  std::size_t caret() const { return caret_; }

  // Text written by code: not cut to the maximum length.
  void SetText(const std::string& text);
  // Text put in as a paste with the mouse, in place of the whole text: passes no filter, cut to the
  // maximum length.
  void Paste(const std::string& text);
  // A key without a typed character, through the key-down filter.
  void KeyDown(int key_code);
  // A typed character: a key-down with its key code, then the character through its filter,
  // inserted at the caret while the box has room.
  void Type(char character, int key_code);

 private:
  // The caret is in place before the change handler runs, which so sees the box as changed.
  void Replace(const std::string& text, std::size_t caret);
  // Removes the character at `at`, leaving the caret there.
  void Erase(std::size_t at);

  std::string text_;
  std::size_t caret_ = 0;
};

// The main keyboard's virtual key code of a typed character: digits 48 to 57, letters their
// capital's code, the usual codes of the other keys; 0 for a character without a key.
FITWELL_EXPORT int VirtualKeyOf(char character);

}  // namespace fitwell::widgets
