/*
 * Picks one of four optional lengths by property and raises for any other property. The mutable
 * form returns a reference, so assigning through it can give a member a length it lacked.
 */
#pragma once

// The four lengths an in-memory member may have; an absent one is a property the member lacks.

#include <fitwell/Export.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/MemberProperty.h>
#include <fitwell/host/Types.h>

#include <array>
#include <optional>
#include <string>

namespace fitwell::memory {

struct FITWELL_EXPORT Geometry {
  std::optional<float> left, top, width, height;

  std::optional<float>& operator[](MemberProperty property) {
    switch (property) {
      case MemberProperty::Left:
        return left;
      case MemberProperty::Top:
        return top;
      case MemberProperty::Width:
        return width;
      case MemberProperty::Height:
        return height;
      default:
        Raise("\"" + std::string(NameOf(property)) + "\" is not a length");
    }
  }
  const std::optional<float>& operator[](MemberProperty property) const {
    // Casting away const shares the one switch; nothing is written, and the result is const again
    // on return.
    return const_cast<Geometry&>(*this)[property];
  }

  static Geometry Of(float left, float top, float width, float height) {
    return Geometry{left, top, width, height};
  }
};

}  // namespace fitwell::memory
