#pragma once

// _Fitwell: the control's settings, ShowAbout and its rule collection for script hosts. The
// dispatch shares ownership of the control, so a host that keeps only the dispatch keeps the
// control alive.

#include <fitwell/Export.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/control/dispatch/ResizeObjectsDispatch.h>

#include <memory>

namespace fitwell::dispatch {

class FITWELL_EXPORT FitwellDispatch : public Dispatch {
 public:
  explicit FitwellDispatch(std::shared_ptr<Fitwell> control) : control_(std::move(control)) {}

  const std::shared_ptr<Fitwell>& Control() const { return control_; }

  std::optional<DispId> FindMember(std::string_view name) const override;
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override;

 private:
  // The same dispatch on every read while the control keeps the same collection.
  Variant RulesReference();

  std::shared_ptr<Fitwell> control_;
  std::shared_ptr<ResizeObjectsDispatch> rules_;
};

}  // namespace fitwell::dispatch
