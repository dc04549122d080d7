/*
 * Appends each Invoke call to one shared vector before choosing a result, so calls on the
 * component and on the object it hands out stay interleaved in the order made.
 */
#include <fitwell/about/RecordingUpdexa.h>

#include <fitwell/about/UpdexaMembers.h>

namespace fitwell::about {

// The object the download member hands out; its calls go into the component's record.
class RecordingUpdexa::HandedOut : public dispatch::Dispatch {
 public:
  explicit HandedOut(std::shared_ptr<std::vector<UpgradeCall>> calls) : calls_(std::move(calls)) {}
  std::optional<dispatch::DispId> FindMember(std::string_view) const override {
    return std::nullopt;
  }
  dispatch::Variant Invoke(dispatch::DispId, dispatch::InvokeKind kind,
                           std::span<dispatch::Variant> arguments) override {
    // The empty identifier marks the call as the handed-out object's; the one requested is not
    // kept.
    calls_->push_back({std::nullopt, kind, {arguments.begin(), arguments.end()}});
    return {};
  }

 private:
  // Shared, so the record outlives the component if a caller still holds this object.
  std::shared_ptr<std::vector<UpgradeCall>> calls_;
};

RecordingUpdexa::RecordingUpdexa(bool check_result)
    : check_result_(check_result), calls_(std::make_shared<std::vector<UpgradeCall>>()) {}

dispatch::Variant RecordingUpdexa::Invoke(dispatch::DispId id, dispatch::InvokeKind kind,
                                          std::span<dispatch::Variant> arguments) {
  calls_->push_back({id, kind, {arguments.begin(), arguments.end()}});
  // Each property get makes a new object over the same record; any other kind falls through to the
  // default result.
  if (id == updexa::kDownload && kind == dispatch::InvokeKind::PropertyGet) {
    return dispatch::Variant::OfObject(std::make_shared<HandedOut>(calls_));
  }
  if (id == updexa::kCheck) return dispatch::Variant::OfBoolean(ToBoolean(check_result_));
  return {};
}

}  // namespace fitwell::about
