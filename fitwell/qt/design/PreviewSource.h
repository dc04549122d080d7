#pragma once

// Where a design view finds the form it previews: the members of the edited control's container,
// the form first, read each time the preview is drawn.

#include <fitwell/host/Member.h>

#include <functional>
#include <memory>
#include <span>

namespace fitwell::qt {

using PreviewMembers = std::function<std::span<const std::shared_ptr<Member>>()>;

}  // namespace fitwell::qt
