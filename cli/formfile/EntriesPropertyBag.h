#pragma once

// A form's stored bag as the property bag a control reads its settings from or writes them to, in
// place: a bag of many rules is not copied into another bag and back. Names are found through a
// table of the bag's own positions, placed as the form files' reader places them, so that a
// control reading or writing group after group stays in the cache.

#include <fitwell/host/PropertyBag.h>
#include <fitwell/settings/BagEntries.h>
#include <fitwell/settings/RepeatFinder.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::cli {

using settings::BagEntries;
using settings::BagEntry;

class EntriesPropertyBag : public PropertyBag {
 public:
  // Reading only; Write fails (Raise()). The names of entries must differ, as a form file's do.
  explicit EntriesPropertyBag(const BagEntries& entries);
  // Reading and writing; writing a name again replaces its value in place, a new name goes after
  // the others.
  explicit EntriesPropertyBag(BagEntries& entries);

  // For a writable bag, which of its entries were written since it was made, by position.
  const std::vector<bool>& written() const { return written_; }

  void Write(std::string_view name, BagValue value) override;
  BagValue Read(std::string_view name) const override;
  std::vector<std::string> Names() const override;
  std::vector<std::string> NamesEndingWith(std::string_view suffix) const override;

 private:
  std::optional<std::size_t> Find(std::string_view name) const;
  void Index(std::size_t position);

  const BagEntries& entries_;
  BagEntries* writable_ = nullptr;
  std::vector<bool> written_;
  settings::RepeatFinder<settings::BagKeys> names_;
};

}  // namespace fitwell::cli
