#pragma once

// A property bag in memory: entries in the order first written, names compared exactly.
// Writing a name again replaces its value in place.

#include <fitwell/host/PropertyBag.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fitwell::memory {

class InMemoryPropertyBag : public PropertyBag {
 public:
  struct Entry {
    std::string name;
    BagValue value;
  };

  void Write(std::string_view name, BagValue value) override;
  BagValue Read(std::string_view name) const override;
  std::vector<std::string> Names() const override;

  const std::vector<Entry>& entries() const { return entries_; }
  bool Contains(std::string_view name) const;
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> positions_;
};

}  // namespace fitwell::memory
