#pragma once

// What the control sees of the form container it is sited in.

#include <fitwell/Export.h>
#include <fitwell/host/Member.h>
#include <fitwell/host/Screen.h>
#include <fitwell/host/Types.h>
#include <fitwell/host/WindowSystem.h>

#include <memory>
#include <span>

namespace fitwell {

class FITWELL_EXPORT Container {
 public:
  virtual ~Container() = default;

  // True while the form runs, false while it is designed.
  virtual bool UserMode() const = 0;
  // Everything sited in the control's container, the form itself included, in container order.
  virtual std::span<const std::shared_ptr<Member>> ParentControls() const = 0;
  // Marks the control's settings as changed, to be saved.
  virtual void PropertyChanged() = 0;
  // Resizes the control itself on its form.
  virtual void SetOwnSize(Twips width, Twips height) = 0;
  virtual const Screen& TheScreen() const = 0;
  // The window system of the user-interface thread the control runs on.
  virtual WindowSystem& Windows() = 0;
  // Around each resize pass. Between the two a platform may hold each member's writes and apply
  // them together at the end, as long as every read returns what the member will then have; the
  // end applies them before the control raises Resized.
  virtual void BeginResizePass() = 0;
  virtual void EndResizePass() = 0;
};

}  // namespace fitwell
