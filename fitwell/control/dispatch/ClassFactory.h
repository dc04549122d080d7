#pragma once

// Creates the one class of the library a host can create, the Fitwell control, by its ProgID.
// The rule and tracking classes are reachable only through a control.

#include <fitwell/Export.h>
#include <fitwell/control/AboutBox.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/host/Container.h>

#include <memory>
#include <string_view>

namespace fitwell::dispatch {

inline constexpr std::string_view kFitwellProgId = "ZavoFitwell.Fitwell";

struct FITWELL_EXPORT CreatedControl {
  std::shared_ptr<Fitwell> control;
  // Shares ownership of control.
  std::shared_ptr<FitwellDispatch> dispatch;
};

// prog_id compares without regard to letter case; any other raises. The new control is sited in
// container, which must outlive it, and has had no InitProperties or ReadProperties yet: the
// container gives it one of them next.
FITWELL_EXPORT CreatedControl CreateObject(std::string_view prog_id, Container& container,
                                           AboutBox* about = nullptr);

}  // namespace fitwell::dispatch
