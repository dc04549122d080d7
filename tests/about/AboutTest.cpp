// The About box: its version text, the maker's addresses, the home page link and the upgrade
// check handed to the upgrade component.

#include <doubles/RecordingMessageBox.h>
#include <doubles/ScriptedModalHost.h>
#include <fitwell/about/FrmAbout.h>
#include <fitwell/about/RecordingDesktop.h>
#include <fitwell/about/RecordingUpdexa.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/memory/InMemoryContainer.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace fitwell::about {
namespace {

using dispatch::InvokeKind;
using dispatch::Variant;

// GoogleTest builds a new fixture for each test, so the recorded showings, messages and opened
// addresses start empty. The boxes work on these members, so a test reads the outcome from the
// fixture after the box has closed.
class AboutTest : public ::testing::Test {
 protected:
  // Shows the box with the user's input running while it is open; remembers whether it was
  // still open afterwards.
  void Show(FrmAbout& box, const std::function<void()>& input) {
    // The script must be queued before ShowModal, which runs it. The open flag is taken inside the
    // script, right after the input, because the box is closed in any case once the showing ends.
    modal.Then([&] {
      input();
      still_open = box.window.open;
    });
    box.ShowModal();
  }
  FrmAbout MakeBox(std::shared_ptr<RecordingUpdexa> updexa, WebSite site = {}) {
    // Without a component the maker itself is null, which is how a box learns that none is
    // installed. Otherwise the maker hands out the test's own object, so the calls the box makes
    // can be read from it.
    return FrmAbout(
        modal, messages, desktop, std::move(site),
        updexa ? FrmAbout::UpgradeComponentMaker([updexa] { return updexa; }) : nullptr);
  }

  widgets::ScriptedModalHost modal;
  widgets::RecordingMessageBox messages;
  RecordingDesktop desktop;
  // Starts false, so a test that expects true also proves that the input ran.
  bool still_open = false;
};

TEST_F(AboutTest, VersionTextAtLoad) {
  FrmAbout box(modal, messages, desktop);
  EXPECT_EQ(box.lblVersion.caption, "Version");
  std::string shown;
  // The caption is copied while the box is open, since the number is added at load: before that it
  // is the bare word checked above.
  Show(box, [&] { shown = box.lblVersion.caption; });
  EXPECT_EQ(shown, "Version 3.0.68");
  EXPECT_EQ(VersionNumber(), "3.0.68");
  ASSERT_EQ(modal.showings().size(), 1u);
  EXPECT_EQ(modal.showings()[0].owner, "");  // no owner
}

TEST_F(AboutTest, AddressesFollowTheWebHost) {
  WebSite site;
  EXPECT_EQ(site.HomePage(), "https://" + std::string(kDefaultWebHost) + "/");
  // The addresses are built from the host when asked for, so changing it on an existing site
  // changes them all.
  site.set_host("example.org");
  EXPECT_EQ(site.HomePage(), "https://example.org/");
  EXPECT_EQ(site.VersionList(), "https://example.org/Versions.htm");
  EXPECT_EQ(site.UpgradeNotes(), "https://example.org/Upgrades/Fitwell.rtf");
  EXPECT_EQ(site.InstallerDownload(), "https://example.org/Downloads/FitwellU.exe");
}

TEST_F(AboutTest, LogoOpensTheHomePageAndAFailedOpenKeepsTheBoxOpen) {
  for (bool fails : {false, true}) {
    desktop.set_fails(fails);
    // The fixture outlives both turns of the loop, so messages are cleared here, while the opened
    // addresses pile up and only the last is checked. A failed open is recorded as well.
    messages.Clear();
    FrmAbout box = MakeBox(nullptr, WebSite("example.org"));
    Show(box, [&] { box.Image1.Click(); });
    EXPECT_TRUE(still_open);
    EXPECT_EQ(desktop.opened().back(), "https://example.org/");
    if (fails) {
      ASSERT_EQ(messages.shown().size(), 1u);
      const widgets::Message& m = messages.shown()[0].message;
      EXPECT_EQ(m.title, "Unable to Launch Internet Browser");
      EXPECT_EQ(m.text,
                "Unable to open the Velmora Website. Please check your internet settings and try "
                "again.");
      EXPECT_EQ(m.icon, widgets::MessageIcon::Information);
      EXPECT_EQ(m.buttons, widgets::MessageButtons::OK);
    } else {
      EXPECT_TRUE(messages.shown().empty());
    }
  }
}

TEST_F(AboutTest, UpgradeCheckSetsTheMembersInOrderThenStartsTheCheck) {
  // The false is the check's result, which leaves the box open.
  auto updexa = std::make_shared<RecordingUpdexa>(false);
  FrmAbout box = MakeBox(updexa, WebSite("example.org"));
  Show(box, [&] { box.cmdUpgrade.Click(); });
  EXPECT_TRUE(still_open);

  const auto put = [](dispatch::DispId id, Variant value) {
    return UpgradeCall{id, InvokeKind::PropertyPut, {std::move(value)}};
  };
  // The order is part of what is tested, and so are the argument types: 15 must arrive as a 16-bit
  // integer and 1 as a 32-bit one. The one call without an identifier must come straight after the
  // property get.
  const std::vector<UpgradeCall> expected = {
      put(0x68030009, Variant::OfString("FitwellConnectVersion")),
      put(0x68030008, Variant::OfString("Velmora\u2122 Fitwell OCX Control")),
      put(0x68030007, Variant::OfString("https://example.org/Versions.htm")),
      put(0x68030006, Variant::OfString("3.0.68")),
      put(0x68030005, Variant::OfBoolean(kTrue)),
      put(0x68030003, Variant::OfString("https://example.org/Upgrades/Fitwell.rtf")),
      {0x6803000c, InvokeKind::PropertyGet, {}},
      {std::nullopt,
       InvokeKind::Method,
       {Variant::OfString("https://example.org/Downloads/FitwellU.exe"),
        Variant::OfString("FitwellU.exe"), Variant::OfInt32(1), Variant::OfBoolean(kTrue)}},
      put(0x6803000b, Variant::OfInt16(15)),
      put(0x68030002, Variant::OfString("example.org")),
      put(0x68030001, Variant::OfString("Velmora")),
      put(0x68030000, Variant::OfInt16(80)),
      {0x6003000e, InvokeKind::Method, {}},
  };
  // An assertion rather than an expectation, as the loop below indexes both lists by the same
  // count.
  ASSERT_EQ(updexa->calls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Failures name the call by its place counted from 1, so the call without an identifier is
    // number 8.
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(updexa->calls()[i].dispid, expected[i].dispid);
    EXPECT_EQ(updexa->calls()[i].kind, expected[i].kind);
    EXPECT_EQ(updexa->calls()[i].arguments, expected[i].arguments);
  }
}

TEST_F(AboutTest, TrueCheckResultClosesTheBox) {
  auto updexa = std::make_shared<RecordingUpdexa>(true);
  FrmAbout box = MakeBox(updexa);
  Show(box, [&] { box.cmdUpgrade.Click(); });
  // The same click as in the test above; only the component's answer differs, so the closing comes
  // from that answer alone.
  EXPECT_FALSE(still_open);
}

TEST_F(AboutTest, WithoutAnUpgradeComponentTheButtonSaysSo) {
  FrmAbout box = MakeBox(nullptr);
  Show(box, [&] { box.cmdUpgrade.Click(); });
  EXPECT_TRUE(still_open);
  ASSERT_EQ(messages.shown().size(), 1u);
  // Only the telling part of the text is matched, so the wording around it may change.
  EXPECT_NE(messages.shown()[0].message.text.find("upgrade component is not installed"),
            std::string::npos);
}

TEST_F(AboutTest, CloseAndTheCloseCommandUnloadTheBox) {
  auto updexa = std::make_shared<RecordingUpdexa>();
  FrmAbout box = MakeBox(updexa);
  Show(box, [&] {
    // The box holds the component only while it is loaded: it is there during the showing and
    // released by the close, as the null after it shows.
    EXPECT_EQ(box.upgrade_component(), updexa.get());
    box.cmdClose.Click();
  });
  EXPECT_FALSE(still_open);
  EXPECT_EQ(box.upgrade_component(), nullptr);
  // The same box is shown a second time, so unloading must leave it fit to open again.
  Show(box, [&] { box.window.CloseCommand(); });
  EXPECT_FALSE(still_open);
}

TEST_F(AboutTest, ShowAboutShowsTheBox) {
  memory::InMemoryContainer container;
  FrmAbout box(modal, messages, desktop);
  Fitwell control(container, &box);
  bool shown = false;
  // The script does nothing to close the box, yet it must be closed by the time ShowAbout returns.
  modal.Then([&] { shown = box.window.open; });
  control.ShowAbout();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(box.window.open);
}

}  // namespace
}  // namespace fitwell::about
