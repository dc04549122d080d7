/*
 * Keeps a Qt tree list and its buttons in step with a page object that holds the real state. A
 * user event is turned into a call on the page inside Drive, and Refresh then redraws the widgets
 * from the page, so the widgets never decide anything themselves. The drawing_ flag marks changes
 * made by that redraw, whose signals must not be taken for the user's. Once ShowPreview has
 * supplied the form's members, each refresh also redraws a live preview, and Suggest can work out
 * new rules from the members' places.
 */
#include <fitwell/qt/design/ControlsView.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/design/RuleSuggester.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/qt/design/Drawing.h>
#include <fitwell/qt/design/Pictures.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace fitwell::qt {

namespace {

// Each item carries its line's key under this role, since the text it shows need not identify the
// line.
constexpr int kKeyRole = Qt::UserRole;

std::string KeyOf(const QTreeWidgetItem& item) {
  return item.data(0, kKeyRole).toString().toStdString();
}

}  // namespace

ControlsView::ControlsView(design::Controls& page, widgets::MsgBox& failures, TwipScale scale,
                           QWidget* parent)
    : QWidget(parent), page_(page), failures_(failures), scale_(scale) {
  // The object names are more than labels: the tab order below looks the widgets up by them.
  setObjectName(QString::fromStdString(page.window.name));
  area_ = new QWidget(this);
  frame_ = new QGroupBox(area_);
  frame_->setObjectName(QString::fromStdString(page.fraControls.name));
  info_ = new QLabel(frame_);
  info_->setObjectName(QString::fromStdString(page.lblInfo.name));
  list_ = new QTreeWidget(frame_);
  list_->setObjectName(QString::fromStdString(page.lstControls.name));
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setAllColumnsShowFocus(true);
  check_all_ = new QPushButton(frame_);
  check_all_->setObjectName(QString::fromStdString(page.cmdCheckAll.name));
  uncheck_all_ = new QPushButton(frame_);
  uncheck_all_->setObjectName(QString::fromStdString(page.cmdUncheckAll.name));
  apply_ = new QPushButton(tr("&Apply"), this);
  apply_->setObjectName("cmdApply");
  suggest_ = new QPushButton(tr("&Suggest..."), this);
  suggest_->setObjectName("cmdSuggest");
  // Suggesting needs the form's members, so the button stays off until ShowPreview provides them.
  suggest_->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(suggest_);
  buttons->addStretch();
  buttons->addWidget(apply_);
  auto* layout = new QVBoxLayout(this);
  // The page itself, and beside it the room for a live preview.
  page_row_ = new QHBoxLayout;
  page_row_->addWidget(area_, 0, Qt::AlignTop);
  layout->addLayout(page_row_);
  layout->addLayout(buttons);
  setFont(ToQFont(page.window.font));
  // The area has no layout to size it, so it takes the page's client size, converted to pixels.
  area_->setFixedSize(scale_.ClientSize(page.window));

  // Links neighbours in pairs: names A, B, C give A to B, then B to C. A name with no Qt widget
  // here is passed over without breaking the chain, so A, X, C links A to C.
  QWidget* previous = nullptr;
  for (const std::string& name : page.window.tab_order) {
    QWidget* widget = findChild<QWidget*>(QString::fromStdString(name));
    if (widget == nullptr) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }

  connect(list_, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int) { ItemChanged(item); });
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item, int) { DoubleClicked(item); });
  connect(check_all_, &QPushButton::clicked, this,
          [this] { Drive([this] { page_.cmdCheckAll.Click(); }); });
  connect(uncheck_all_, &QPushButton::clicked, this,
          [this] { Drive([this] { page_.cmdUncheckAll.Click(); }); });
  connect(apply_, &QPushButton::clicked, this, [this] {
    // The property sheet applies only a page that says it has changed.
    if (!page_.Changed()) return;
    // The signal goes out after Drive has refreshed the view, and not at all when the handler
    // failed.
    if (Drive([this] { page_.ApplyChanges(); })) emit applied();
  });
  connect(suggest_, &QPushButton::clicked, this, [this] {
    if (Drive([this] { Suggest(); })) emit suggested();
  });
  Refresh();
}

// Refreshes after a failure too, because the handler may have changed part of the page before it
// stopped. The result lets callers hold back their signals.
bool ControlsView::Drive(const std::function<void()>& handler) {
  const bool done = RunHandler(handler, failures_, page_.window.caption);
  Refresh();
  return done;
}

// The key and the tick are copied out first: the refresh in Drive may rebuild the list and delete
// the item.
void ControlsView::ItemChanged(QTreeWidgetItem* item) {
  if (drawing_) return;
  const std::string key = KeyOf(*item);
  const bool ticked = item->checkState(0) == Qt::Checked;
  Drive([this, key, ticked] { page_.lstControls.DeveloperCheck(key, ticked); });
}

// An empty selection is passed on as no key, which clears the page's selection as well.
void ControlsView::SelectionChanged() {
  if (drawing_) return;
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  std::optional<std::string> key;
  if (!selected.isEmpty()) key = KeyOf(*selected.front());
  Drive([this, key] { page_.lstControls.Select(key); });
}

// Selects the line first, so that the page's double-click acts on the line under the mouse. Qt
// sends this signal for mouse input and not for redrawing, hence no drawing_ test.
void ControlsView::DoubleClicked(QTreeWidgetItem* item) {
  const std::string key = KeyOf(*item);
  Drive([this, key] {
    page_.lstControls.Select(key);
    page_.lstControls.DoubleClick();
  });
}

// Calls the page directly and not through Drive, whose Refresh would change widgets in the middle
// of a paint.
void ControlsView::paintEvent(QPaintEvent* event) {
  page_.Paint();
  QWidget::paintEvent(event);
}

// May be called again: the new source of members replaces the old one, while the pane is made once
// and reused.
void ControlsView::ShowPreview(const PreviewMembers& members) {
  preview_members_ = members;
  if (preview_ == nullptr) {
    preview_ = new PreviewPane(this);
    page_row_->addWidget(preview_, 1);
  }
  suggest_->setEnabled(true);
  Refresh();
}

std::vector<std::string> ControlsView::LineKeys() const {
  std::vector<std::string> keys;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    keys.push_back(KeyOf(*list_->topLevelItem(i)));
  return keys;
}

// The pointer is good until the list is next rebuilt; nullptr means no line has the key.
QTreeWidgetItem* ControlsView::Line(const std::string& key) const {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    if (KeyOf(*list_->topLevelItem(i)) == key) return list_->topLevelItem(i);
  }
  return nullptr;
}

// Takes the same path as a user's selection, so the highlight and preview follow from the refresh.
void ControlsView::SelectLine(const std::string& key) {
  Drive([this, key] { page_.lstControls.Select(key); });
}

void ControlsView::DrawPreview() {
  const std::string key = page_.lstControls.selected().value_or("");
  if (preview_ != nullptr && page_.EditedControl() != nullptr) {
    // The members are fetched anew for each drawing and not kept, so the preview follows the form
    // as it is now.
    const auto members = preview_members_();
    preview_->Show(design::PreviewControl(members, *page_.EditedControl(), {}, {},
                                          ContainersOf(members), ScreenGrid()),
                   key);
  }
  // Compared as optionals, so going from no line to a line counts as a change. The new line is
  // recorded before the signal, so a slot that selects the same line again does not set off
  // another signal.
  if (announced_line_ != page_.lstControls.selected()) {
    announced_line_ = page_.lstControls.selected();
    emit lineSelected(QString::fromStdString(key));
  }
}

// Gathers the rules whose controls are on the form, asks about those already edited, and applies
// the suggested values along with a minimum form size. It runs inside Drive, so the view is
// redrawn afterwards.
void ControlsView::Suggest() {
  Fitwell* control = page_.EditedControl();
  if (control == nullptr || !preview_members_) return;
  const auto members = preview_members_();
  // The code below takes the first member as the form, so it needs at least one.
  if (members.empty()) return;
  // Keys match without regard to case, so a rule for "text1" finds the control "Text1". The form
  // itself is left out by skipping the first member.
  std::unordered_map<std::string, const Member*, CaseInsensitiveHash, CaseInsensitiveEqual> by_key;
  for (const auto& member : members.subspan(1)) by_key[ControlKey(*member)] = member.get();
  const design::ContainerOf holders = ContainersOf(members);
  const auto length = [](const Member& member, MemberProperty property) {
    return RoundToInt32(member.ReadLength(property));
  };

  std::vector<design::SuggestMember> suggested;
  std::vector<ResizeObject*> rules;
  std::size_t edited = 0;
  for (const auto& rule : *control->ResizeObjects()) {
    const auto found = by_key.find(rule->ObjectName());
    // A rule with no matching control on the form is left as it is.
    if (found == by_key.end()) continue;
    const Member& member = *found->second;
    design::SuggestMember entry{.key = rule->ObjectName()};
    // A member without a place of its own (a timer) is laid out by nothing and keeps its rule.
    if (!SkipStepOnFailure([&] {
          entry.place = {length(member, MemberProperty::Left), length(member, MemberProperty::Top),
                         length(member, MemberProperty::Width),
                         length(member, MemberProperty::Height)};
        })) {
      continue;
    }
    entry.kind = design::KindOfType(member.TypeName(), entry.place.height);
    const design::Holder holder = holders(rule->ObjectName());
    entry.container = holder.key;
    entry.page = holder.page;
    entry.area = holder.area;
    const design::SuggestedRule values = design::RuleValues(*rule);
    // A rule counts as edited if it is inactive or differs from what a new rule at this place
    // would hold. Its values are kept for now, so the suggestion can work around them; an
    // untouched rule has no kept values and is free to change.
    if (rule->Active() != kTrue || values != design::NewRuleValues(entry.place)) {
      entry.kept = values;
      ++edited;
    }
    // The two lists grow together, and every skip above comes before both, so index i means the
    // same control in each.
    suggested.push_back(std::move(entry));
    rules.push_back(rule.get());
  }
  if (edited > 0) {
    // With 2 edited rules out of 10, OK clears the kept values and all 10 are replaced; Cancel
    // replaces the other 8. Nothing has been changed at this point.
    const auto answer = failures_.Show(
        {std::to_string(edited) +
             " of the rules differ from a new rule's. Replace them with suggested rules too? "
             "Cancel keeps them and suggests the others around them.",
         "Suggest Rules", widgets::MessageButtons::OKCancel, widgets::MessageIcon::Question});
    if (answer == widgets::MessageAnswer::OK) {
      for (design::SuggestMember& entry : suggested) entry.kept.reset();
    }
  }

  const Member& form = *members.front();
  // The step is a whole number of twips per pixel, held to at least 1 so that it can never be zero
  // or negative.
  const auto step = [](float twips_per_pixel) {
    return std::max(WholeTwipsPerPixel(twips_per_pixel), std::int32_t{1});
  };
  const design::SuggestedForm result = design::SuggestRules(
      suggested, length(form, MemberProperty::Width), length(form, MemberProperty::Height),
      step(scale_.twips_per_pixel_x), step(scale_.twips_per_pixel_y));
  // Results are matched to rules by position, so they must come back in the order of suggested.
  // Rules with kept values are not written to.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (!suggested[i].kept) design::ApplySuggestedRule(result.rules[i], *rules[i]);
  }
  // The suggested minimum replaces the current form size as the lower limit, and enforcing is
  // turned on so that it takes effect. The maximum is not touched.
  control->SetUseCurrentFormSizeAsMin(false);
  control->SetMinFormSizeX(result.minimum_width);
  control->SetMinFormSizeY(result.minimum_height);
  control->SetEnforceFormSize(true);
  page_.RulesChanged();
}

// The flag is up while widgets are written, since setting a tick or a selection sends the same
// signals as a user does. It is down again before DrawPreview, because that may emit lineSelected
// and its slots may drive this view in turn.
void ControlsView::Refresh() {
  drawing_ = true;
  DrawFrame(*frame_, page_.fraControls, scale_);
  DrawLabel(*info_, page_.lblInfo, scale_);
  DrawBase(*list_, page_.lstControls, scale_);
  DrawList();
  DrawButton(*check_all_, page_.cmdCheckAll, scale_);
  DrawButton(*uncheck_all_, page_.cmdUncheckAll, scale_);
  apply_->setEnabled(page_.Changed());
  drawing_ = false;
  DrawPreview();
}

// Works in order: columns, then the set of lines, then each line's contents, and last the
// selection and scrolling, which need the items to exist.
void ControlsView::DrawList() {
  const widgets::ListView& state = page_.lstControls;
  // Columns the page has not changed keep the widths the user dragged them to.
  const bool same_columns = std::equal(
      state.columns.begin(), state.columns.end(), drawn_columns_.begin(), drawn_columns_.end(),
      [](const widgets::ListColumn& a, const widgets::ListColumn& b) {
        return a.caption == b.caption && a.width == b.width;
      });
  // Compares the page's widths with those last drawn, not with the list's present ones. If the
  // page says 1000 and the user drags the column wider, both sides are still 1000 and the drag
  // survives.
  if (!same_columns) {
    drawn_columns_ = state.columns;
    // The columns must exist before their widths can be set.
    list_->setColumnCount(static_cast<int>(state.columns.size()));
    QStringList captions;
    for (std::size_t i = 0; i < state.columns.size(); ++i) {
      captions << QString::fromStdString(state.columns[i].caption);
      list_->setColumnWidth(static_cast<int>(i), scale_.X(state.columns[i].width));
    }
    list_->setHeaderLabels(captions);
  }

  const auto& lines = state.lines();
  // The keys must agree in number and order: lines A, B against items B, A cause a rebuild, while
  // a changed text or tick does not.
  bool same = list_->topLevelItemCount() == static_cast<int>(lines.size());
  for (int i = 0; same && i < list_->topLevelItemCount(); ++i) {
    same = KeyOf(*list_->topLevelItem(i)) == lines[static_cast<std::size_t>(i)].key;
  }
  // The same lines are written in place, so that an item under the mouse outlives its own events.
  if (!same) {
    // Deletes the items, so an item pointer held from before a refresh may no longer be valid.
    list_->clear();
    for (const widgets::ListLine& line : lines) {
      auto* item = new QTreeWidgetItem(list_);
      item->setData(0, kKeyRole, QString::fromStdString(line.key));
    }
  }
  QTreeWidgetItem* selected = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const widgets::ListLine& line = lines[i];
    QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i));
    // The flags are set as a whole, so a tick box goes away again if the page turns check boxes
    // off.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (state.check_boxes) flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    item->setText(0, QString::fromStdString(line.text));
    item->setIcon(0, PictureIcon(line.picture));
    for (std::size_t sub = 0; sub < line.sub_items.size(); ++sub) {
      // Column 0 holds the line's own text, so sub-item 0 goes to column 1.
      item->setText(static_cast<int>(sub + 1), QString::fromStdString(line.sub_items[sub]));
    }
    // Sends itemChanged, which ItemChanged ignores while drawing_ is set.
    if (state.check_boxes) item->setCheckState(0, line.checked ? Qt::Checked : Qt::Unchecked);
    if (state.selected() == line.key) selected = item;
  }
  if (selected != nullptr) {
    // In single selection mode, making an item current also selects it and drops the former
    // selection. An item already selected is left alone.
    if (!selected->isSelected()) list_->setCurrentItem(selected);
  } else {
    list_->clearSelection();
  }
  // Looks the line up by key, as a rebuild may have replaced its item; a key not in the list
  // scrolls nowhere.
  if (state.scrolled_to()) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      if (KeyOf(*list_->topLevelItem(i)) == *state.scrolled_to()) {
        list_->scrollToItem(list_->topLevelItem(i));
      }
    }
  }
}

}  // namespace fitwell::qt
