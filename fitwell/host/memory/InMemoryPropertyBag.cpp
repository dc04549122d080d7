/*
 * Appends entries to one deque and finds them through a map from digit prefix to positions in it.
 * Read, Write and Contains go through Find, which gets the group from FindGroup and scans it for
 * the exact name. FindGroup remembers its last hit even in const calls, so concurrent reads need a
 * lock outside.
 */
#include <fitwell/host/memory/InMemoryPropertyBag.h>

#include <fitwell/host/Failure.h>

namespace fitwell::memory {
namespace {

std::string_view PrefixOf(std::string_view name) {
  // A name made only of digits is its own prefix. The result views the bytes of name, so it is
  // copied wherever it is kept.
  const auto digits = name.find_first_not_of("0123456789");
  return name.substr(0, digits == std::string_view::npos ? name.size() : digits);
}

}  // namespace

const InMemoryPropertyBag::Group* InMemoryPropertyBag::FindGroup(std::string_view prefix) const {
  // The null test matters: with no group remembered the stored prefix is empty, which would match
  // a name without digits and report its group as missing.
  if (last_.group != nullptr && prefix == last_.prefix) return last_.group;
  const auto found = groups_.find(prefix);
  if (found == groups_.end()) return nullptr;
  last_.group = &found->second;
  last_.prefix.assign(prefix);
  return last_.group;
}

std::int64_t InMemoryPropertyBag::Find(std::string_view name) const {
  const Group* group = FindGroup(PrefixOf(name));
  if (group == nullptr) return -1;
  for (const std::uint32_t position : *group) {
    if (entries_[position].name == name) return position;
  }
  return -1;
}

void InMemoryPropertyBag::Write(std::string_view name, BagValue value) {
  if (const auto position = Find(name); position >= 0) {
    entries_[static_cast<std::size_t>(position)].value = std::move(value);
    return;
  }
  const std::string_view prefix = PrefixOf(name);
  Group* group = const_cast<Group*>(FindGroup(prefix));
  if (group == nullptr) {
    // The map is node-based: adding a group moves no other.
    group = &groups_.try_emplace(std::string(prefix)).first->second;
    last_.group = group;
    last_.prefix.assign(prefix);
  }
  // The size before the append is the position the new entry gets: 3 when three are held.
  group->push_back(static_cast<std::uint32_t>(entries_.size()));
  entries_.push_back({std::string(name), std::move(value)});
}

BagValue InMemoryPropertyBag::Read(std::string_view name) const {
  const auto position = Find(name);
  if (position < 0) {
    Raise("the property bag holds no value named \"" + std::string(name) + "\"");
  }
  return entries_[static_cast<std::size_t>(position)].value;
}

std::vector<std::string> InMemoryPropertyBag::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& entry : entries_) names.push_back(entry.name);
  return names;
}

std::vector<std::string> InMemoryPropertyBag::NamesEndingWith(std::string_view suffix) const {
  std::vector<std::string> names;
  for (const auto& entry : entries_) {
    if (entry.name.ends_with(suffix)) names.push_back(entry.name);
  }
  return names;
}

bool InMemoryPropertyBag::Contains(std::string_view name) const {
  return Find(name) >= 0;
}

void InMemoryPropertyBag::Clear() {
  entries_.clear();
  groups_.clear();
  // The remembered pointer led into the map just emptied, so it must go too.
  last_ = LastGroup();
}

}  // namespace fitwell::memory
