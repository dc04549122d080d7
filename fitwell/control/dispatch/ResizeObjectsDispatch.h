#pragma once

// _ResizeObjects: looking up, counting and walking the control's rules. Rules are made and
// dropped only by the system itself, so the collection's Add and Remove stay off this surface.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/model/ResizeObjects.h>

#include <memory>

namespace fitwell::dispatch {

class FITWELL_EXPORT ResizeObjectsDispatch : public Dispatch {
 public:
  explicit ResizeObjectsDispatch(std::shared_ptr<ResizeObjects> rules) : rules_(std::move(rules)) {}

  const std::shared_ptr<ResizeObjects>& Rules() const { return rules_; }

  std::optional<DispId> FindMember(std::string_view name) const override;
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override;

 private:
  std::shared_ptr<ResizeObjects> rules_;
};

}  // namespace fitwell::dispatch
