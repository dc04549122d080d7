/*
 * Lets a developer edit a placed control's resize rules without touching the form itself. The
 * constructor loads the widget's settings into a separate control in design mode, hands it to the
 * page and shows its form limits in spin boxes. Apply and OK both lead to Save, which writes the
 * control to a bag, puts back stored lengths that only rounding changed, adds the form size values
 * and passes the text to write_. The control must be loaded before the page, the view and the form
 * size group read it.
 */
#include <fitwell/qt/designer/RulesEditor.h>

#include <fitwell/control/RuleFields.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/qt/FormSettings.h>
#include <fitwell/qt/SettingsText.h>
#include <fitwell/qt/design/Drawing.h>
#include <fitwell/qt/host/QtScreen.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fitwell::qt {

namespace {

// Gives every rule length in saved that shows as the pixels of its stored rule's (by the rule's
// name) the stored twips. Designer's widgets lie on whole pixels, so the rules' synchronisation
// reads a use-current minimum stored as 3100 twips back from its widget as 207 pixels, 3105 twips:
// the place is the same, and only a length whose pixels changed is written anew.
void KeepStoredLengths(memory::InMemoryPropertyBag& saved,
                       const memory::InMemoryPropertyBag& stored, const TwipScale& scale) {
  // A count that is absent or not an integer reads as zero, so the loops below do nothing.
  const auto count_of = [](const memory::InMemoryPropertyBag& bag) {
    constexpr std::string_view kCount = "ResizeObjectCount";
    if (!bag.Contains(kCount)) return std::int32_t{0};
    const BagValue count = bag.Read(kCount);
    return std::holds_alternative<std::int32_t>(count) ? std::get<std::int32_t>(count) : 0;
  };
  // Gives nothing for a group without a name or with a name that is no string; such a group is
  // passed over.
  const auto name_of = [](const memory::InMemoryPropertyBag& bag,
                          const std::string& prefix) -> std::optional<std::string> {
    const std::string key = prefix + std::string(RuleFieldOf(RuleValue::ObjectName).name);
    if (!bag.Contains(key)) return std::nullopt;
    const BagValue name = bag.Read(key);
    if (!std::holds_alternative<std::string>(name)) return std::nullopt;
    return std::get<std::string>(name);
  };
  // A load keeps the first of two groups of one name.
  std::unordered_map<std::string, std::string, CaseInsensitiveHash, CaseInsensitiveEqual>
      stored_groups;
  // Groups are numbered from 1. They are matched by name, since a rule's number may differ between
  // the two bags.
  for (std::int32_t i = 1; i <= count_of(stored); ++i) {
    std::string prefix = RuleGroupPrefix(i);
    if (std::optional<std::string> name = name_of(stored, prefix)) {
      stored_groups.emplace(std::move(*name), std::move(prefix));
    }
  }
  for (std::int32_t i = 1; i <= count_of(saved); ++i) {
    const std::string prefix = RuleGroupPrefix(i);
    const std::optional<std::string> name = name_of(saved, prefix);
    if (!name) continue;
    const auto group = stored_groups.find(*name);
    if (group == stored_groups.end()) continue;
    for (const Edge edge : kEdges) {
      const std::string_view field = RuleFieldOf(RuleValue::Minimum, edge).name;
      const std::string key = prefix + std::string(field);
      const std::string stored_key = group->second + std::string(field);
      // A field that just one of the bags holds stays as saved.
      if (!saved.Contains(key) || !stored.Contains(stored_key)) continue;
      const BagValue now = saved.Read(key);
      const BagValue before = stored.Read(stored_key);
      if (!std::holds_alternative<std::int32_t>(now) ||
          !std::holds_alternative<std::int32_t>(before)) {
        continue;
      }
      // Left and width use the horizontal scale, the other edges the vertical one; the two scales
      // may differ.
      const bool across = edge == Edge::Left || edge == Edge::Width;
      const float per_pixel = across ? scale.twips_per_pixel_x : scale.twips_per_pixel_y;
      // At 15 twips per pixel, a stored 3100 and a saved 3120 show as 207 and 208 pixels, so 3120
      // stays.
      if (TwipsToPixels(std::get<std::int32_t>(now), per_pixel) ==
          TwipsToPixels(std::get<std::int32_t>(before), per_pixel)) {
        saved.Write(key, before);
      }
    }
  }
}

// Whether saved holds the values stored does, in any order.
bool HoldsTheSame(const memory::InMemoryPropertyBag& stored,
                  const memory::InMemoryPropertyBag& saved) {
  std::vector<std::string> names = stored.Names();
  std::vector<std::string> saved_names = saved.Names();
  std::sort(names.begin(), names.end());
  std::sort(saved_names.begin(), saved_names.end());
  if (names != saved_names) return false;
  return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    return stored.Read(name) == saved.Read(name);
  });
}

TwipScale ScreenScale() {
  const QtScreen screen;
  return {screen.TwipsPerPixelX(), screen.TwipsPerPixelY()};
}

}  // namespace

// The initializers lean on declaration order: messages_ and modal_ come before the About box and
// the page that refer to them. The page and the control are declared after the container, so they
// are destroyed before it.
RulesEditor::RulesEditor(FitwellWidget& widget, QWidget& form, Write write, QWidget* parent)
    : QDialog(parent),
      write_(std::move(write)),
      scale_(ScreenScale()),
      modal_(messages_, ScreenScale()),
      about_box_(modal_, messages_, desktop_),
      page_(modal_, messages_) {
  setWindowTitle(tr("%1 - Resize Rules").arg(widget.objectName()));
  // The designed form is no window of its own, so its members are listed from its own widget.
  // The control does not size the widget: Designer owns its geometry.
  auto site = std::make_shared<QtFormSite>(form, QtWindowSystem::ForThisThread());
  // The null own widget makes the container's SetOwnSize do nothing, and false stands for design
  // mode.
  container_ = std::make_unique<QtContainer>(std::move(site), nullptr, false);
  control_ = dispatch::CreateObject(dispatch::kFitwellProgId, *container_, &about_box_).control;

  QString error;
  std::optional<memory::InMemoryPropertyBag>& stored = stored_;
  stored_text_ = widget.settings();
  // Blank text means a newly placed control and gives no message. Text that fails to read is
  // reported and then treated the same way, with stored left empty.
  if (!widget.settings().trimmed().isEmpty()) {
    stored = ReadSettingsText(widget.settings(), &error);
    if (!stored) {
      messages_.Show({QStringLiteral("%1: settings %2; the rules start as newly placed")
                          .arg(widget.objectName(), error)
                          .toStdString(),
                      "Fitwell", widgets::MessageButtons::OK, widgets::MessageIcon::Exclamation});
    }
  }
  RunHandler(
      [&] {
        if (stored) {
          control_->ReadProperties(*stored);
        } else {
          control_->InitProperties();
        }
      },
      messages_, "Fitwell");
  modal_.Serve(page_);
  modal_.Serve(about_box_);
  // The page works on this one control through a raw pointer, while control_ keeps it alive.
  Fitwell* selected[] = {control_.get()};
  RunHandler([&] { page_.SelectionChanged(selected); }, messages_, "Fitwell");

  view_ = new ControlsView(page_, messages_, ScreenScale(), this);
  // Dialogs opened from the page are then drawn over this view instead of whichever window is
  // active.
  modal_.SetOwnerWidget(page_.window, view_);
  // The page and its definition dialogs preview the designed form as the rules would arrange it.
  const PreviewMembers members = [this] { return container_->ParentControls(); };
  // The view and the modal host get the same function, which lists the members anew at each call.
  view_->ShowPreview(members);
  modal_.ShowPreview(members);
  about_button_ = new QPushButton(tr("About..."), this);
  about_button_->setObjectName("cmdAbout");
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName("cmdOK");
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(about_button_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_);
  // Built after the load, since the group copies the control's limits into its boxes once.
  layout->addWidget(MakeFormSizeGroup(!stored));
  layout->addLayout(buttons);

  connect(view_, &ControlsView::applied, this, [this] { Save(); });
  // The suggested minimum reaches the form size group, which Save reads the limits from.
  connect(view_, &ControlsView::suggested, this, [this] {
    // The tick and the two minimum boxes are refreshed; the maximum boxes keep what the user
    // entered.
    enforce_->setChecked(control_->EnforceFormSize() == kTrue);
    minimum_width().setValue(scale_.X(control_->MinFormSizeX()));
    minimum_height().setValue(scale_.Y(control_->MinFormSizeY()));
    newly_placed_note_->setVisible(false);
  });
  connect(about_button_, &QPushButton::clicked, this,
          [this] { RunHandler([this] { control_->ShowAbout(); }, messages_, "About"); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The ticks are held back until the page applies them; the dialog's edits are in already.
    if (page_.Changed() && !RunHandler([this] { page_.ApplyChanges(); }, messages_, "Fitwell")) {
      return;
    }
    Save();
    accept();
  });
  // Cancel does not call Save, yet what an earlier Apply has written stays written.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

RulesEditor::~RulesEditor() {
  // An exception leaving a destructor would end the program, so a failure here is passed over. The
  // container still exists at this point.
  SkipStepOnFailure([&] { control_->Terminate(); });
}

QWidget* RulesEditor::MakeFormSizeGroup(bool newly_placed) {
  auto* group = new QGroupBox(tr("Form size"), this);
  group->setObjectName("fraFormSize");
  resize_enabled_ = new QCheckBox(tr("Move the widgets as the form changes size"), group);
  resize_enabled_->setObjectName("chkResizeEnabled");
  // A value other than kFalse ticks this box, while the hold below is ticked by kTrue alone.
  resize_enabled_->setChecked(control_->Enabled() != kFalse);
  enforce_ = new QCheckBox(tr("Hold the form between its minimum and maximum size"), group);
  enforce_->setObjectName("chkEnforceFormSize");
  enforce_->setChecked(control_->EnforceFormSize() == kTrue);
  // This order is shared with lengths_, the accessors and Save: 0 and 1 are the minimum, 2 and 3
  // the maximum, and an even index is a width.
  const Twips stored[] = {control_->MinFormSizeX(), control_->MinFormSizeY(),
                          control_->MaxFormSizeX(), control_->MaxFormSizeY()};
  const char* names[] = {"spnMinWidth", "spnMinHeight", "spnMaxWidth", "spnMaxHeight"};
  for (std::size_t i = 0; i < lengths_.size(); ++i) {
    auto* box = new QSpinBox(group);
    box->setObjectName(names[i]);
    // The range comes before the value because a spin box starts with a maximum of 99 and would
    // cut a width of 640 down to that.
    box->setRange(0, QWIDGETSIZE_MAX);
    box->setSuffix(tr(" pixels"));
    box->setValue(i % 2 == 0 ? scale_.X(stored[i]) : scale_.Y(stored[i]));
    lengths_[i] = box;
  }
  minimum_from_form_ = new QPushButton(tr("Form's Size"), group);
  minimum_from_form_->setObjectName("cmdMinFromForm");
  maximum_from_form_ = new QPushButton(tr("Form's Size"), group);
  maximum_from_form_->setObjectName("cmdMaxFromForm");
  // first is 0 for the minimum pair and 2 for the maximum pair. The control is not changed here;
  // Save picks the boxes up.
  const auto take_form = [this](std::size_t first) {
    const QSize size = FormPixels();
    lengths_[first]->setValue(size.width());
    lengths_[first + 1]->setValue(size.height());
  };
  connect(minimum_from_form_, &QPushButton::clicked, this, [take_form] { take_form(0); });
  connect(maximum_from_form_, &QPushButton::clicked, this, [take_form] { take_form(2); });
  newly_placed_note_ = new QLabel(
      tr("A newly placed Fitwell holds the form at least at the size it had when placed: lower "
         "the minimum to let the form shrink."),
      group);
  newly_placed_note_->setObjectName("lblNewlyPlaced");
  newly_placed_note_->setWordWrap(true);
  newly_placed_note_->setVisible(newly_placed);

  auto* grid = new QGridLayout(group);
  grid->addWidget(resize_enabled_, 0, 0, 1, 5);
  grid->addWidget(enforce_, 1, 0, 1, 5);
  const QString rows[] = {tr("Minimum:"), tr("Maximum:")};
  QPushButton* buttons[] = {minimum_from_form_, maximum_from_form_};
  for (int row = 0; row < 2; ++row) {
    grid->addWidget(new QLabel(rows[row], group), row + 2, 0);
    grid->addWidget(lengths_[static_cast<std::size_t>(2 * row)], row + 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("x"), group), row + 2, 2);
    grid->addWidget(lengths_[static_cast<std::size_t>(2 * row + 1)], row + 2, 3);
    grid->addWidget(buttons[row], row + 2, 4);
  }
  grid->addWidget(newly_placed_note_, 4, 0, 1, 5);
  // The empty sixth column takes the spare width, which keeps the boxes beside their labels.
  grid->setColumnStretch(5, 1);
  return group;
}

QSize RulesEditor::FormPixels() {
  const auto members = container_->ParentControls();
  if (members.empty()) return {};
  QSize size;
  RunHandler(
      [&] {
        // The site lists the form first, so the front member is the form and not one of its
        // widgets.
        const Member& form = *members.front();
        // size is assigned after both reads, so a failing one leaves it at -1 by -1, which the
        // boxes raise to their lower bound of 0.
        size = QSize(scale_.X(RoundToInt32(form.ReadLength(MemberProperty::Width))),
                     scale_.Y(RoundToInt32(form.ReadLength(MemberProperty::Height))));
      },
      messages_, "Fitwell");
  return size;
}

void RulesEditor::Save() {
  memory::InMemoryPropertyBag bag;
  // When the control cannot be written, write_ is not called and the form keeps its settings.
  if (!RunHandler([&] { control_->WriteProperties(bag); }, messages_, "Fitwell")) return;
  // Must run before the text is made from the bag.
  if (stored_) KeepStoredLengths(bag, *stored_, scale_);
  // A limit left at the pixels it showed keeps its twips.
  FormSettings values;
  values.resize_enabled = resize_enabled_->isChecked();
  values.enforce = enforce_->isChecked();
  // kept is the control's present limit. At 15 twips per pixel a limit of 7000 shows as 467, and a
  // box still at 467 gives 7000 again, not 7005.
  const auto twips = [this](std::size_t i, Twips kept) {
    return PixelsToTwipsKeeping(lengths_[i]->value(), kept,
                                i % 2 == 0 ? scale_.twips_per_pixel_x : scale_.twips_per_pixel_y);
  };
  values.min_width = twips(0, control_->MinFormSizeX());
  values.min_height = twips(1, control_->MinFormSizeY());
  values.max_width = twips(2, control_->MaxFormSizeX());
  values.max_height = twips(3, control_->MaxFormSizeY());
  const QString text = SettingsText(bag);
  const bool same = ReadFormSettings(text) == values;
  const QString saved = same ? text : WithFormSettings(text, values).value_or(text);
  QString unread;
  // The text is read back so that values are compared: a mere difference in layout or order hands
  // back the string the widget already held. Settings that were blank or unreadable are replaced
  // by the new text.
  const auto read = stored_ ? ReadSettingsText(saved, &unread) : std::nullopt;
  write_(read && HoldsTheSame(*stored_, *read) ? stored_text_ : saved);
}

// The box is declared last, so it is destroyed before the host, messages and desktop it refers to.
void ShowAboutFitwell(QWidget* parent) {
  QtMessageBox messages;
  QtModalHost modal(messages, ScreenScale());
  about::XdgOpenDesktop desktop;
  about::FrmAbout box(modal, messages, desktop);
  modal.Serve(box);
  // No owner widget is set for the box, so it is drawn over the active window; the parent is
  // activated first to be that window.
  if (parent != nullptr) parent->activateWindow();
  RunHandler([&] { box.ShowModal(); }, messages, "About");
}

}  // namespace fitwell::qt
