/*
 * Answers property reads and writes of one control from its stored optionals, and turns an absent
 * value into a raised failure. Reads and writes of a length both go through Geometry, which itself
 * rejects a property that is not a length.
 */
#include <fitwell/host/memory/InMemoryControl.h>

#include <fitwell/host/Failure.h>

namespace fitwell::memory {

namespace {
// A control without a name still gets a readable message, such as "(unnamed).Left" at its end.
[[noreturn]] void RaiseLacking(const std::optional<std::string>& name, MemberProperty property) {
  Raise("object doesn't support this property: " + name.value_or("(unnamed)") + "." +
        std::string(NameOf(property)));
}
}  // namespace

InMemoryControl::InMemoryControl(std::string type_name, std::optional<std::string> name,
                                 std::optional<std::int32_t> index, Geometry geometry)
    : type_name_(std::move(type_name)),
      name_(std::move(name)),
      index_(index),
      geometry_(geometry) {}

std::string InMemoryControl::ReadName() const {
  if (!name_) RaiseLacking(name_, MemberProperty::Name);
  return *name_;
}

std::int32_t InMemoryControl::ReadIndex() const {
  if (!index_) Raise(name_.value_or("(unnamed)") + " is not a member of a control array");
  return *index_;
}

float InMemoryControl::ReadLength(MemberProperty property) const {
  const auto& length = geometry_[property];
  if (!length) RaiseLacking(name_, property);
  return *length;
}

void InMemoryControl::WriteLength(MemberProperty property, Twips value) {
  auto& length = geometry_[property];
  // A missing length and a refused one fail alike, before anything is stored, so a write never
  // gives the control a length it lacked.
  if (!length || read_only_.count(property) != 0) RaiseLacking(name_, property);
  length = static_cast<float>(value);
}

}  // namespace fitwell::memory
