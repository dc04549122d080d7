#pragma once

// The dispatch identifiers of the upgrade component's members that the About box sets and calls,
// in the order it uses them; they are all it knows of the component.

#include <fitwell/control/dispatch/Dispatch.h>

namespace fitwell::about::updexa {

inline constexpr dispatch::DispId kConnectName = 0x68030009;
inline constexpr dispatch::DispId kProductName = 0x68030008;
inline constexpr dispatch::DispId kVersionListAddress = 0x68030007;
inline constexpr dispatch::DispId kInstalledVersion = 0x68030006;
inline constexpr dispatch::DispId kOfferUpgradeNotes = 0x68030005;
inline constexpr dispatch::DispId kUpgradeNotesAddress = 0x68030003;
inline constexpr dispatch::DispId kDownload = 0x6803000c;
inline constexpr dispatch::DispId kTimeoutSeconds = 0x6803000b;
inline constexpr dispatch::DispId kWebHost = 0x68030002;
inline constexpr dispatch::DispId kMaker = 0x68030001;
inline constexpr dispatch::DispId kServerPort = 0x68030000;
inline constexpr dispatch::DispId kCheck = 0x6003000e;
// The first member of the download object's own interface.
inline constexpr dispatch::DispId kDownloadFirstMember = 0x60030000;

}  // namespace fitwell::about::updexa
