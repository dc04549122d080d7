#pragma once

// The late-bound interface every automation object of Fitwell answers to, and the calls a tool
// makes through it by member name. Typed C++ access to the classes stays the first way to use
// the library; this surface is for script hosts and tools.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Variant.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fitwell::dispatch {

// The identifier of a member of an automation interface.
using DispId = std::int32_t;

enum class InvokeKind { PropertyGet, PropertyPut, Method };

FITWELL_EXPORT std::string_view NameOf(InvokeKind kind);

class FITWELL_EXPORT Dispatch {
 public:
  virtual ~Dispatch() = default;

  // The identifier of the member called name, letter case aside; nullopt when the interface has
  // no public member of that name. Failing softly lets a tool probe for a member.
  virtual std::optional<DispId> FindMember(std::string_view name) const = 0;

  // Calls a member. The arguments come in declaration order, for a property put the new value
  // last; the callee may write to those it takes by reference. Raises fitwell::Error for an
  // unknown identifier, a kind the member does not offer, a wrong number of arguments, an
  // argument that does not convert, and any failure of the object itself.
  virtual Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) = 0;
};

// As FindMember, but a name without a member raises.
FITWELL_EXPORT DispId MemberId(const Dispatch& object, std::string_view name);

// Calls by name, for tools. The arguments are the callee's own copies: to see what a callee
// writes to a by-reference argument, use Invoke with an array of your own.
FITWELL_EXPORT Variant GetProperty(Dispatch& object, std::string_view name,
                                   std::vector<Variant> arguments = {});
FITWELL_EXPORT void PutProperty(Dispatch& object, std::string_view name, Variant value);
FITWELL_EXPORT Variant CallMethod(Dispatch& object, std::string_view name,
                                  std::vector<Variant> arguments = {});

}  // namespace fitwell::dispatch
