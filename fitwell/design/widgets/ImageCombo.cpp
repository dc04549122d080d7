/*
 * Keeps the items in display order and the selection as a key, looked up again whenever the
 * selected item is asked for. Every change checks its key or position before touching the list,
 * and Pick adds the developer's conditions and the handler on top of Select.
 */
#include <fitwell/design/widgets/ImageCombo.h>

#include <fitwell/host/Failure.h>

namespace fitwell::widgets {

std::optional<std::size_t> ImageCombo::Find(const std::string& key) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].key == key) return i;
  }
  return std::nullopt;
}

// Without a position the item goes to count + 1: in a list of three that is 4, which inserts at
// the end.
void ImageCombo::Add(ComboItem item, std::optional<std::int32_t> position) {
  if (Has(item.key)) Raise("the key " + item.key + " is already in " + name);
  const auto count = static_cast<std::int32_t>(items_.size());
  const std::int32_t at = position.value_or(count + 1);
  if (at < 1 || at > count + 1) {
    Raise("position " + std::to_string(at) + " is outside the list " + name);
  }
  items_.insert(items_.begin() + (at - 1), std::move(item));
}

void ImageCombo::Remove(const std::string& key) {
  const auto at = Find(key);
  if (!at) Raise("the key " + key + " is not in " + name);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*at));
  // Removing the selected item leaves nothing selected; the handler does not run.
  if (selected_ == key) selected_.reset();
}

void ImageCombo::Select(const std::string& key) {
  if (!Has(key)) Raise("the key " + key + " is not in " + name);
  selected_ = key;
}

void ImageCombo::SelectPosition(std::int32_t position) {
  if (position < 1 || position > static_cast<std::int32_t>(items_.size())) {
    Raise("position " + std::to_string(position) + " is outside the list " + name);
  }
  selected_ = items_[static_cast<std::size_t>(position - 1)].key;
}

// The pointer leads into items_, so a later Add or Remove can invalidate it.
const ComboItem* ImageCombo::Selected() const {
  if (!selected_) return nullptr;
  const auto at = Find(*selected_);
  return at ? &items_[*at] : nullptr;
}

void ImageCombo::Pick(const std::string& key) {
  if (!visible || !enabled) Raise("the list " + name + " cannot be used now");
  Select(key);
  // Runs after Select so the handler already sees the new item; picking the selected item again
  // runs it too.
  if (on_click) on_click();
}

}  // namespace fitwell::widgets
