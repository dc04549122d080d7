#include <fitwell/memory/InMemoryPropertyBag.h>

#include <fitwell/host/Failure.h>

#include <algorithm>

namespace fitwell::memory {
namespace {

// The leading digits of a name.
std::string_view PrefixOf(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return name.substr(0, digits);
}

}  // namespace

std::uint32_t InMemoryPropertyBag::FindGroup(std::string_view prefix) const {
  if (last_group_ != kNone) {
    if (groups_[last_group_].prefix == prefix) return last_group_;
    const std::uint32_t next = last_group_ + 1;
    if (next < groups_.size() && groups_[next].prefix == prefix) return last_group_ = next;
  }
  const auto found = group_numbers_.find(prefix);
  if (found == group_numbers_.end()) return kNone;
  return last_group_ = found->second;
}

std::int64_t InMemoryPropertyBag::Find(std::string_view name) const {
  const std::string_view prefix = PrefixOf(name);
  const auto field = field_numbers_.find(name.substr(prefix.size()));
  if (field == field_numbers_.end()) return -1;
  const std::uint32_t group = FindGroup(prefix);
  if (group == kNone) return -1;
  const Group& held = groups_[group];
  for (std::uint32_t entry = held.first; entry < held.first + held.length; ++entry) {
    if (entry_fields_[entry] == field->second) return entry;
  }
  for (const Name& later : held.later) {
    if (later.field == field->second) return later.entry;
  }
  return -1;
}

void InMemoryPropertyBag::Write(std::string_view name, BagValue value) {
  if (const auto position = Find(name); position >= 0) {
    entries_[static_cast<std::size_t>(position)].value = std::move(value);
    return;
  }
  const std::string_view prefix = PrefixOf(name);
  const std::string_view field_text = name.substr(prefix.size());
  auto field = field_numbers_.find(field_text);
  if (field == field_numbers_.end()) {
    field = field_numbers_.emplace(field_text, static_cast<std::uint32_t>(fields_.size())).first;
    fields_.emplace_back(field_text);
    field_entries_.emplace_back();
  }
  const auto entry = static_cast<std::uint32_t>(entries_.size());
  const std::uint32_t group = FindGroup(prefix);
  if (group == kNone) {
    last_group_ = static_cast<std::uint32_t>(groups_.size());
    groups_.push_back(Group{.prefix = std::string(prefix), .first = entry, .length = 1});
    group_numbers_.emplace(prefix, last_group_);
  } else if (Group& held = groups_[group]; held.first + held.length == entry) {
    ++held.length;
  } else {
    held.later.push_back({field->second, entry});
  }
  field_entries_[field->second].push_back(entry);
  entry_fields_.push_back(field->second);
  entries_.push_back(Entry{std::string(name), std::move(value)});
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

// Decided once per field: a name ends with the suffix when its field does, or, for a suffix longer
// than the field, when the whole name does.
std::vector<std::string> InMemoryPropertyBag::NamesEndingWith(std::string_view suffix) const {
  std::vector<std::uint32_t> picked;
  std::size_t fields_picked = 0;
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    const std::string& field = fields_[f];
    const std::vector<std::uint32_t>& entries = field_entries_[f];
    if (field.size() >= suffix.size()) {
      if (!field.ends_with(suffix)) continue;
      picked.insert(picked.end(), entries.begin(), entries.end());
    } else {
      if (!suffix.ends_with(field)) continue;
      for (const std::uint32_t entry : entries) {
        if (entries_[entry].name.ends_with(suffix)) picked.push_back(entry);
      }
    }
    ++fields_picked;
  }
  // In the order written, as Names() gives them; the entries of one field are in that order.
  if (fields_picked > 1) std::sort(picked.begin(), picked.end());
  std::vector<std::string> names;
  names.reserve(picked.size());
  for (const std::uint32_t entry : picked) names.push_back(entries_[entry].name);
  return names;
}

bool InMemoryPropertyBag::Contains(std::string_view name) const {
  return Find(name) >= 0;
}

void InMemoryPropertyBag::Clear() {
  entries_.clear();
  entry_fields_.clear();
  groups_.clear();
  group_numbers_.clear();
  fields_.clear();
  field_numbers_.clear();
  field_entries_.clear();
  last_group_ = kNone;
}

}  // namespace fitwell::memory
