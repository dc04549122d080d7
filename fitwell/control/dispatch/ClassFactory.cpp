/*
 * Checks the ProgID first, so a name that raises constructs nothing, then builds a control and the
 * dispatch through which script hosts drive it.
 */
#include <fitwell/control/dispatch/ClassFactory.h>

#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>

#include <string>

namespace fitwell::dispatch {

namespace {

// Classes of the library that exist only inside a control.
constexpr std::string_view kInnerClasses[] = {
    "ZavoFitwell.ResizeObject",
    "ZavoFitwell.ResizeObjects",
    "ZavoFitwell.ObjectSizePosTracking",
    "ZavoFitwell.ObjectSizePosTrackings",
};

}  // namespace

CreatedControl CreateObject(std::string_view prog_id, Container& container, AboutBox* about) {
  if (!EqualIgnoringCase(prog_id, kFitwellProgId)) {
    // Inner classes are looked up only to give a clearer message: the name exists, but its objects
    // come from a control.
    for (const std::string_view inner : kInnerClasses) {
      if (EqualIgnoringCase(prog_id, inner)) {
        Raise("cannot create " + std::string(prog_id) +
              ": a host reaches it only through a Fitwell control");
      }
    }
    Raise("cannot create " + std::string(prog_id) + ": no class of that name");
  }
  // Copied into the dispatch before the return moves it, so both results own the same control.
  auto control = std::make_shared<Fitwell>(container, about);
  auto dispatch = std::make_shared<FitwellDispatch>(control);
  return {std::move(control), std::move(dispatch)};
}

}  // namespace fitwell::dispatch
