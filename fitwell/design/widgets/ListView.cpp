/*
 * Keeps lines in the order added beside a map from key to position; Add and Clear change both
 * together, as Find relies on it.
 */
#include <fitwell/design/widgets/ListView.h>

#include <fitwell/host/Failure.h>

namespace fitwell::widgets {

ListLine& ListView::Add(ListLine line) {
  // The size before the push is the new line's position: 2 for the third.
  if (!positions_.try_emplace(line.key, lines_.size()).second) {
    Raise("the key " + line.key + " is already in " + name);
  }
  lines_.push_back(std::move(line));
  // A later Add may move the lines and invalidate this reference.
  return lines_.back();
}

void ListView::Clear() {
  lines_.clear();
  positions_.clear();
  selected_.reset();
  scrolled_to_.reset();
}

ListLine* ListView::Find(const std::string& key) {
  const auto found = positions_.find(key);
  return found == positions_.end() ? nullptr : &lines_[found->second];
}

void ListView::Select(const std::optional<std::string>& key) {
  if (key && Find(*key) == nullptr) Raise("the key " + *key + " is not in " + name);
  selected_ = key;
}

void ListView::DeveloperCheck(const std::string& key, bool value) {
  ListLine* line = Find(key);
  if (line == nullptr) Raise("the key " + key + " is not in " + name);
  if (line->checked == value) return;
  line->checked = value;
  // Runs after the store, so the handler sees the new tick.
  if (on_item_check) on_item_check();
}

}  // namespace fitwell::widgets
