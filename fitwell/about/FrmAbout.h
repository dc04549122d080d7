#pragma once

// The control's About box: the product's title and version, a logo that opens the maker's home
// page, a button that hands the upgrade check to the maker's upgrade component, and Close. It is
// the AboutBox that ShowAbout shows. Only the home page click traps its failure.

#include <fitwell/Export.h>
#include <fitwell/about/Desktop.h>
#include <fitwell/about/WebSite.h>
#include <fitwell/control/AboutBox.h>
#include <fitwell/control/dispatch/Dispatch.h>
#include <fitwell/design/widgets/Button.h>
#include <fitwell/design/widgets/Label.h>
#include <fitwell/design/widgets/MessageBox.h>
#include <fitwell/design/widgets/ModalHost.h>
#include <fitwell/design/widgets/Picture.h>
#include <fitwell/design/widgets/Window.h>

#include <functional>
#include <memory>
#include <string>

namespace fitwell::about {

// "3.0.68": the program's major, minor and revision number.
FITWELL_EXPORT std::string VersionNumber();

// The About box, by the name stored forms and automation callers know it by.
class FITWELL_EXPORT FrmAbout : public AboutBox {
 public:
  // Makes the upgrade component placed on the box when it loads; null, or a null result, when
  // the component is not installed.
  using UpgradeComponentMaker = std::function<std::shared_ptr<dispatch::Dispatch>()>;

  FrmAbout(widgets::ModalHost& modal, widgets::MsgBox& messages, Desktop& desktop,
           WebSite site = {}, UpgradeComponentMaker make_upgrade_component = nullptr);
  FrmAbout(const FrmAbout&) = delete;
  FrmAbout& operator=(const FrmAbout&) = delete;

  // Loads the box and shows it modally without an owner; returns once it is closed.
  void ShowModal() override;

  WebSite& site() { return site_; }
  // The component of the box while it is loaded, or null.
  dispatch::Dispatch* upgrade_component() const { return upgrade_.get(); }

  widgets::Window window;
  widgets::Label lblTitle, lblVersion, lblInfo;
  widgets::Picture Image1;
  widgets::Button cmdUpgrade, cmdClose;

 private:
  void Load();
  void OpenHomePage();
  void CheckForUpgrades();
  void Unload();

  widgets::ModalHost& modal_;
  widgets::MsgBox& messages_;
  Desktop& desktop_;
  WebSite site_;
  UpgradeComponentMaker make_upgrade_component_;
  std::shared_ptr<dispatch::Dispatch> upgrade_;
};

}  // namespace fitwell::about
