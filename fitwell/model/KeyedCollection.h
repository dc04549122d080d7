#pragma once

// The insertion-ordered collection both rule and tracking collections are built on: unique string
// keys compared without regard to letter case, lookup by key or 1-based position in constant
// time, and enumeration in insertion order. It reports a missing or duplicate key by its result;
// the collections built on it decide whether that reaches their caller.

#include <fitwell/host/TextCase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fitwell {

template <class T>
class KeyedCollection {
 public:
  using Pointer = std::shared_ptr<T>;

  // A collection is one object that its owners share; it is never copied, so its version alone
  // tells a cache whether its contents changed.
  KeyedCollection() = default;
  KeyedCollection(const KeyedCollection&) = delete;
  KeyedCollection& operator=(const KeyedCollection&) = delete;

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

  // Appends under key; false, and nothing changes, when the key is present.
  bool TryAdd(std::string key, Pointer item) {
    const auto [slot, added] = positions_.try_emplace(std::move(key), items_.size());
    if (!added) return false;
    items_.push_back(std::move(item));
    ++version_;
    return true;
  }

  // The item under key, or null.
  T* Find(std::string_view key) const {
    const auto found = positions_.find(key);
    return found == positions_.end() ? nullptr : items_[found->second].get();
  }
  const Pointer* FindShared(std::string_view key) const {
    const auto found = positions_.find(key);
    return found == positions_.end() ? nullptr : &items_[found->second];
  }

  // The item at a 1-based position, or null.
  const Pointer* AtPosition(std::int64_t position) const {
    if (position < 1 || position > static_cast<std::int64_t>(items_.size())) return nullptr;
    return &items_[static_cast<std::size_t>(position - 1)];
  }

  // Removes the item under key and closes the gap; false when the key is absent.
  bool TryRemove(std::string_view key) {
    const auto found = positions_.find(key);
    if (found == positions_.end()) return false;
    const std::size_t removed = found->second;
    positions_.erase(found);
    CloseGap(removed);
    return true;
  }

  // Removes the item at a 1-based position; false when there is none.
  bool TryRemoveAt(std::int64_t position) {
    if (position < 1 || position > static_cast<std::int64_t>(items_.size())) return false;
    const auto removed = static_cast<std::size_t>(position - 1);
    for (auto slot = positions_.begin(); slot != positions_.end(); ++slot) {
      if (slot->second == removed) {
        positions_.erase(slot);
        break;
      }
    }
    CloseGap(removed);
    return true;
  }

  // Removes every item the predicate picks, keeping the order of the others, in one linear pass.
  // The predicate sees each item once, in order.
  template <class Predicate>
  std::size_t RemoveIf(Predicate&& pick) {
    constexpr std::size_t kGone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> moved_to(items_.size(), kGone);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (pick(*items_[i])) continue;
      moved_to[i] = kept;
      if (kept != i) items_[kept] = std::move(items_[i]);
      ++kept;
    }
    const std::size_t removed = items_.size() - kept;
    if (removed == 0) return 0;
    items_.resize(kept);
    for (auto slot = positions_.begin(); slot != positions_.end();) {
      const std::size_t target = moved_to[slot->second];
      if (target == kGone) {
        slot = positions_.erase(slot);
      } else {
        slot->second = target;
        ++slot;
      }
    }
    ++version_;
    return removed;
  }

  // Changes with every add and removal, so that a cache of positions can tell it is stale.
  std::uint64_t Version() const { return version_; }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  void CloseGap(std::size_t removed) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(removed));
    for (auto& [name, position] : positions_) {
      if (position > removed) --position;
    }
    ++version_;
  }

  std::vector<Pointer> items_;
  std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual>
      positions_;
  std::uint64_t version_ = 0;
};

}  // namespace fitwell
