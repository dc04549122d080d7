#pragma once

// Text printed piece by piece into a small buffer that is handed on each time it fills: to one
// string, or to a file as it is written, so that a large file is never held whole in memory.
// Appending checks for room once a piece; only a full buffer costs a call. The buffer stays in
// the cache, and what it hands on is written once, in large pieces.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fitwell::cli {

class TextOutput {
 public:
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  void Append(std::string_view text) {
    if (static_cast<std::size_t>(end_ - at_) < text.size()) {
      AppendLong(text);
      return;
    }
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Append(char c) {
    if (at_ == end_) MakeRoom(1);
    *at_++ = c;
  }
  // Room for up to count bytes at the returned place; Advance(to) then keeps those before to.
  char* Room(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) MakeRoom(count);
    return at_;
  }
  void Advance(char* to) { at_ = to; }

  // Hands on what the buffer holds.
  void Flush() {
    const char* begin = buffer_.data();
    if (at_ != begin) Deliver(std::string_view(begin, static_cast<std::size_t>(at_ - begin)));
    at_ = buffer_.data();
  }

 protected:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  TextOutput() : buffer_(kBufferBytes) { Point(); }
  ~TextOutput() = default;

  // Takes the next piece of the text.
  virtual void Deliver(std::string_view piece) = 0;

 private:
  // A piece as large as the buffer is handed on as it is, not copied.
  void AppendLong(std::string_view text) {
    Flush();
    if (text.size() >= buffer_.size()) {
      Deliver(text);
    } else {
      std::memcpy(at_, text.data(), text.size());
      at_ += text.size();
    }
  }
  void MakeRoom(std::size_t count) {
    Flush();
    // A piece larger than the buffer, such as a long text, grows it.
    if (count > buffer_.size()) buffer_.resize(count);
    Point();
  }
  void Point() {
    at_ = buffer_.data();
    end_ = at_ + buffer_.size();
  }

  std::vector<char> buffer_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

// The whole text in one string.
class StringOutput final : public TextOutput {
 public:
  // room: about the size the text will have; memory reserved beyond it is never touched.
  explicit StringOutput(std::size_t room) { text_.reserve(room); }

  // The text; the output is empty after.
  std::string Take() {
    Flush();
    return std::exchange(text_, {});
  }

 private:
  void Deliver(std::string_view piece) override { text_ += piece; }

  std::string text_;
};

}  // namespace fitwell::cli
