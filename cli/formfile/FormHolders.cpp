#include <cli/formfile/FormHolders.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace fitwell::cli {

namespace {

using Holders =
    std::unordered_map<std::string, design::Holder, CaseInsensitiveHash, CaseInsensitiveEqual>;

}  // namespace

design::ContainerOf HoldersOf(const FormFile& form) {
  // The areas of the members that give one, by name: a holder is never in a control array.
  std::unordered_map<std::string, design::AreaSize, CaseInsensitiveHash, CaseInsensitiveEqual>
      areas;
  for (const MemberSpec& member : form.members) {
    if (!member.name || !member.contents_width || !member.contents_height) continue;
    // A size beyond twips cannot bound anything: its members are judged against the holder.
    SkipStepOnFailure([&] {
      areas[*member.name] = {RoundToInt32(*member.contents_width),
                             RoundToInt32(*member.contents_height)};
    });
  }
  auto holders = std::make_shared<Holders>();
  for (const MemberSpec& member : form.members) {
    if (!member.container || !member.name) continue;
    std::string key = *member.name;
    if (member.index) {
      key += '.';
      key += std::to_string(*member.index);
    }
    design::Holder& holder = (*holders)[key];
    holder.key = *member.container;
    holder.page = member.page;
    if (const auto area = areas.find(*member.container); area != areas.end()) {
      holder.area = area->second;
    }
  }
  return [holders](std::string_view key) {
    const auto found = holders->find(std::string(key));
    return found == holders->end() ? design::Holder{} : found->second;
  };
}

}  // namespace fitwell::cli
