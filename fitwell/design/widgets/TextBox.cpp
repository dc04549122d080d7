/*
 * Edits a line of text and its caret. Setting, pasting, typing and erasing each build the whole
 * new text and hand it to Replace, which stores text and caret and then runs the change handler if
 * the text differs. Type goes through KeyDown first, so the key filter runs before the character
 * filter.
 */
#include <fitwell/design/widgets/TextBox.h>

#include <fitwell/host/Failure.h>

namespace fitwell::widgets {

void TextBox::Replace(const std::string& text, std::size_t caret) {
  const bool changed = text != text_;
  text_ = text;
  caret_ = caret;
  if (changed && on_change) on_change();
}

void TextBox::SetText(const std::string& text) {
  Replace(text, text.size());
}

void TextBox::Erase(std::size_t at) {
  std::string text = text_;
  text.erase(at, 1);
  Replace(text, at);
}

void TextBox::Paste(const std::string& text) {
  if (!enabled) Raise("the box " + name + " cannot be used now");
  const std::string pasted = max_length > 0 ? text.substr(0, max_length) : text;
  Replace(pasted, pasted.size());
}

void TextBox::KeyDown(int key_code) {
  if (!enabled) Raise("the box " + name + " cannot be used now");
  // The filter gets the code by reference, so a 0 it sets matches no case below.
  if (on_key_down) on_key_down(key_code);
  switch (key_code) {
    case kKeyLeft:
    case kKeyUp:
      if (caret_ > 0) --caret_;
      break;
    case kKeyRight:
    case kKeyDown:
      if (caret_ < text_.size()) ++caret_;
      break;
    case kKeyHome:
      caret_ = 0;
      break;
    case kKeyEnd:
      caret_ = text_.size();
      break;
    case kKeyBackspace:
      if (caret_ > 0) Erase(caret_ - 1);
      break;
    case kKeyDelete:
      if (caret_ < text_.size()) Erase(caret_);
      break;
    default:
      break;
  }
}

void TextBox::Type(char character, int key_code) {
  KeyDown(key_code);
  // Going through unsigned char keeps bytes above 127 positive for the filter.
  int typed = static_cast<unsigned char>(character);
  if (on_key_press) on_key_press(typed);
  if (typed == 0 || typed == kKeyBackspace) return;
  // Text set by code may already exceed the limit, hence at least rather than equal.
  if (max_length > 0 && text_.size() >= max_length) return;
  std::string text = text_;
  text.insert(caret_, 1, static_cast<char>(typed));
  Replace(text, caret_ + 1);
}

int VirtualKeyOf(char character) {
  if (character >= '0' && character <= '9') return character;
  if (character >= 'A' && character <= 'Z') return character;
  // For 'c' this is 99 - 97 + 65 = 67, the code of 'C'.
  if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
  switch (character) {
    case ' ':
      return 32;
    case '+':
    case '=':
      return 187;
    case ',':
      return 188;
    case '-':
      return 189;
    case '.':
      return 190;
    default:
      return 0;
  }
}

}  // namespace fitwell::widgets
