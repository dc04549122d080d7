/*
 * Puts a shared geometry record behind the Dispatch interface, so that a script finds a member by
 * name and then calls it by identifier.
 */
#pragma once

// _ObjectSizePosTracking: every field of a geometry record, read and written as stored.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/model/ObjectSizePosTracking.h>

#include <memory>

namespace fitwell::dispatch {

class FITWELL_EXPORT TrackingDispatch : public Dispatch {
 public:
  explicit TrackingDispatch(std::shared_ptr<ObjectSizePosTracking> record)
      : record_(std::move(record)) {}

  const std::shared_ptr<ObjectSizePosTracking>& Record() const { return record_; }

  std::optional<DispId> FindMember(std::string_view name) const override;
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override;

 private:
  // Invoke dereferences this without a test, so it must not be null. Writes show to every holder
  // of the record.
  std::shared_ptr<ObjectSizePosTracking> record_;
};

}  // namespace fitwell::dispatch
