#pragma once

// What NewEnum of a collection returns: a walk over the items the collection held when the walk
// was made, in insertion order. A for-each of a script host drives it through Next.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Dispatch.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace fitwell::dispatch {

class FITWELL_EXPORT Enumerator : public Dispatch {
 public:
  explicit Enumerator(std::vector<Variant> items) : items_(std::move(items)) {}

  // The next item, or nullopt after the last.
  std::optional<Variant> Next();
  // Starts the walk again from the first item.
  void Reset() { next_ = 0; }

  std::optional<DispId> FindMember(std::string_view name) const override;
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override;

 private:
  std::vector<Variant> items_;
  std::size_t next_ = 0;
};

}  // namespace fitwell::dispatch
