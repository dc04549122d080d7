/*
 * Opens a form for design, keeps it in step with its property window, and saves what the user
 * applies. DesignForm builds a DesignSession, which reads the file under its lock through
 * DesignedForm and remembers the file's identity and each stored bag as a baseline. Save takes the
 * lock again, compares identity and bags with that baseline, writes only when a bag differs, and
 * then makes the written state the new baseline. With a screenshot asked for, the session opens
 * one rule's dialog, pictures the windows and returns without entering the event loop.
 */
#include <cli/qt/DesignCommand.h>

#include <cli/qt/PngFile.h>

#include <cli/ExitStatus.h>
#include <cli/RuleKey.h>
#include <cli/files/AtomicFile.h>
#include <cli/files/FileLock.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/formfile/FormLengths.h>
#include <cli/formfile/PrintableText.h>
#include <cli/formfile/StoredBag.h>
#include <fitwell/control/RuleFields.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/qt/SettingsText.h>
#include <fitwell/qt/design/DesignSurface.h>
#include <fitwell/qt/design/Drawing.h>
#include <fitwell/qt/host/QtScreen.h>
#include <fitwell/settings/BagText.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

#include <iostream>

namespace fitwell::cli::qt {

namespace {

// The words a wait for another program's save is told in.
std::string WaitingText(const std::filesystem::path& path) {
  return "waiting for another program saving " + path.string() + "...";
}

// Returns the form and fills read, stored_bags and, for a .ui, ui. The session calls it while
// initializing form_ and passes its own members, so those three must stay declared before form_ in
// the class.
FormFile DesignedForm(const std::filesystem::path& path, FileIdentity& read,
                      std::map<std::size_t, BagEntries>& stored_bags, std::optional<UiForm>& ui) {
  // Done before the lock and the parse, so that an oversized .ui is turned away first.
  if (IsUiFile(path)) RefuseOversizedUi(path);
  bool said = false;
  const LockedFile locked(path, kLockWait, [&] {
    if (!said) std::cerr << "fitwell-qt: " << WaitingText(path) << std::endl;
    said = true;
  });
  // Taken from the same locked file as the text parsed below, so the identity belongs to exactly
  // what the session shows.
  read = locked.identity();
  ScenarioFile scenario;
  if (IsUiFile(path)) {
    // Set for a .ui alone; from here on, a filled ui is what tells the two file kinds apart.
    ui.emplace(locked.text(), path.string());
    scenario.form_file = ui->ToFormFile();
  } else {
    scenario = ParseScenario(locked.text(), path.string());
    RefuseLengthsBeyondTwips(scenario.form_file, path.string());
  }
  const auto& members = scenario.form_file.members;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Keyed by the member's position in the form. A Fitwell without stored properties gets no
    // entry, so Save counts it as changed as soon as it has some.
    if (members[i].kind == MemberSpec::Kind::Fitwell && members[i].properties) {
      stored_bags[i] = *members[i].properties;
    }
  }
  // Apply writes a form file: a scenario's keys would be lost.
  for (const char* key : {"userMode", "webHost", "steps"}) {
    if (ui) break;
    const auto& keys = *scenario.form_file.key_order.keys;
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
      throw InvalidFileError(path.string() + " has " + key +
                             ": it is a scenario file, and design takes a form file");
    }
  }
  return scenario.form_file;
}

// Asks the screen at each call, so a save converts with the scale of that moment and not with the
// one the windows were built with.
fitwell::qt::TwipScale ScreenScale() {
  const fitwell::qt::QtScreen screen;
  return {screen.TwipsPerPixelX(), screen.TwipsPerPixelY()};
}

// The rule numbers of a bag ("0002" of "0002ObjectName") by the rule's control.
std::map<std::string, std::string, std::less<>> RulePrefixes(const BagEntries& bag) {
  // A key 0002ObjectName whose value is cmdGo gives the pair cmdGo, 0002. If two rules name the
  // same control, emplace keeps the first one's number.
  constexpr std::string_view kName = RuleFieldOf(RuleValue::ObjectName).name;
  std::map<std::string, std::string, std::less<>> prefixes;
  for (std::size_t i = 0; i < bag.size(); ++i) {
    const std::string_view key = bag.Key(i);
    const BagValue value = bag.Value(i);
    if (!key.ends_with(kName) || !std::holds_alternative<std::string>(value)) continue;
    prefixes.emplace(std::get<std::string>(value), key.substr(0, key.size() - kName.size()));
  }
  return prefixes;
}

// A linear search that returns the first match; an empty result means the key is absent, which is
// different from any stored value.
std::optional<BagValue> ValueOf(const BagEntries& bag, std::string_view key) {
  for (std::size_t i = 0; i < bag.size(); ++i) {
    if (bag.Key(i) == key) return bag.Value(i);
  }
  return std::nullopt;
}

// Design time refreshes a use-current minimum from its widget, whose place is whole pixels: a
// stored minimum that shows as the same pixels (3100 twips as 207 pixels, read back as 3105) was
// not changed by the user and keeps its stored value.
void KeepMinimumsShownAlike(const BagEntries& stored, BagEntries& saved,
                            const fitwell::qt::TwipScale& scale) {
  // Rules are paired by control name and not by number, since the same control may be 0002 in the
  // stored bag and 0001 in the saved one.
  const auto stored_prefixes = RulePrefixes(stored);
  for (const auto& [control, prefix] : RulePrefixes(saved)) {
    const auto found = stored_prefixes.find(control);
    if (found == stored_prefixes.end()) continue;
    for (const Edge edge : kEdges) {
      const std::string use_current =
          prefix + std::string(RuleFieldOf(RuleValue::UseCurrent, edge).name);
      // Where use-current is absent or off, the minimum is not refreshed from the widget, so a
      // changed number is a real change and stays.
      if (ValueOf(saved, use_current) != std::optional<BagValue>(kTrue)) continue;
      const std::string_view field = RuleFieldOf(RuleValue::Minimum, edge).name;
      const std::string key = prefix + std::string(field);
      const auto before = ValueOf(stored, found->second + std::string(field));
      // Searched by index, because SetValue below needs the entry's position.
      for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved.Key(i) != key) continue;
        const BagValue now = saved.Value(i);
        // Without an integer on both sides there is nothing to compare in pixels, and the saved
        // value stands.
        if (!before || !std::holds_alternative<std::int32_t>(*before) ||
            !std::holds_alternative<std::int32_t>(now)) {
          break;
        }
        // Left and width are measured with the horizontal scale, the other edges with the vertical
        // one; the two may differ.
        const bool across = edge == Edge::Left || edge == Edge::Width;
        const float per_pixel = across ? scale.twips_per_pixel_x : scale.twips_per_pixel_y;
        const std::int32_t kept = std::get<std::int32_t>(*before);
        // At 15 twips a pixel, a stored 3100 and a saved 3120 show as 207 and 208 pixels: they
        // differ, so 3120 is saved.
        if (TwipsToPixels(kept, per_pixel) ==
            TwipsToPixels(std::get<std::int32_t>(now), per_pixel)) {
          saved.SetValue(i, kept);
        }
        break;
      }
    }
  }
}

}  // namespace

// Members are initialized in the order the class declares them, and this list relies on it: about_
// takes modal_, messages_ and desktop_, and form_ takes the address of about_. Destruction runs
// the other way, so the property window with its view goes before the page, and the form before
// the About box it points to.
DesignSession::DesignSession(std::filesystem::path path)
    : path_(std::move(path)),
      modal_(messages_, ScreenScale()),
      about_(modal_, messages_, desktop_),
      form_(std::make_unique<FormWindow>(DesignedForm(path_, read_, stored_bags_, ui_), false,
                                         &about_)),
      page_(modal_, messages_) {
  // The first Fitwell is the one the property window edits; the others are still saved with the
  // form.
  const auto controls = form_->Controls();
  if (controls.empty()) throw InvalidFileError(path_.string() + " has no Fitwell member");
  const std::string& name = controls.front().first;
  control_ = controls.front().second;
  modal_.Serve(page_);
  modal_.Serve(about_);

  Fitwell* selected[] = {control_};
  page_.SelectionChanged(selected);

  property_window_ = std::make_unique<QWidget>();
  property_window_->setWindowTitle(QString::fromStdString(name + " Properties"));
  // Parented to the property window, which deletes it; view_ is a plain pointer that does not own
  // it.
  view_ = new fitwell::qt::ControlsView(page_, messages_, ScreenScale(), property_window_.get());
  modal_.SetOwnerWidget(page_.window, view_);
  // The page and its dialogs preview the form; the form itself is a surface to design on.
  const fitwell::qt::PreviewMembers members = [this] { return form_->Members(); };
  view_->ShowPreview(members);
  modal_.ShowPreview(members);
  auto* surface = new fitwell::qt::DesignSurface(form_->form());
  // The two links below run in opposite directions: a pick on the form selects the page's line,
  // and a line selected on the page moves the outline on the form.
  surface->on_pick = [this](const std::string& key) { view_->SelectLine(key); };
  QObject::connect(view_, &fitwell::qt::ControlsView::lineSelected, surface,
                   [surface](const QString& key) { surface->Outline(key.toStdString()); });
  // The page made its first selection before the signal was connected, so the first outline is
  // drawn by hand.
  surface->Outline(page_.lstControls.selected().value_or(""));
  about_button_ = new QPushButton(QObject::tr("About..."), property_window_.get());
  about_button_->setObjectName("cmdAbout");
  status_ = new QLabel(property_window_.get());
  status_->setObjectName("lblStatus");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(about_button_);
  buttons->addWidget(status_, 1);
  auto* layout = new QVBoxLayout(property_window_.get());
  layout->addWidget(view_);
  layout->addLayout(buttons);

  QObject::connect(view_, &fitwell::qt::ControlsView::applied, property_window_.get(),
                   [this] { Save(); });
  QObject::connect(about_button_, &QPushButton::clicked, property_window_.get(), [this] {
    fitwell::qt::RunHandler([this] { control_->ShowAbout(); }, messages_, "About");
  });
  // Closing the property window ends the session; the form's window alone does not.
  form_->form().setAttribute(Qt::WA_QuitOnClose, false);
}

DesignSession::~DesignSession() = default;

void DesignSession::Show() {
  form_->Show();
  property_window_->show();
  property_window_->raise();
}

// Works on a copy of the form from start to end: the baseline members change only after the write
// has succeeded, so a refused save can be tried again. Refusals are thrown as InvalidFileError and
// end in the message box at the bottom; other exception types pass through to the caller.
void DesignSession::Save() {
  try {
    // While another program saves, the windows keep drawing and say why Apply waits; what the
    // user does meanwhile waits until the save is over.
    struct ClearStatus {
      QLabel* status;
      // A destructor clears the label on every way out, including the early return and the
      // exceptions.
      ~ClearStatus() { status->clear(); }
    } clear_status{status_};
    const LockedFile locked(path_, kLockWait, [this] {
      if (status_->text().isEmpty()) status_->setText(QString::fromStdString(WaitingText(path_)));
      // Keeps the windows painting during the wait. Leaving out user input means that another
      // click on Apply cannot start a second Save inside this one.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Another program's save since the file was opened would be lost: it is refused instead.
    if (locked.identity() != read_) {
      throw InvalidFileError(path_.string() +
                             ": the file changed since it was opened; it was not saved, so that "
                             "the other changes are kept: open it again");
    }
    FormFile saved = form_->Saved();
    std::vector<std::string> dropped;
    for (auto& [position, stored] : stored_bags_) {
      // Relies on the saved form keeping its members at the positions they had when the file was
      // opened.
      MemberSpec& member = saved.members[position];
      // The stored bag is tested, not the saved one: the control has already replaced the unread
      // rules in its own. Throwing here is early enough, as nothing has been written yet.
      if (auto reason = UnloadableRules(member.name.value_or(""), stored)) {
        throw InvalidFileError(path_.string() + ": not saved: " + *reason);
      }
      if (member.properties) {
        // Order first, then minimums, and both before the comparison below: a bag that differs
        // just in the order of its entries or in pixel rounding must not count as changed.
        member.properties = InStoredOrder(stored, std::move(*member.properties), dropped);
        KeepMinimumsShownAlike(stored, *member.properties, ScreenScale());
      }
    }
    // What the user left as it was is not written: the file keeps its bytes.
    const auto unchanged = [&](std::size_t position) {
      // A member with no stored bag is never unchanged, so settings it gains are written.
      const auto found = stored_bags_.find(position);
      return found != stored_bags_.end() && saved.members[position].properties == found->second;
    };
    bool changed = false;
    for (std::size_t i = 0; i < saved.members.size(); ++i) {
      const MemberSpec& member = saved.members[i];
      if (member.kind == MemberSpec::Kind::Fitwell && member.properties && !unchanged(i)) {
        changed = true;
      }
    }
    if (!changed) return;
    if (ui_) {
      // Only the changed settings strings are written; the rest of the .ui is Designer's.
      std::map<std::string, std::string> texts;
      for (std::size_t i = 0; i < saved.members.size(); ++i) {
        const MemberSpec& member = saved.members[i];
        if (member.kind != MemberSpec::Kind::Fitwell || !member.properties || unchanged(i)) {
          continue;
        }
        const BagEntries& entries = *member.properties;
        settings::StringSink text;
        // A bag that cannot be put into text stops the whole save; the texts gathered so far are
        // simply discarded.
        if (const auto fault = settings::WriteBagText(entries, {}, text).fault) {
          throw InvalidFileError(path_.string() + ": not saved: " + member.name.value_or("") +
                                 ": " + settings::FaultText(entries, *fault));
        }
        // The settings are handed over by member name, while the bags are tracked by position.
        texts[member.name.value_or("")] = std::move(text.text);
      }
      std::string bytes = ui_->WithSettings(texts);
      WriteTextFile(path_, bytes, [&] { locked.CheckUnchanged(); });
      // Parsed again from the bytes just written, so the next save starts from the current file.
      // The bytes are moved, so this must follow the write.
      ui_.emplace(std::move(bytes), path_.string());
    } else {
      WriteFormFile(path_, saved, [&] { locked.CheckUnchanged(); });
    }
    // Without a fresh identity, the session's own save would look like another program's change
    // and the next Apply would be refused. The lock is still held here.
    read_ = CurrentIdentity(path_);
    for (auto& [position, stored] : stored_bags_) {
      // The saved bags become the ones the next save is compared with and ordered by.
      if (saved.members[position].properties) stored = *saved.members[position].properties;
    }
    // Told only after the file is written, since a save that fails or finds no change leaves
    // nothing out.
    if (!dropped.empty()) {
      std::cerr << "fitwell-qt: the save left out " << dropped.size()
                << " stored entries the controls do not read, such as "
                << Printable(dropped.front()) << '\n';
    }
  } catch (const InvalidFileError& error) {
    messages_.Show({error.what(), "Unable to Save the Form", widgets::MessageButtons::OK,
                    widgets::MessageIcon::Exclamation});
  }
}

namespace {

// The windows side by side, each under a strip with its title, as a desktop shows them.
QImage SideBySide(const std::vector<QWidget*>& windows) {
  // Two windows 300 and 200 wide and at most 240 high give an image 16 + 316 + 216 = 548 wide and
  // 240 + 24 + 32 = 296 high. The pictures start at x 16 and 332, with titles at y 16 and pictures
  // at y 40.
  constexpr int kGap = 16;
  constexpr int kTitle = 24;
  std::vector<QPixmap> pictures;
  int width = kGap;
  int height = 0;
  for (QWidget* window : windows) {
    // The widget draws itself into the pixmap, so windows that cover one another on the screen
    // still come out whole.
    pictures.push_back(window->grab());
    width += pictures.back().width() + kGap;
    height = std::max(height, pictures.back().height());
  }
  QImage image(width, height + kTitle + 2 * kGap, QImage::Format_RGB32);
  image.fill(QColor(0x3a, 0x6e, 0xa5));
  QPainter painter(&image);
  int x = kGap;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const QRect title(x, kGap, pictures[i].width(), kTitle);
    painter.fillRect(title, QColor(0x1f, 0x3b, 0x5c));
    painter.setPen(Qt::white);
    painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     windows[i]->windowTitle());
    painter.drawPixmap(x, kGap + kTitle, pictures[i]);
    x += pictures[i].width() + kGap;
  }
  return image;
}

// Expects the session's windows to be shown already. Returns the status of bad input when there is
// no line, no matching rule or no dialog.
int WriteDesignScreenshot(DesignSession& session, const DesignScreenshot& screenshot) {
  QTreeWidget& list = session.controls_view().list();
  fitwell::qt::ControlsView& page = session.controls_view();
  const std::vector<std::string> keys = page.LineKeys();
  if (keys.empty()) {
    std::cerr << "fitwell-qt: the Controls page has no lines at all\n";
    return kBadInput;
  }
  // The rule as the lists show it, cmdGo(2), or as it is stored, cmdGo.2.
  const std::optional<std::string> key =
      screenshot.line ? FindRuleKey(keys, *screenshot.line) : keys.front();
  if (!key) {
    std::cerr << "fitwell-qt: --line: the Controls page " << UnknownRuleKey(keys, *screenshot.line)
              << '\n';
    return kBadInput;
  }
  QTreeWidgetItem* line = page.Line(*key);
  std::optional<QImage> picture;
  // Registered before the double click, because the dialog is modal: the click does not return
  // until the dialog has closed, so the picture has to be taken from inside.
  session.modal().Then([&](fitwell::qt::ModalView& dialog) {
    picture = SideBySide({&session.form().form(), &session.property_window(), &dialog});
    // Ends the modal dialog; without it the emit below would wait for a user.
    dialog.close();
  });
  list.setCurrentItem(line);
  // The signal is emitted directly, which takes the same way as a user's double click without
  // needing a mouse event.
  emit list.itemDoubleClicked(line, 0);
  // Still empty if the callback did not run, that is, if no dialog came up for the line.
  if (!picture) {
    std::cerr << "fitwell-qt: " << screenshot.path << ": cannot write: the dialog did not open\n";
    return kBadInput;
  }
  WritePng(screenshot.path, PngBytes(*picture, screenshot.path));
  return kSucceeded;
}

}  // namespace

// The picture's path is checked before the session opens the form. Errors the form reports while
// loading are printed but do not stop the session, unlike the exceptions of its constructor, which
// go to the caller.
int DesignForm(const std::string& path, const std::optional<DesignScreenshot>& screenshot) {
  if (screenshot) RefuseOverwritingInput(screenshot->path, path);
  DesignSession session(path);
  for (const std::string& error : session.form().errors()) {
    std::cerr << "fitwell-qt: " << error << '\n';
  }
  session.Show();
  if (screenshot) return WriteDesignScreenshot(session, *screenshot);
  return QApplication::exec();
}

}  // namespace fitwell::cli::qt
