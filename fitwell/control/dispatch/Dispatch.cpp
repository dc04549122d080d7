/*
 * Lets tools call members by name: MemberId turns the name into an identifier, then Invoke makes
 * the call, so an unknown name raises before anything is invoked.
 */
#include <fitwell/control/dispatch/Dispatch.h>

#include <fitwell/host/Failure.h>

#include <string>

namespace fitwell::dispatch {

// ResolveCall puts these after "does not take a", so each must read on from there.
std::string_view NameOf(InvokeKind kind) {
  switch (kind) {
    case InvokeKind::PropertyGet:
      return "property get";
    case InvokeKind::PropertyPut:
      return "property put";
    case InvokeKind::Method:
      return "method call";
  }
  return "unknown call";
}

DispId MemberId(const Dispatch& object, std::string_view name) {
  const std::optional<DispId> id = object.FindMember(name);
  if (!id) Raise("unknown name: the object has no member \"" + std::string(name) + "\"");
  return *id;
}

Variant GetProperty(Dispatch& object, std::string_view name, std::vector<Variant> arguments) {
  return object.Invoke(MemberId(object, name), InvokeKind::PropertyGet, arguments);
}

void PutProperty(Dispatch& object, std::string_view name, Variant value) {
  // The span views the local parameter, which lives until Invoke returns.
  object.Invoke(MemberId(object, name), InvokeKind::PropertyPut, std::span<Variant>(&value, 1));
}

Variant CallMethod(Dispatch& object, std::string_view name, std::vector<Variant> arguments) {
  return object.Invoke(MemberId(object, name), InvokeKind::Method, arguments);
}

}  // namespace fitwell::dispatch
