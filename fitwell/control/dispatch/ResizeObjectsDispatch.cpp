/*
 * Lets scripts look up, count, walk and test a shared collection of rules. Invoke checks the call,
 * then switches on the identifier, and rules leave only inside ResizeObjectDispatch wrappers. A
 * failure under Item reaches the caller, while Exists turns it into false.
 */
#include <fitwell/control/dispatch/ResizeObjectsDispatch.h>

#include <fitwell/control/dispatch/Enumerator.h>
#include <fitwell/control/dispatch/IndexKey.h>
#include <fitwell/control/dispatch/MemberTable.h>
#include <fitwell/control/dispatch/ResizeObjectDispatch.h>
#include <fitwell/host/Failure.h>

namespace fitwell::dispatch {

namespace ids = resize_objects_id;

std::optional<DispId> ResizeObjectsDispatch::FindMember(std::string_view name) const {
  return FindMemberId(ResizeObjectsInterface(), name);
}

Variant ResizeObjectsDispatch::Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ResolveCall(ResizeObjectsInterface(), id, kind, arguments.size());
  const ResizeObjects& rules = *rules_;
  switch (id) {
    case ids::kItem:
      // Each call makes a new wrapper, so two lookups of one rule give Variants that compare
      // unequal, though both act on the same rule.
      return Variant::OfObject(std::make_shared<ResizeObjectDispatch>(
          WithIndexKey(arguments[0], [&](const auto& key) { return rules.Item(key); })));
    case ids::kCount:
      return Variant::OfInt32(rules.Count());
    case ids::kNewEnum: {
      // The wrappers are gathered now, so the enumerator walks a snapshot that later changes to
      // the collection do not alter.
      std::vector<Variant> items;
      items.reserve(static_cast<std::size_t>(rules.Count()));
      for (const auto& rule : rules) {
        items.push_back(Variant::OfObject(std::make_shared<ResizeObjectDispatch>(rule)));
      }
      return Variant::OfObject(std::make_shared<Enumerator>(std::move(items)));
    }
    case ids::kExists: {
      // An index that does not even convert is one more way for Item to fail.
      Boolean exists = kFalse;
      SkipStepOnFailure([&] {
        exists = WithIndexKey(arguments[0], [&](const auto& key) { return rules.Exists(key); });
      });
      return Variant::OfBoolean(exists);
    }
  }
  return {};
}

}  // namespace fitwell::dispatch
