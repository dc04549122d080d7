#pragma once

// The developer's keys in the definition dialog's minimum width box, from the text "329" that the
// dialog loads (the caret at its end), and the text and caret they leave. The headless dialog and
// its Qt view play the same cases, so that both put a character where the other does.

#include <fitwell/design/widgets/TextBox.h>

#include <cstddef>
#include <string>
#include <vector>

namespace fitwell::test_support {

inline constexpr int kLoadedMinimumWidth = 329;

struct Stroke {
  enum class Kind { kType, kKey, kFocusAwayAndBack };
  Kind kind;
  std::string text;  // kType: the characters, typed one by one
  int key_code = 0;  // kKey: a key without a character
};

inline Stroke Typed(std::string text) {
  return {Stroke::Kind::kType, std::move(text)};
}
inline Stroke Key(int key_code) {
  return {Stroke::Kind::kKey, {}, key_code};
}
// The focus goes to the minimum height box and comes back.
inline Stroke FocusAwayAndBack() {
  return {Stroke::Kind::kFocusAwayAndBack};
}

struct CaretCase {
  std::string name;
  std::vector<Stroke> strokes;
  std::string text;
  std::size_t caret;
};

inline std::vector<CaretCase> CaretCases() {
  using namespace widgets;
  return {
      {"TypeAtTheEnd", {Typed("64")}, "32964", 5},
      {"TypeAtTheStart", {Key(kKeyHome), Typed("64")}, "64329", 2},
      {"TypeInTheMiddle", {Key(kKeyLeft), Key(kKeyLeft), Typed("6")}, "3629", 2},
      {"EndAfterHome", {Key(kKeyHome), Key(kKeyRight), Key(kKeyEnd), Typed("1")}, "3291", 4},
      {"BackspaceInTheMiddle", {Key(kKeyLeft), Key(kKeyBackspace), Typed("5")}, "359", 2},
      {"DeleteInTheMiddle", {Key(kKeyLeft), Key(kKeyLeft), Key(kKeyDelete), Typed("7")}, "379", 2},
      {"BackspaceAtTheStart", {Key(kKeyHome), Key(kKeyBackspace)}, "329", 0},
      {"DeleteAtTheEnd", {Key(kKeyDelete), Typed("8")}, "3298", 4},
      {"RefusedCharacterLeavesTheCaret", {Key(kKeyHome), Typed("a1")}, "1329", 1},
      {"FullBoxTakesNothing", {Typed("12"), Key(kKeyHome), Typed("9")}, "32912", 0},
      {"FocusAwayAndBackThenType", {Key(kKeyHome), FocusAwayAndBack(), Typed("1")}, "1329", 1},
  };
}

}  // namespace fitwell::test_support
