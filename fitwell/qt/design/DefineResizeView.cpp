/*
 * Pairs the dialog's headless widgets with Qt widgets and keeps the two in step. User input enters
 * through Drive, which runs the dialog's own handler and then redraws, and Draw copies the
 * dialog's state back into the Qt widgets. The minimum boxes need a conversion on top: ShowPixels
 * turns the dialog's twips into pixel text, WriteTwips turns typed pixels into twips, and
 * shown_twips lets Draw tell a change made by the dialog from one the user typed. The preview,
 * once added, is drawn last from the dialog's current choices.
 */
#include <fitwell/qt/design/DefineResizeView.h>

#include <fitwell/design/DialogChoices.h>
#include <fitwell/design/MinimumText.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/qt/design/Drawing.h>
#include <fitwell/qt/design/KeyRouting.h>
#include <fitwell/qt/design/Pictures.h>

namespace fitwell::qt {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;

// Decides the parent frame by name prefix alone: a widget of the dialog whose name starts with
// none of these three lands in the main frame.
bool IsTolerance(const std::string& name) {
  return name.starts_with("lblMin") || name.starts_with("txtMin") ||
         name.starts_with("chkUseCurrent");
}

// "twips." beside each minimum box.
bool IsUnitsLabel(const std::string& name) {
  return name.starts_with("lblMin") && name.ends_with("Twips");
}

}  // namespace

// The dialog is held by reference and the handlers below capture pointers to its widgets, so it
// must outlive this view.
DefineResizeView::DefineResizeView(design::FrmDefineResize& dialog, widgets::MsgBox& failures,
                                   TwipScale scale, QWidget* parent)
    : ModalView(dialog.window, failures, scale, parent), dialog_(dialog) {
  main_ = new QGroupBox(this);
  main_->setObjectName(QString::fromStdString(dialog.fraMain.name));
  tolerances_ = new QGroupBox(this);
  tolerances_->setObjectName(QString::fromStdString(dialog.fraTolerances.name));
  // The picture first, so that the control's name lies on top of it.
  picture_ = new PictureWidget(dialog.Image1, main_);
  picture_->on_click = [this] { Drive([this] { dialog_.Image1.Click(); }); };

  for (widgets::Label* label : dialog.labels()) {
    auto* shown = new QLabel(FrameOf(label->name));
    Bind(label->name, shown);
    labels_.push_back({label, shown});
  }
  for (widgets::ImageCombo* list : dialog.lists()) {
    auto* combo = new QComboBox(FrameOf(list->name));
    combo->setIconSize(QSize(dialog.imgList.picture_width, dialog.imgList.picture_height));
    Bind(list->name, combo);
    // activated comes from a user's choice and not from setCurrentIndex, so drawing the list never
    // picks an item in the dialog. The item is passed on by its key, not its position.
    connect(combo, &QComboBox::activated, this, [this, list, combo](int index) {
      const std::string key = combo->itemData(index, kKeyRole).toString().toStdString();
      Drive([list, key] { list->Pick(key); });
    });
    lists_.push_back({list, combo});
  }
  // The input handlers below keep a pointer to their element of boxes_. Reserving the full count
  // first stops push_back from moving elements and leaving those pointers dangling.
  boxes_.reserve(dialog.boxes().size());
  for (widgets::TextBox* box : dialog.boxes()) {
    // Held by unique_ptr because the line edit keeps working on this box after the pointer has
    // moved into boxes_; the box itself stays at its address.
    auto pixels = std::make_unique<widgets::TextBox>();
    pixels->name = box->name;
    pixels->max_length = box->max_length;
    pixels->on_key_down = box->on_key_down;
    pixels->on_key_press = box->on_key_press;
    auto* edit = new RoutedLineEdit(*pixels, FrameOf(box->name));
    Bind(box->name, edit);
    // Width and left are measured across and use the horizontal scale; the other boxes use the
    // vertical one, which can differ from it.
    const bool across = box == &dialog.txtMinWidth || box == &dialog.txtMinLeft;
    boxes_.push_back({box, std::move(pixels), edit,
                      across ? scale.twips_per_pixel_x : scale.twips_per_pixel_y, "",
                      std::nullopt});
    BoxView* view = &boxes_.back();
    ShowPixels(*view);
    edit->run_input = [this, view](const std::function<void()>& input) {
      Drive([view, input] {
        // Only a real change of the text is written back. Moving the caret, or a key that a filter
        // rejects, leaves the dialog's twips exactly as they were.
        const std::string before = view->pixels->text();
        input();
        if (view->pixels->text() != before) WriteTwips(*view);
      });
    };
  }
  for (widgets::CheckBox* check : dialog.checks()) {
    auto* shown = new QCheckBox(FrameOf(check->name));
    Bind(check->name, shown);
    // clicked is not emitted by setChecked, so Draw can set the tick without running the dialog's
    // handler again.
    connect(shown, &QCheckBox::clicked, this,
            [this, check](bool ticked) { Drive([check, ticked] { check->SetValue(ticked); }); });
    checks_.push_back({check, shown});
  }
  for (widgets::Button* button : {&dialog.cmdReset, &dialog.cmdOK, &dialog.cmdCancel}) {
    auto* shown = new QPushButton(FrameOf(button->name));
    Bind(button->name, shown);
    connect(shown, &QPushButton::clicked, this,
            [this, button] { Drive([button] { button->Click(); }); });
    buttons_.push_back({button, shown});
  }
  SetCancelButton(&dialog.cmdCancel);
  // Comes after every Bind, because the first draw also fixes the keyboard order from the widgets
  // bound by then.
  Refresh();
}

// OK and Cancel lie on the dialog itself, outside both frames. The cast is needed because a const
// method must hand out this view as a parent that can be changed.
QWidget* DefineResizeView::FrameOf(const std::string& name) const {
  if (name == dialog_.cmdOK.name || name == dialog_.cmdCancel.name) {
    return const_cast<DefineResizeView*>(this);
  }
  return IsTolerance(name) ? tolerances_ : main_;
}

// Calling it again only replaces what is previewed, since the pane is created once. The control is
// kept as a pointer and must stay alive as long as the view can redraw. The 8 added pixels leave a
// margin of 4 on each side of the pane.
void DefineResizeView::ShowPreview(const PreviewMembers& members, Fitwell& control,
                                   std::string key) {
  preview_members_ = members;
  preview_control_ = &control;
  preview_key_ = std::move(key);
  if (preview_ == nullptr) {
    preview_ = new PreviewPane(this);
    SetRoomBeside(QSize(preview_->sizeHint().width() + 8, preview_->sizeHint().height() + 8));
  }
  Refresh();
}

// A long name is cut at its end to the box, so that its start stays readable; the tooltip has it
// whole.
void DefineResizeView::DrawControlName() {
  for (const LabelView& view : labels_) {
    if (view.state != &dialog_.lblControlName) continue;
    const QString name = QString::fromStdString(view.state->caption);
    // Measures with the label's present width and font, so DrawLabel must have set both before.
    // DrawLabel also puts the whole caption back on each draw, which is why the cut is made anew
    // each time.
    const QString shown =
        view.label->fontMetrics().elidedText(name, Qt::ElideRight, view.label->width());
    if (view.label->text() != shown) view.label->setText(shown);
    view.label->setToolTip(name);
  }
}

// At 15 twips per pixel, 1500 twips show as 100. Text that does not parse is shown unchanged and
// leaves set_twips empty, so there is no earlier value to keep.
void DefineResizeView::ShowPixels(BoxView& view) {
  view.shown_twips = view.state->text();
  view.set_twips = design::MinimumFromText(view.shown_twips);
  view.pixels->SetText(view.set_twips
                           ? std::to_string(TwipsToPixels(*view.set_twips, view.twips_per_pixel))
                           : view.shown_twips);
}

// Text that is no number reaches the dialog as it is, so that OK refuses it and points at the box.
void DefineResizeView::WriteTwips(BoxView& view) {
  const std::string& text = view.pixels->text();
  const std::optional<Twips> pixels = design::MinimumFromText(text);
  std::string twips = text;
  if (pixels) {
    // set_twips stays as the dialog set it while the user types, so each edit is compared with
    // that value and not with the previous keystroke. Without one the pixels are simply
    // multiplied: 20 pixels at 15 twips each give 300.
    twips = std::to_string(
        view.set_twips ? PixelsToTwipsKeeping(*pixels, *view.set_twips, view.twips_per_pixel)
                       : RoundToInt32(*pixels * double{view.twips_per_pixel}));
  }
  // Recorded as shown so that the next Draw finds the dialog's text equal to it and leaves the
  // user's typing and caret alone. Should the dialog's box end up with other text, Draw sees the
  // difference and loads that instead.
  view.shown_twips = twips;
  view.state->SetText(twips);
}

// Null when no widget has this name or when it is of another kind; the three lookups below behave
// the same.
QComboBox* DefineResizeView::List(const std::string& name) const {
  return qobject_cast<QComboBox*>(Widget(name));
}

QLineEdit* DefineResizeView::Box(const std::string& name) const {
  return qobject_cast<QLineEdit*>(Widget(name));
}

QCheckBox* DefineResizeView::Check(const std::string& name) const {
  return qobject_cast<QCheckBox*>(Widget(name));
}

QPushButton* DefineResizeView::Button(const std::string& name) const {
  return qobject_cast<QPushButton*>(Widget(name));
}

void DefineResizeView::DrawList(QComboBox& combo, const widgets::ImageCombo& state) {
  const QSignalBlocker quiet(combo);
  const auto& items = state.items();
  // The items are rebuilt only when the count or some key, text or picture differs, so an ordinary
  // redraw leaves the combo's contents in place.
  bool same = combo.count() == static_cast<int>(items.size());
  for (int i = 0; same && i < combo.count(); ++i) {
    const widgets::ComboItem& item = items[static_cast<std::size_t>(i)];
    same = combo.itemData(i, kKeyRole).toString().toStdString() == item.key &&
           combo.itemText(i).toStdString() == item.text &&
           combo.itemData(i, kPictureRole).toString().toStdString() == item.picture;
  }
  if (!same) {
    combo.clear();
    for (const widgets::ComboItem& item : items) {
      combo.addItem(PictureIcon(item.picture), QString::fromStdString(item.text));
      const int at = combo.count() - 1;
      combo.setItemData(at, QString::fromStdString(item.key), kKeyRole);
      combo.setItemData(at, QString::fromStdString(item.picture), kPictureRole);
    }
  }
  const widgets::ComboItem* selected = state.Selected();
  // -1 shows no selection. It has to be set explicitly, since Qt selects the first item added to
  // an empty combo. If two items share the selected key, the last one is shown.
  int index = -1;
  for (std::size_t i = 0; selected != nullptr && i < items.size(); ++i) {
    if (items[i].key == selected->key) index = static_cast<int>(i);
  }
  if (combo.currentIndex() != index) combo.setCurrentIndex(index);
}

void DefineResizeView::Draw() {
  DrawFrame(*main_, dialog_.fraMain, scale());
  DrawFrame(*tolerances_, dialog_.fraTolerances, scale());
  DrawBase(*picture_, dialog_.Image1, scale());
  picture_->update();
  for (const LabelView& view : labels_) {
    DrawLabel(*view.label, *view.state, scale());
    // DrawLabel has just written the dialog's own caption, so the unit is replaced after it on
    // every draw.
    if (IsUnitsLabel(view.state->name)) view.label->setText(tr("pixels."));
  }
  DrawControlName();
  for (const ListView& view : lists_) {
    DrawBase(*view.combo, *view.state, scale());
    DrawList(*view.combo, *view.state);
  }
  for (BoxView& view : boxes_) {
    if (view.state->text() != view.shown_twips) ShowPixels(view);
    DrawBase(*view.edit, *view.state, scale());
    view.edit->Draw();
  }
  for (const CheckView& view : checks_) {
    DrawBase(*view.check, *view.state, scale());
    view.check->setText(QString::fromStdString(view.state->caption));
    view.check->setChecked(view.state->value());
  }
  for (const ButtonView& view : buttons_) DrawButton(*view.button, *view.state, scale());
  DrawWindow();
  // Follows DrawWindow, which sets the height used here. With a window 400 pixels wide, the pane
  // starts at 404. The members are fetched anew for each draw, and the dialog's choices are
  // applied to the copy handed to the callback.
  if (preview_ != nullptr) {
    const QSize own = scale().ClientSize(window());
    preview_->setGeometry(own.width() + 4, 4, preview_->sizeHint().width(), height() - 8);
    const auto members = preview_members_();
    const auto change = [this](ResizeObject& copy) { design::ApplyDialogChoices(dialog_, copy); };
    preview_->Show(design::PreviewControl(members, *preview_control_, preview_key_, change,
                                          ContainersOf(members), ScreenGrid()),
                   preview_key_);
  }
}

}  // namespace fitwell::qt
