/*
 * Fills in and runs an About form: a title, the version, a logo that opens the home page and a
 * button that checks for upgrades. The constructor lays out the controls and wires their clicks;
 * ShowModal then loads the form and hands its window to the modal host. The upgrade component is
 * driven purely by member ids through late-bound Invoke calls, and the form holds it only from
 * Load to Unload.
 */
#include <fitwell/about/FrmAbout.h>

#include <fitwell/Version.h>
#include <fitwell/about/UpdexaMembers.h>
#include <fitwell/host/Failure.h>

#include <vector>

namespace fitwell::about {

namespace {

using dispatch::InvokeKind;
using dispatch::Variant;

// Sets one property by passing the value as the sole argument of a PropertyPut call; whatever that
// call returns is dropped.
void Put(dispatch::Dispatch& object, dispatch::DispId id, Variant value) {
  std::vector<Variant> arguments{std::move(value)};
  object.Invoke(id, InvokeKind::PropertyPut, arguments);
}

}  // namespace

// Joins the three parts with dots, so 1, 2 and 3 give "1.2.3". The version label and the upgrade
// check both use this text, which keeps them in agreement.
std::string VersionNumber() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kVersionPatch);
}

// The modal host, message box and desktop are kept by reference and must outlive the form.
FrmAbout::FrmAbout(widgets::ModalHost& modal, widgets::MsgBox& messages, Desktop& desktop,
                   WebSite site, UpgradeComponentMaker make_upgrade_component)
    : modal_(modal),
      messages_(messages),
      desktop_(desktop),
      site_(std::move(site)),
      make_upgrade_component_(std::move(make_upgrade_component)) {
  window.name = "frmAbout";
  window.caption = "About Velmora Fitwell OCX";
  window.client_width = 5805;
  window.client_height = 2235;
  window.tab_order = {"cmdClose", "cmdUpgrade"};

  lblTitle.name = "lblTitle";
  lblTitle.caption = "Velmora\u2122 Fitwell Control";
  lblTitle.auto_size = true;
  lblTitle.font = widgets::Font{"Verdana", 12.0f, true};
  lblTitle.rect = {1035, 105, 3630, 270};
  lblVersion.name = "lblVersion";
  // Only a placeholder: Load replaces it with the full version text.
  lblVersion.caption = "Version";
  lblVersion.auto_size = true;
  lblVersion.rect = {2625, 390, 555, 195};
  Image1.name = "Image1";
  Image1.artwork = "logo";
  Image1.custom_pointer = true;
  Image1.rect = {1665, 675, 2400, 645};
  lblInfo.name = "lblInfo";
  lblInfo.caption = "Click the Velmora Logo to visit our Website.";
  lblInfo.auto_size = true;
  lblInfo.rect = {1275, 1275, 3180, 195};
  cmdUpgrade.name = "cmdUpgrade";
  cmdUpgrade.caption = "Check for Upgrades to this OCX";
  // Centred in the client width: (5805 - 2880) / 2 = 1462.5, cut to 1462.
  cmdUpgrade.rect = {1462, 1785, 2880, 360};
  cmdClose.name = "cmdClose";
  cmdClose.caption = "&Close";
  cmdClose.rect = {4665, 1785, 1065, 360};

  // The handlers capture this, so the form must stay at the same address for as long as they can
  // be called.
  Image1.on_click = [this] { OpenHomePage(); };
  cmdUpgrade.on_click = [this] { CheckForUpgrades(); };
  cmdClose.on_click = [this] { Unload(); };
  window.on_close_command = [this] { Unload(); };
}

// Load comes first so that the version text and the component are in place before the modal loop
// starts. Focus goes to the first name in the tab order, cmdClose.
void FrmAbout::ShowModal() {
  Load();
  window.open = true;
  window.focus = window.tab_order.front();
  modal_.RunModal(window, nullptr);
}

// Makes a fresh component at each showing. An empty maker, or one that returns null, leaves
// upgrade_ null, which CheckForUpgrades reports as not installed.
void FrmAbout::Load() {
  lblVersion.caption = "Version " + VersionNumber();
  upgrade_ = make_upgrade_component_ ? make_upgrade_component_() : nullptr;
}

// Reached from the Close button, the window's close command and a check that asks for it; running
// it twice changes nothing further.
void FrmAbout::Unload() {
  window.open = false;
  upgrade_.reset();
}

void FrmAbout::OpenHomePage() {
  if (desktop_.Open(site_.HomePage())) return;
  messages_.Show(
      {"Unable to open the Velmora Website. Please check your internet settings and "
       "try again.",
       "Unable to Launch Internet Browser", widgets::MessageButtons::OK,
       widgets::MessageIcon::Information});
}

void FrmAbout::CheckForUpgrades() {
  if (!upgrade_) {
    messages_.Show(
        {"The Velmora upgrade component is not installed on this computer, so no "
         "check for upgrades can be made.",
         "Check for Upgrades", widgets::MessageButtons::OK, widgets::MessageIcon::Information});
    return;
  }
  // This reference is valid only while upgrade_ holds the component, so nothing may use it after
  // Unload.
  dispatch::Dispatch& component = *upgrade_;
  Put(component, updexa::kConnectName, Variant::OfString("FitwellConnectVersion"));
  Put(component, updexa::kProductName, Variant::OfString("Velmora\u2122 Fitwell OCX Control"));
  Put(component, updexa::kVersionListAddress, Variant::OfString(site_.VersionList()));
  Put(component, updexa::kInstalledVersion, Variant::OfString(VersionNumber()));
  Put(component, updexa::kOfferUpgradeNotes, Variant::OfBoolean(kTrue));
  Put(component, updexa::kUpgradeNotesAddress, Variant::OfString(site_.UpgradeNotes()));
  const auto download = component.Invoke(updexa::kDownload, InvokeKind::PropertyGet, {}).AsObject();
  if (!download) Raise("the upgrade component gave no download object");
  std::vector<Variant> download_arguments{Variant::OfString(site_.InstallerDownload()),
                                          Variant::OfString("FitwellU.exe"), Variant::OfInt32(1),
                                          Variant::OfBoolean(kTrue)};
  download->Invoke(updexa::kDownloadFirstMember, InvokeKind::Method, download_arguments);
  Put(component, updexa::kTimeoutSeconds, Variant::OfInt16(15));
  Put(component, updexa::kWebHost, Variant::OfString(site_.host()));
  Put(component, updexa::kMaker, Variant::OfString("Velmora"));
  Put(component, updexa::kServerPort, Variant::OfInt16(80));
  const Variant result = component.Invoke(updexa::kCheck, InvokeKind::Method, {});
  // Any result other than kFalse closes the form and releases the component, hence its place as
  // the last step.
  if (result.AsBoolean() != kFalse) Unload();
}

}  // namespace fitwell::about
