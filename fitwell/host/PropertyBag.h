#pragma once

// The container's property bag: named values of four types, read back with the type written.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fitwell {

// Alternatives in the order boolean, int32, float32, string.
using BagValue = std::variant<Boolean, std::int32_t, float, std::string>;

FITWELL_EXPORT std::string_view TypeNameOf(const BagValue& value);

// Conversions applied when a stored value is read into a field. int32 and float32 convert into
// each other (to int32 by RoundToInt32); a number converts to a boolean (0 false, else true) and
// a boolean to a number (-1 or 0); a string converts to nothing else and nothing else to a string.
// A failed conversion raises.
FITWELL_EXPORT Boolean BagValueToBoolean(const BagValue& value);
FITWELL_EXPORT std::int32_t BagValueToInt32(const BagValue& value);
FITWELL_EXPORT float BagValueToFloat(const BagValue& value);
FITWELL_EXPORT std::string BagValueToString(const BagValue& value);

class FITWELL_EXPORT PropertyBag {
 public:
  virtual ~PropertyBag() = default;
  virtual void Write(std::string_view name, BagValue value) = 0;
  // Fails (Raise()) for a name the bag does not hold.
  virtual BagValue Read(std::string_view name) const = 0;
  // Every name the bag holds, so that a reader can tell which numbered groups are present
  // without asking for each possible one.
  virtual std::vector<std::string> Names() const = 0;
  // The names that end with suffix, in the order of Names(). A bag that can pick them without
  // copying every name overrides this.
  virtual std::vector<std::string> NamesEndingWith(std::string_view suffix) const;
};

}  // namespace fitwell
