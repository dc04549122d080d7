#pragma once

// Reads a fuzz input front to back as small typed values. Past the end every value reads as 0 or
// empty, so that any input, however short, is a complete one.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fitwell::fuzz {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return next_ >= size_; }

  std::uint8_t Byte() { return AtEnd() ? 0 : data_[next_++]; }

  std::uint32_t Bits32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return value;
  }

  std::int32_t Int32() { return static_cast<std::int32_t>(Bits32()); }
  std::int16_t Int16() {
    return static_cast<std::int16_t>(Byte() | static_cast<std::uint16_t>(Byte()) << 8);
  }
  // Any bit pattern: NaNs, infinities and subnormals included.
  float Float() { return std::bit_cast<float>(Bits32()); }
  double Double() {
    const std::uint64_t low = Bits32();
    const std::uint64_t high = Bits32();
    return std::bit_cast<double>(low | high << 32);
  }

  // A length byte, then that many bytes.
  std::string Text() {
    const std::size_t length = Byte();
    std::string text;
    while (text.size() < length && !AtEnd()) text += static_cast<char>(Byte());
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

}  // namespace fitwell::fuzz
