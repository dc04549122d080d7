#pragma once

// A list view in report mode: columns, and keyed lines with a text, sub-items, a picture and a
// check box each; a selected line; hiding and showing; scrolling a line into view. Code changes
// no handler's state; the developer's tick of a line's box runs on_item_check. Keys compare
// exactly; the list keeps an index by key, so that filling it with N lines costs N lookups, not
// N * N comparisons.

#include <fitwell/Export.h>
#include <fitwell/design/widgets/Layout.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fitwell::widgets {

struct FITWELL_EXPORT ListColumn {
  std::string caption;
  Twips width = 0;
};

struct FITWELL_EXPORT ListLine {
  std::string key;
  std::string text;
  std::string picture;  // both the large and the small icon
  std::vector<std::string> sub_items;
  bool checked = false;
};

class FITWELL_EXPORT ListView : public WidgetBase {
 public:
  std::vector<ListColumn> columns;
  bool check_boxes = true;
  std::function<void()> on_item_check;
  std::function<void()> on_double_click;

  const std::vector<ListLine>& lines() const { return lines_; }
  // A present key raises and changes nothing; the line goes at the end.
  ListLine& Add(ListLine line);
  void Clear();
  // The line under key, or null.
  ListLine* Find(const std::string& key);
  // A line's key stays the one it was added under.
  ListLine& Line(std::size_t position) { return lines_.at(position); }

  const std::optional<std::string>& selected() const { return selected_; }
  // Null clears the selection; a key the list lacks raises.
  void Select(const std::optional<std::string>& key);
  void EnsureVisible(const std::string& key) { scrolled_to_ = key; }
  const std::optional<std::string>& scrolled_to() const { return scrolled_to_; }
  // Redraws the list: counted, so that a front end and a test can see it asked.
  void Refresh() { ++refreshes_; }
  int refreshes() const { return refreshes_; }

  // The developer ticks or clears a line's box: a key the list lacks raises; the tick it already
  // has is no change.
  void DeveloperCheck(const std::string& key, bool value);
  void DoubleClick() {
    if (on_double_click) on_double_click();
  }

 private:
  std::vector<ListLine> lines_;
  std::unordered_map<std::string, std::size_t> positions_;  // by key
  std::optional<std::string> selected_;
  std::optional<std::string> scrolled_to_;
  int refreshes_ = 0;
};

}  // namespace fitwell::widgets
