#pragma once

// A drop-down list of keyed items with pictures. Code adds, removes and selects items without
// running the selection handler; only a pick by the developer runs it. Keys compare exactly.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::widgets {

struct FITWELL_EXPORT ComboItem {
  std::string key;
  std::string text;
  std::string picture;  // empty: none

  bool operator==(const ComboItem&) const = default;
};

class FITWELL_EXPORT ImageCombo : public WidgetBase {
 public:
  // The developer picked an item.
  std::function<void()> on_click;

  const std::vector<ComboItem>& items() const { return items_; }
  bool Has(const std::string& key) const { return Find(key).has_value(); }

  // At the end, or at a 1-based position from 1 to the count plus one; a present key or a
  // position out of range raises and changes nothing.
  void Add(ComboItem item, std::optional<std::int32_t> position = std::nullopt);
  // An absent key raises and changes nothing.
  void Remove(const std::string& key);
  // An absent key or position raises and changes nothing.
  void Select(const std::string& key);
  void SelectPosition(std::int32_t position);
  // The selected item, or null when none is.
  const ComboItem* Selected() const;

  // The developer's pick: only in a shown, enabled list and of an item it holds (otherwise
  // raises); selects the item, then runs the selection handler.
  void Pick(const std::string& key);

 private:
  std::optional<std::size_t> Find(const std::string& key) const;

  std::vector<ComboItem> items_;
  // Kept by key, so that adding or removing other items leaves the selection on its item.
  std::optional<std::string> selected_;
};

}  // namespace fitwell::widgets
