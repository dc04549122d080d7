#pragma once

// A stored property bag's entries in file order, held compactly: a bag of many rules is most of a
// large form, so each entry is 16 bytes beside its name's and its text's bytes, kept in blocks
// shared by the whole bag, rather than a string and a value of 72 bytes with most names on the
// heap. Neither grows by copying the whole of itself, so a bag never holds two copies while it is
// read. Entries come out as BagEntry values, or as views that allocate nothing.

#include <fitwell/host/PropertyBag.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fitwell::cli {

struct BagEntry {
  std::string key;
  BagValue value;

  bool operator==(const BagEntry&) const = default;
};

class BagEntries {
 public:
  // A value as stored: a string value is a view of the bag's own bytes.
  using ValueView = std::variant<Boolean, std::int32_t, float, std::string_view>;

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = BagEntry;
    using difference_type = std::ptrdiff_t;
    using reference = BagEntry;
    struct pointer {
      BagEntry entry;
      const BagEntry* operator->() const { return &entry; }
    };

    const_iterator() = default;
    const_iterator(const BagEntries* bag, std::size_t at) : bag_(bag), at_(at) {}
    BagEntry operator*() const { return (*bag_)[at_]; }
    pointer operator->() const { return {(*bag_)[at_]}; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    const BagEntries* bag_ = nullptr;
    std::size_t at_ = 0;
  };

  BagEntries() = default;
  BagEntries(std::initializer_list<BagEntry> entries);
  BagEntries(const std::vector<BagEntry>& entries);

  void push_back(const BagEntry& entry) { Add(entry.key, entry.value); }
  void Add(std::string_view key, const BagValue& value);
  // Add for a name the caller knows no entry has: the bag still knows its names to differ.
  void AddNew(std::string_view key, const BagValue& value);
  // Whether no two names can be alike: the bag was read with that check, or every name after the
  // first came through AddNew. A writer need not check such a bag again.
  bool NamesDistinct() const { return names_distinct_; }
  // The caller has found that no two names are alike.
  void MarkNamesDistinct() { names_distinct_ = true; }
  // Gives entry i a new value; a string's old bytes stay, unused, until the bag goes.
  void SetValue(std::size_t i, const BagValue& value);
  // Keeps the entries i for which keep[i] is true, in their order, where they are; the bytes of
  // the others stay, unused, until the bag goes.
  void Keep(const std::vector<bool>& keep);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view Key(std::size_t i) const {
    const Record& record = RecordAt(i);
    return {blocks_[record.block].data() + record.offset, record.key_length};
  }
  ValueView View(std::size_t i) const {
    const Record& record = RecordAt(i);
    switch (record.kind) {
      case kBoolean:
        return static_cast<Boolean>(static_cast<std::int32_t>(record.payload));
      case kInt32:
        return static_cast<std::int32_t>(record.payload);
      case kFloat:
        return std::bit_cast<float>(record.payload);
      default:
        return std::string_view(blocks_[record.block].data() + record.offset + record.key_length,
                                record.payload);
    }
  }
  BagValue Value(std::size_t i) const;
  BagEntry operator[](std::size_t i) const { return {std::string(Key(i)), Value(i)}; }

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  bool operator==(const BagEntries& other) const;

 private:
  enum Kind : std::uint32_t { kBoolean, kInt32, kFloat, kString };
  // Where an entry's bytes are: its name, then a string value's text.
  struct Record {
    std::uint32_t block;
    std::uint32_t offset;
    std::uint32_t key_length : 30;
    std::uint32_t kind : 2;
    std::uint32_t payload;  // a number's bits, a boolean, or the string's length
  };
  static constexpr std::size_t kRecordsPerRun = 4096;
  static constexpr std::size_t kFirstBlockBytes = 256;
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  const Record& RecordAt(std::size_t i) const {
    return runs_[i / kRecordsPerRun][i % kRecordsPerRun];
  }
  Record& RecordAt(std::size_t i) { return runs_[i / kRecordsPerRun][i % kRecordsPerRun]; }
  // Stores the bytes, returning the block and the offset they start at.
  std::pair<std::uint32_t, std::uint32_t> Store(std::string_view first, std::string_view second);
  void Put(Record& record, std::string_view key, const BagValue& value);
  static void PutValue(Record& record, const BagValue& value);

  std::vector<std::vector<Record>> runs_;
  std::vector<std::string> blocks_;
  std::size_t size_ = 0;
  bool names_distinct_ = true;
};

}  // namespace fitwell::cli
