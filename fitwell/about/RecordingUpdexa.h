#pragma once

// Stands in for the maker's upgrade component Updexa: it answers every member by its dispatch
// identifier, keeps each call in order, hands out an object for the download member whose calls
// go into the same record, and returns the chosen result from the check.

#include <fitwell/Export.h>
#include <fitwell/control/dispatch/Dispatch.h>

#include <memory>
#include <optional>
#include <vector>

namespace fitwell::about {

struct FITWELL_EXPORT UpgradeCall {
  // Empty for a call on the object the component handed out.
  std::optional<dispatch::DispId> dispid;
  dispatch::InvokeKind kind = dispatch::InvokeKind::Method;
  std::vector<dispatch::Variant> arguments;
};

class FITWELL_EXPORT RecordingUpdexa : public dispatch::Dispatch {
 public:
  explicit RecordingUpdexa(bool check_result = false);

  std::optional<dispatch::DispId> FindMember(std::string_view) const override {
    return std::nullopt;
  }
  dispatch::Variant Invoke(dispatch::DispId id, dispatch::InvokeKind kind,
                           std::span<dispatch::Variant> arguments) override;

  const std::vector<UpgradeCall>& calls() const { return *calls_; }

 private:
  class HandedOut;
  bool check_result_;
  std::shared_ptr<std::vector<UpgradeCall>> calls_;
};

}  // namespace fitwell::about
