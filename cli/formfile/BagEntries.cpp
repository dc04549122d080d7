/*
 * Packs a bag's entries into fixed-size records, held in runs, and appends their names and string
 * texts to shared blocks. Adding an entry goes through Put, which has Store place the bytes and
 * PutValue fill in the kind and payload; Key and View find them again by block and offset.
 * SetValue and Keep rewrite records only and never reclaim block bytes.
 */
#include <cli/formfile/BagEntries.h>

#include <fitwell/host/Failure.h>

#include <algorithm>
#include <bit>
#include <limits>

namespace fitwell::cli {

// Goes through Add, so a bag built from two or more entries does not count its names as distinct.
BagEntries::BagEntries(std::initializer_list<BagEntry> entries) {
  for (const BagEntry& entry : entries) push_back(entry);
}

BagEntries::BagEntries(const std::vector<BagEntry>& entries) {
  for (const BagEntry& entry : entries) push_back(entry);
}

std::pair<std::uint32_t, std::uint32_t> BagEntries::Store(std::string_view first,
                                                          std::string_view second) {
  const std::size_t length = first.size() + second.size();
  // A block is never filled past its capacity, so appending does not move the bytes it holds.
  // Where reserve gives just what is asked, small pieces fill blocks of 256, 256, 512 and 1536
  // bytes, and so on up to 64 KiB; a longer piece gets a block of its own length.
  if (blocks_.empty() || blocks_.back().size() + length > blocks_.back().capacity()) {
    // Each block as large as the bag so far, up to a bound: a small bag stays small.
    const std::size_t held = blocks_.empty() ? 0 : blocks_.size() * blocks_.back().capacity();
    blocks_.emplace_back().reserve(
        std::max(std::clamp(held, kFirstBlockBytes, kBlockBytes), length));
  }
  std::string& block = blocks_.back();
  const auto offset = static_cast<std::uint32_t>(block.size());
  block += first;
  block += second;
  return {static_cast<std::uint32_t>(blocks_.size() - 1), offset};
}

void BagEntries::Put(Record& record, std::string_view key, const BagValue& value) {
  // The limits of a record's fields, far beyond any form's.
  constexpr std::size_t kMaxKey = (std::size_t{1} << 30) - 1;
  // key_length has 30 bits, so the longest name is 2^30 - 1 bytes.
  if (key.size() > kMaxKey) Raise("a bag name is longer than 1 GiB");
  const auto* text = std::get_if<std::string>(&value);
  if (text != nullptr && text->size() > std::numeric_limits<std::uint32_t>::max()) {
    Raise("a bag value is longer than 4 GiB");
  }
  const auto [block, offset] = Store(key, text != nullptr ? *text : std::string_view());
  record.block = block;
  record.offset = offset;
  record.key_length = static_cast<std::uint32_t>(key.size());
  PutValue(record, value);
}

// Leaves block, offset and key_length alone, so a number can replace any value without storing the
// name again. Payloads keep the bits: -1 is held as 0xFFFFFFFF and View casts it back.
void BagEntries::PutValue(Record& record, const BagValue& value) {
  if (const auto* boolean = std::get_if<Boolean>(&value)) {
    record.kind = kBoolean;
    record.payload = static_cast<std::uint32_t>(static_cast<std::int32_t>(*boolean));
  } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    record.kind = kInt32;
    record.payload = static_cast<std::uint32_t>(*integer);
  } else if (const auto* number = std::get_if<float>(&value)) {
    record.kind = kFloat;
    record.payload = std::bit_cast<std::uint32_t>(*number);
  } else {
    record.kind = kString;
    record.payload = static_cast<std::uint32_t>(std::get<std::string>(value).size());
  }
}

void BagEntries::Add(std::string_view key, const BagValue& value) {
  // A first name has no other to match; from the second on, nothing here compares them, so the
  // flag drops.
  if (size_ > 0) names_distinct_ = false;
  AddNew(key, value);
}

void BagEntries::AddNew(std::string_view key, const BagValue& value) {
  // Every run but the last must be full, as RecordAt finds an entry by division: entry 5000 is
  // record 904 of run 1.
  if (runs_.empty() || runs_.back().size() == kRecordsPerRun) {
    runs_.emplace_back();
    // The first run grows as it fills, so that a small bag stays small.
    if (runs_.size() > 1) runs_.back().reserve(kRecordsPerRun);
  }
  Put(runs_.back().emplace_back(), key, value);
  ++size_;
}

void BagEntries::SetValue(std::size_t i, const BagValue& value) {
  Record& record = RecordAt(i);
  // A number or a boolean lives in the record; a string's text follows a copy of the name.
  if (const auto* text = std::get_if<std::string>(&value)) {
    // The same text again needs no new bytes: a save mostly writes back the names it read.
    if (record.kind == kString && std::get<std::string_view>(View(i)) == *text) return;
    // The name is copied out first, because Key is a view into the blocks that Store appends to.
    Put(record, std::string(Key(i)), value);
  } else {
    PutValue(record, value);
  }
}

// keep needs a flag for each entry. kept never passes i, so no record is overwritten before it has
// been read.
void BagEntries::Keep(const std::vector<bool>& keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    if (!keep[i]) continue;
    if (kept != i) RecordAt(kept) = RecordAt(i);
    ++kept;
  }
  size_ = kept;
  // Rounds up: 5000 kept entries need 2 runs, the last cut to 904 records; none kept leaves no
  // runs, hence the check below.
  runs_.resize((kept + kRecordsPerRun - 1) / kRecordsPerRun);
  if (!runs_.empty()) runs_.back().resize(kept - (runs_.size() - 1) * kRecordsPerRun);
}

BagValue BagEntries::Value(std::size_t i) const {
  return std::visit(
      [](const auto& value) -> BagValue {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>) {
          return std::string(value);
        } else {
          return value;
        }
      },
      View(i));
}

// Order counts, and so does the kind: an integer 1 differs from a float 1.0. Where the bytes lie
// and whether names are known to be distinct do not count.
bool BagEntries::operator==(const BagEntries& other) const {
  if (size_ != other.size_) return false;
  for (std::size_t i = 0; i < size_; ++i) {
    if (Key(i) != other.Key(i) || View(i) != other.View(i)) return false;
  }
  return true;
}

}  // namespace fitwell::cli
