/*
 * Walks the stored items with one index, which direct calls to Next and script calls through
 * Invoke share, so either advances the other.
 */
#include <fitwell/control/dispatch/Enumerator.h>

#include <fitwell/control/dispatch/MemberTable.h>

namespace fitwell::dispatch {

std::optional<Variant> Enumerator::Next() {
  if (next_ >= items_.size()) return std::nullopt;
  return items_[next_++];
}

std::optional<DispId> Enumerator::FindMember(std::string_view name) const {
  return FindMemberId(EnumeratorInterface(), name);
}

Variant Enumerator::Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ResolveCall(EnumeratorInterface(), id, kind, arguments.size());
  if (id == enumerator_id::kReset) {
    Reset();
    return {};
  }
  // Only Next is left here, and ResolveCall has made sure of its argument, which stays unwritten
  // at the end.
  std::optional<Variant> item = Next();
  if (!item) return Variant::OfBoolean(kFalse);
  arguments[0] = std::move(*item);
  return Variant::OfBoolean(kTrue);
}

}  // namespace fitwell::dispatch
