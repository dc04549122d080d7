#pragma once

// _ObjectSizePosTrackings: the engine's geometry records. Add, Item and Exists absorb the
// collection's failures (an empty reference or false); Remove passes them on.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/model/ObjectSizePosTrackings.h>

#include <memory>

namespace fitwell::dispatch {

class FITWELL_EXPORT TrackingsDispatch : public Dispatch {
 public:
  explicit TrackingsDispatch(std::shared_ptr<ObjectSizePosTrackings> records)
      : records_(std::move(records)) {}

  std::optional<DispId> FindMember(std::string_view name) const override;
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override;

 private:
  std::shared_ptr<ObjectSizePosTrackings> records_;
};

}  // namespace fitwell::dispatch
