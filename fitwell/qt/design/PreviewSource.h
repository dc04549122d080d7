#pragma once

// Where a design view finds the form it previews: the members of the edited control's container,
// the form first, read each time the preview is drawn.

#include <fitwell/Export.h>
#include <fitwell/design/LayoutPreview.h>
#include <fitwell/host/Member.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace fitwell::qt {

using PreviewMembers = std::function<std::span<const std::shared_ptr<Member>>()>;

// Which member's widget holds each member's widget (a group box, a tab widget), as it stands now:
// with the page it is on in a tab widget, a stacked widget or a tool box, and the size of a scroll
// area's contents when they keep their own size (a scroll area that resizes them to itself holds
// them in its own box).
FITWELL_EXPORT design::ContainerOf ContainersOf(std::span<const std::shared_ptr<Member>> members);

// The primary screen's pixels, which a window's size is in; none without a screen.
FITWELL_EXPORT std::optional<design::PixelGrid> ScreenGrid();

}  // namespace fitwell::qt
