/*
 * Checks the screen, then the host form, then the members in list order, and throws at the first
 * length that FitsTwips rejects, so one call reports one fault at most. RefuseLength makes each
 * check and builds the message from the place and owner it is given. The contents sizes of a
 * member are not checked here; HoldersOf deals with those.
 */
#include <cli/formfile/FormLengths.h>

#include <cli/formfile/FormFileIo.h>
#include <cli/formfile/PrintableText.h>
#include <fitwell/host/Conversions.h>

#include <optional>
#include <string_view>

namespace fitwell::cli {

namespace {

void RefuseLength(const std::optional<float>& length, const std::string& file_name,
                  const std::string& place, const std::string& owner, std::string_view property) {
  // A length the file leaves out passes, so a member is judged only on what it gives.
  if (!length || FitsTwips(*length)) return;
  throw InvalidFileError(file_name + ": " + place + ": " + Printable(owner) + "'s " +
                         std::string(property) + " is " + ShortestFloatText(*length) +
                         " twips, beyond the " + ShortestFloatText(kLongestTwips) +
                         " twips either way that a 32-bit integer holds");
}

// A member as the developer sees it: cmdGo(2), or its type when it has no name.
std::string OwnerName(const MemberSpec& member) {
  std::string name = member.name.value_or(member.type);
  if (!member.index) return name;
  // The test above is for presence, not value, so index 0 still gives cmdGo(0).
  name.append(1, '(').append(std::to_string(*member.index)).append(1, ')');
  return name;
}

}  // namespace

void RefuseLengthsBeyondTwips(const FormFile& form, const std::string& file_name) {
  RefuseLength(form.screen.width, file_name, "screen.width", "the screen", "width");
  RefuseLength(form.screen.height, file_name, "screen.height", "the screen", "height");
  RefuseLength(form.form.width, file_name, "form.width", form.form.name, "width");
  RefuseLength(form.form.height, file_name, "form.height", form.form.name, "height");
  for (std::size_t i = 0; i < form.members.size(); ++i) {
    const MemberSpec& member = form.members[i];
    const std::string place = "members[" + std::to_string(i) + "].";
    // ReadMember makes a HostForm only of a member with no key but its type, so the name comes
    // from the form itself.
    const std::string owner =
        member.kind == MemberSpec::Kind::HostForm ? form.form.name : OwnerName(member);
    RefuseLength(member.left, file_name, place + "left", owner, "left");
    RefuseLength(member.top, file_name, place + "top", owner, "top");
    RefuseLength(member.width, file_name, place + "width", owner, "width");
    RefuseLength(member.height, file_name, place + "height", owner, "height");
  }
}

}  // namespace fitwell::cli
