#pragma once

// A member of the control's container, reached late-bound as the platform does: every read or
// write names a property, and a member that lacks the property fails (Raise()).

#include <fitwell/Export.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/MemberProperty.h>
#include <fitwell/host/Types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace fitwell {

class Form;
struct PixelPlace;

class FITWELL_EXPORT Member {
 public:
  virtual ~Member() = default;

  // "Name".
  virtual std::string ReadName() const = 0;
  // "Index": fails for a member outside a control array.
  virtual std::int32_t ReadIndex() const = 0;
  // "Index" where reading it succeeds, nothing where it fails. A host that can tell without
  // failing overrides this: most members are outside any control array, and reading the keys of
  // a form's members should not cost a failure each.
  virtual std::optional<std::int32_t> ReadIndexIfAny() const {
    std::optional<std::int32_t> index;
    SkipStepOnFailure([&] { index = ReadIndex(); });
    return index;
  }
  // "Left", "Top", "Width" or "Height" in twips, as the platform reports lengths: a 32-bit float.
  virtual float ReadLength(MemberProperty property) const = 0;
  virtual void WriteLength(MemberProperty property, Twips value) = 0;
  // During a resize pass, the place a host that holds this member's writes keeps for it: reading
  // and writing it is reading and writing the four lengths, at no call a length. Asking runs none
  // of the host's own code; the place is the member's until ReleaseHeldPlace. Null where lengths
  // are read and written one at a time.
  virtual PixelPlace* HeldPlace() { return nullptr; }
  // Called once for each place HeldPlace gave, when its caller is done with it: the member takes
  // the place its writes made. This may run the host's own code (a widget's events, which may
  // resize the form and run a pass of their own).
  virtual void ReleaseHeldPlace() {}

  // The member tests: the form, when this member is one; whether it is a Fitwell control; the
  // platform's name of its type.
  virtual Form* AsForm() { return nullptr; }
  virtual bool IsFitwell() const = 0;
  virtual std::string TypeName() const = 0;
};

}  // namespace fitwell
