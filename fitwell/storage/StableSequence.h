#pragma once

// A sequence that grows at its end without moving what it holds: its elements live in chunks of
// 16, 32, 64, ... elements, each chunk twice the one before up to about 256 KB, then all of that
// size, so that a long sequence takes few chunks, the elements written one after another lie one
// after another in memory wherever the allocator finds room, and no chunk is so large that the
// allocator maps fresh pages for it each time. Element i is found by arithmetic on i alone.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace fitwell::storage {

template <class T>
class StableSequence {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using reference = const T&;
    using pointer = const T*;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    const T& operator*() const { return (*owner_)[index_]; }
    const T* operator->() const { return &(*owner_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class StableSequence;
    Iterator(const StableSequence* owner, std::size_t index) : owner_(owner), index_(index) {}
    const StableSequence* owner_ = nullptr;
    std::size_t index_ = 0;
  };

  StableSequence() = default;
  StableSequence(const StableSequence& other) {
    for (const T& element : other) push_back(element);
  }
  StableSequence& operator=(const StableSequence& other) {
    if (this != &other) {
      StableSequence copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  StableSequence(StableSequence&& other) noexcept
      : chunks_(std::move(other.chunks_)), size_(std::exchange(other.size_, 0)) {}
  StableSequence& operator=(StableSequence&& other) noexcept {
    clear();
    chunks_ = std::move(other.chunks_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  ~StableSequence() { clear(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& operator[](std::size_t index) { return *At(index); }
  const T& operator[](std::size_t index) const { return *At(index); }
  const T& back() const { return *At(size_ - 1); }

  template <class Value>
  void push_back(Value&& value) {
    const auto [chunk, offset] = Place(size_);
    if (chunk == chunks_.size()) {
      chunks_.push_back(Storage(static_cast<T*>(::operator new(sizeof(T) * ChunkSize(chunk)))));
    }
    new (chunks_[chunk].get() + offset) T(std::forward<Value>(value));
    ++size_;
  }

  // Destroys every element; the chunks are freed too.
  void clear() {
    for (std::size_t i = size_; i > 0; --i) At(i - 1)->~T();
    size_ = 0;
    chunks_.clear();
  }

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

 private:
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  static constexpr std::size_t kFirstChunk = 16;
  static constexpr std::size_t kLargestChunk =
      std::max(kFirstChunk, std::bit_floor((std::size_t{256} << 10) / sizeof(T)));
  // The chunks that double: 16 up to kLargestChunk, and the elements they hold.
  static constexpr std::size_t kGrowingChunks =
      static_cast<std::size_t>(std::countr_zero(kLargestChunk / kFirstChunk)) + 1;
  static constexpr std::size_t kInGrowingChunks =
      kFirstChunk * ((std::size_t{1} << kGrowingChunks) - 1);

  struct Free {
    void operator()(T* elements) const { ::operator delete(elements); }
  };
  using Storage = std::unique_ptr<T, Free>;

  static std::size_t ChunkSize(std::size_t chunk) {
    return chunk < kGrowingChunks ? kFirstChunk << chunk : kLargestChunk;
  }
  // Growing chunk k starts at element kFirstChunk * (2^k - 1).
  static std::pair<std::size_t, std::size_t> Place(std::size_t index) {
    if (index >= kInGrowingChunks) {
      const std::size_t beyond = index - kInGrowingChunks;
      return {kGrowingChunks + beyond / kLargestChunk, beyond % kLargestChunk};
    }
    const std::size_t scaled = index / kFirstChunk + 1;
    const std::size_t chunk = static_cast<std::size_t>(std::bit_width(scaled)) - 1;
    return {chunk, index - kFirstChunk * ((std::size_t{1} << chunk) - 1)};
  }
  T* At(std::size_t index) const {
    const auto [chunk, offset] = Place(index);
    return chunks_[chunk].get() + offset;
  }

  std::vector<Storage> chunks_;
  std::size_t size_ = 0;
};

}  // namespace fitwell::storage
