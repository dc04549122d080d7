/*
 * Works out which member's widget encloses each other member's widget and returns a lookup from
 * key to key. It first maps widgets to member keys, then climbs from each widget through its
 * parents to the first one in that map. The lookup holds keys and no widget pointers, so it is a
 * snapshot that later changes of parent do not affect.
 */
#include <fitwell/qt/design/PreviewSource.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/qt/host/QtMembers.h>

#include <QWidget>

#include <map>
#include <unordered_map>

namespace fitwell::qt {

design::ContainerOf ContainersOf(std::span<const std::shared_ptr<Member>> members) {
  std::map<const QObject*, std::string> key_of;
  for (const auto& member : members) {
    const auto* control = dynamic_cast<const QtControl*>(member.get());
    if (control == nullptr || control->object() == nullptr) continue;
    // The right side is evaluated first, so if ControlKey throws, no entry with a blank key is
    // left in the map.
    SkipStepOnFailure([&] { key_of[control->object()] = ControlKey(*member); });
  }
  auto holders = std::make_shared<
      std::unordered_map<std::string, std::string, CaseInsensitiveHash, CaseInsensitiveEqual>>();
  for (const auto& [object, key] : key_of) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget == nullptr) continue;
    // The nearest widget above it that is a member: widgets a layout or a tab widget puts between
    // them are not.
    for (const QWidget* above = widget->parentWidget(); above != nullptr;
         above = above->parentWidget()) {
      if (const auto found = key_of.find(above); found != key_of.end()) {
        (*holders)[key] = found->second;
        break;
      }
    }
  }
  // Copies of the function share one table through the pointer. A key with no enclosing member
  // gives an empty string.
  return [holders](std::string_view key) {
    const auto found = holders->find(std::string(key));
    return found == holders->end() ? std::string() : found->second;
  };
}

}  // namespace fitwell::qt
