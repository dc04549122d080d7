#include <fitwell/host/memory/InMemoryPropertyBag.h>

#include <fitwell/host/Failure.h>

namespace fitwell::memory {

void InMemoryPropertyBag::Write(std::string_view name, BagValue value) {
  if (const auto found = positions_.find(name); found != positions_.end()) {
    entries_[found->second].value = std::move(value);
    return;
  }
  positions_.emplace(std::string(name), entries_.size());
  entries_.push_back({std::string(name), std::move(value)});
}

BagValue InMemoryPropertyBag::Read(std::string_view name) const {
  const auto found = positions_.find(name);
  if (found == positions_.end()) {
    Raise("the property bag holds no value named \"" + std::string(name) + "\"");
  }
  return entries_[found->second].value;
}

std::vector<std::string> InMemoryPropertyBag::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& entry : entries_) names.push_back(entry.name);
  return names;
}

bool InMemoryPropertyBag::Contains(std::string_view name) const {
  return positions_.find(name) != positions_.end();
}

void InMemoryPropertyBag::Clear() {
  entries_.clear();
  positions_.clear();
}

}  // namespace fitwell::memory
