/*
 * Works out from live widgets which member holds which, and the pixel grid of the screen.
 * ContainersOf first maps widgets to keys, then climbs from each widget to its nearest ancestor in
 * that map, and returns a lookup over the finished result. Sizes are converted to twips. A step
 * that fails leaves its value out instead of ending the preview.
 */
#include <fitwell/qt/design/PreviewSource.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/qt/host/QtContainer.h>
#include <fitwell/qt/host/QtMembers.h>
#include <fitwell/qt/host/QtScreen.h>

#include <QWidget>

#include <map>
#include <unordered_map>

namespace fitwell::qt {

namespace {

// The size of a scroll area's contents that keep their own size, in twips.
std::optional<design::AreaSize> AreaOf(const QWidget& holder) {
  const QWidget* contents = FixedContentsOf(holder);
  if (contents == nullptr) return std::nullopt;
  std::optional<design::AreaSize> area;
  SkipStepOnFailure([&] {
    // At 15 twips per pixel, contents 200 pixels wide give 3000. area is assigned last, so a
    // failure on the way leaves it empty.
    const QtScreen screen;
    const QSize size = contents->size();
    area = design::AreaSize{RoundToInt32(PixelsToTwips(size.width(), screen.TwipsPerPixelX())),
                            RoundToInt32(PixelsToTwips(size.height(), screen.TwipsPerPixelY()))};
  });
  return area;
}

}  // namespace

design::ContainerOf ContainersOf(std::span<const std::shared_ptr<Member>> members) {
  // Filled completely before the climb below, because a container may come after its contents in
  // members.
  std::map<const QObject*, std::string> key_of;
  for (const auto& member : members) {
    const auto* control = dynamic_cast<const QtControl*>(member.get());
    if (control == nullptr || control->object() == nullptr) continue;
    SkipStepOnFailure([&] { key_of[control->object()] = ControlKey(*member); });
  }
  // Shared, so that the returned function can be copied and outlive this call. It holds no widget
  // pointers: later changes to the widgets do not show in it.
  auto holders = std::make_shared<
      std::unordered_map<std::string, design::Holder, CaseInsensitiveHash, CaseInsensitiveEqual>>();
  for (const auto& [object, key] : key_of) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget == nullptr) continue;
    // The nearest widget above it that is a member: widgets a layout or a tab widget puts between
    // them are not.
    for (const QWidget* above = widget->parentWidget(); above != nullptr;
         above = above->parentWidget()) {
      if (const auto found = key_of.find(above); found != key_of.end()) {
        (*holders)[key] = {found->second, PageOf(*above, *widget), AreaOf(*above)};
        // Stopping at the first hit makes the holder the innermost one; outer containers are found
        // through the holder's own entry.
        break;
      }
    }
  }
  return [holders](std::string_view key) {
    const auto found = holders->find(std::string(key));
    // A member without a holder, such as the form, and an unknown key both give an empty Holder.
    return found == holders->end() ? design::Holder{} : found->second;
  };
}

std::optional<design::PixelGrid> ScreenGrid() {
  std::optional<design::PixelGrid> grid;
  SkipStepOnFailure([&] {
    const QtScreen screen;
    grid = design::PixelGrid{screen.TwipsPerPixelX(), screen.TwipsPerPixelY()};
  });
  return grid;
}

}  // namespace fitwell::qt
