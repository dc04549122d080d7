/*
 * Serves a control's reads and writes straight from a bag it refers to but does not own, so the
 * bag must outlive it. Construction indexes each entry by position; Read and Write find names
 * through that index, while the name listings walk the bag in order.
 */
#include <cli/formfile/EntriesPropertyBag.h>

#include <fitwell/host/Failure.h>

namespace fitwell::cli {

EntriesPropertyBag::EntriesPropertyBag(const BagEntries& entries) : entries_(entries) {
  names_.Reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) Index(i);
}

// The cast selects the read-only constructor; without it this one would delegate to itself.
EntriesPropertyBag::EntriesPropertyBag(BagEntries& entries)
    : EntriesPropertyBag(static_cast<const BagEntries&>(entries)) {
  writable_ = &entries;
  written_.assign(entries.size(), false);
}

void EntriesPropertyBag::Index(std::size_t position) {
  names_.Add(position, [&](std::size_t i) { return entries_.Key(i); });
}

std::optional<std::size_t> EntriesPropertyBag::Find(std::string_view name) const {
  return names_.Find(name, entries_.size(), [&](std::size_t i) { return entries_.Key(i); });
}

void EntriesPropertyBag::Write(std::string_view name, BagValue value) {
  if (writable_ == nullptr) Raise("the stored property bag is read only");
  if (const auto position = Find(name)) {
    writable_->SetValue(*position, value);
    written_[*position] = true;
    return;
  }
  // AddNew must precede Index, which reads the key back through entries_, the same bag: with three
  // entries before, the new one is at 3.
  writable_->AddNew(name, value);
  written_.push_back(true);
  Index(entries_.size() - 1);
}

BagValue EntriesPropertyBag::Read(std::string_view name) const {
  const auto position = Find(name);
  if (!position) Raise("the property bag holds no value named \"" + std::string(name) + "\"");
  return entries_.Value(*position);
}

std::vector<std::string> EntriesPropertyBag::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) names.emplace_back(entries_.Key(i));
  return names;
}

std::vector<std::string> EntriesPropertyBag::NamesEndingWith(std::string_view suffix) const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // An empty suffix matches every name.
    if (entries_.Key(i).ends_with(suffix)) names.emplace_back(entries_.Key(i));
  }
  return names;
}

}  // namespace fitwell::cli
