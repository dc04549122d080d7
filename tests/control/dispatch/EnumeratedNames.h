#pragma once

// Walks an enumerator as a for-each of a script host does and collects each item's ObjectName.

#include <fitwell/control/dispatch/Dispatch.h>

#include <string>
#include <vector>

namespace fitwell::dispatch {

inline std::vector<std::string> EnumeratedNames(Dispatch& enumerator) {
  std::vector<std::string> names;
  std::vector<Variant> item(1);
  const DispId next = MemberId(enumerator, "Next");
  while (enumerator.Invoke(next, InvokeKind::Method, item) == Variant::OfBoolean(kTrue)) {
    names.push_back(GetProperty(*item[0].AsObject(), "ObjectName").AsString());
  }
  return names;
}

}  // namespace fitwell::dispatch
