#pragma once

// _ResizeObject: a rule's public properties for script hosts. The rule's key, its live control
// and its hold values stay off this surface.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/model/ResizeObject.h>

#include <memory>

namespace fitwell::dispatch {

class FITWELL_EXPORT ResizeObjectDispatch : public Dispatch {
 public:
  explicit ResizeObjectDispatch(std::shared_ptr<ResizeObject> rule) : rule_(std::move(rule)) {}

  const std::shared_ptr<ResizeObject>& Rule() const { return rule_; }

  std::optional<DispId> FindMember(std::string_view name) const override;
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override;

 private:
  std::shared_ptr<ResizeObject> rule_;
};

}  // namespace fitwell::dispatch
