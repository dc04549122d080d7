#pragma once

// The maker's web site: one host, which the host program may change, and the four addresses the
// About box builds from it.

#include <fitwell/Export.h>

#include <string>
#include <string_view>

namespace fitwell::about {

// A reserved name that can never reach a stranger's site; a program sets the maker's real host.
inline constexpr std::string_view kDefaultWebHost = "www.fitwell.example";

class FITWELL_EXPORT WebSite {
 public:
  WebSite() = default;
  explicit WebSite(std::string host) : host_(std::move(host)) {}

  const std::string& host() const { return host_; }
  void set_host(std::string host) { host_ = std::move(host); }

  std::string HomePage() const { return Address("/"); }
  std::string VersionList() const { return Address("/Versions.htm"); }
  std::string UpgradeNotes() const { return Address("/Upgrades/Fitwell.rtf"); }
  std::string InstallerDownload() const { return Address("/Downloads/FitwellU.exe"); }

 private:
  std::string Address(std::string_view path) const {
    return "https://" + host_ + std::string(path);
  }

  std::string host_{kDefaultWebHost};
};

}  // namespace fitwell::about
