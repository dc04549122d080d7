#pragma once

// Reading a form from its document: the screen, the host form and each member with its stored bag,
// and the checks of the members as a whole (each its own key, containers listed before what they
// hold), which the writer makes too.

#include <cli/formfile/FormFile.h>
#include <cli/formfile/JsonDocument.h>

#include <string>
#include <vector>

namespace fitwell::cli::formfile {

ScreenSpec ReadScreen(const Node& node, const Place& place);
HostFormSpec ReadHostForm(const Node& node, const Place& place);
MemberSpec ReadMember(const Node& node, const Place& place);
// Reads the member at the end of members; a member that lists the same keys as the one before, as
// most do, shares its list.
void AddMember(std::vector<MemberSpec>& members, const Node& node, const Place& place);

// A member's container is a control member listed before it, so that a container is made, and
// laid out, before what it holds.
void CheckContainers(const std::vector<MemberSpec>& members, const std::string& file_name);
// Every control and Fitwell member has its own key, the name, or the name, a full stop and the
// index for a member of a control array, compared as the platform compares names. A full stop in
// a name would make a key that a member of an array also has (a.1 and a(1)).
void CheckMemberKeys(const std::vector<MemberSpec>& members, const std::string& file_name);

}  // namespace fitwell::cli::formfile
