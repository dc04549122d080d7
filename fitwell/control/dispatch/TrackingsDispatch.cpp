/*
 * Gives scripts the collection of geometry records: adding, finding, removing, counting and
 * walking them. Invoke checks the call and switches on the identifier, and records go out through
 * ReferenceTo, which wraps them in a TrackingDispatch. Item and Exists skip a failed lookup and
 * answer with their starting value, whereas Remove lets the failure through.
 */
#include <fitwell/control/dispatch/TrackingsDispatch.h>

#include <fitwell/control/dispatch/Enumerator.h>
#include <fitwell/control/dispatch/IndexKey.h>
#include <fitwell/control/dispatch/MemberTable.h>
#include <fitwell/control/dispatch/TrackingDispatch.h>
#include <fitwell/host/Failure.h>

namespace fitwell::dispatch {

namespace {

namespace ids = trackings_id;

// A record, or the empty reference for none.
Variant ReferenceTo(std::shared_ptr<ObjectSizePosTracking> record) {
  // Wrapping a null record would hand the script an object that looks usable but dereferences null
  // on its first call.
  if (!record) return Variant::OfObject(nullptr);
  return Variant::OfObject(std::make_shared<TrackingDispatch>(std::move(record)));
}

}  // namespace

std::optional<DispId> TrackingsDispatch::FindMember(std::string_view name) const {
  return FindMemberId(TrackingsInterface(), name);
}

Variant TrackingsDispatch::Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) {
  ResolveCall(TrackingsInterface(), id, kind, arguments.size());
  ObjectSizePosTrackings& records = *records_;
  switch (id) {
    case ids::kAdd:
      // The nine conversions happen outside any SkipStepOnFailure, so an argument of the wrong
      // type raises before Add runs. Only a null result from Add becomes the empty reference.
      return ReferenceTo(
          records.Add(arguments[0].AsString(), arguments[1].AsInt32(), arguments[2].AsInt32(),
                      arguments[3].AsInt32(), arguments[4].AsInt32(), arguments[5].AsInt32(),
                      arguments[6].AsInt32(), arguments[7].AsInt32(), arguments[8].AsInt32()));
    case ids::kItem: {
      // An index that does not convert finds nothing either.
      std::shared_ptr<ObjectSizePosTracking> record;
      // If the step fails, record keeps its initial null and the script gets the empty reference.
      SkipStepOnFailure([&] {
        record = WithIndexKey(arguments[0], [&](const auto& key) { return records.Item(key); });
      });
      return ReferenceTo(std::move(record));
    }
    case ids::kCount:
      return Variant::OfInt32(records.Count());
    case ids::kRemove:
      WithIndexKey(arguments[0], [&](const auto& key) { records.Remove(key); });
      return {};
    case ids::kNewEnum: {
      std::vector<Variant> items;
      items.reserve(static_cast<std::size_t>(records.Count()));
      // The list is complete before the enumerator exists, so a script may remove records while
      // walking it without upsetting the walk.
      for (const auto& record : records) items.push_back(ReferenceTo(record));
      return Variant::OfObject(std::make_shared<Enumerator>(std::move(items)));
    }
    case ids::kExists: {
      // This is the answer when the lookup fails, so it has to start out false.
      Boolean exists = kFalse;
      SkipStepOnFailure([&] {
        exists = WithIndexKey(arguments[0], [&](const auto& key) { return records.Exists(key); });
      });
      return Variant::OfBoolean(exists);
    }
  }
  return {};
}

}  // namespace fitwell::dispatch
