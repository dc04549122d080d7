#include <fitwell/design/FrmDefineResize.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/design/MinimumText.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <cstdlib>

namespace fitwell::design {

namespace {

using widgets::ComboItem;
using widgets::Rect;

constexpr const char* kFixed = ":0";
constexpr const char* kWithForm = ":1";
constexpr const char* kPercentage = ":2";

// The five amounts every amount list offers, by key and text.
constexpr std::array<const char*, 5> kAmounts = {"75", "66.66", "50", "33.33", "25"};

// An item's key: a colon and the number.
std::string ItemKey(std::string number) {
  return number.insert(0, 1, ':');
}

void Place(widgets::WidgetBase& widget, const char* name, Rect rect) {
  widget.name = name;
  widget.rect = rect;
}

void PlaceLabel(widgets::Label& label, const char* name, std::string caption, Rect rect) {
  Place(label, name, rect);
  label.caption = std::move(caption);
}

}  // namespace

FrmDefineResize::FrmDefineResize(widgets::ModalHost& modal, widgets::MessageBox& messages)
    : modal_(modal), messages_(messages) {
  Layout();
  Wire();
}

void FrmDefineResize::Layout() {
  window.name = "frmDefineResize";
  window.caption = "Define Resize Action for [ControlName]";
  window.client_width = 9045;
  window.client_height = 5985;

  Place(fraMain, "fraMain", {120, 60, 8805, 3135});
  fraMain.caption = "Position and Resizing Settings";
  Place(cmdReset, "cmdReset", {120, 240, 855, 315});
  cmdReset.caption = "Reset";
  Place(Image1, "Image1", {2985, 960, 3075, 1500});
  Image1.artwork = "ControlWithArrows";
  PlaceLabel(lblControlName, "lblControlName", "Control Name", {3285, 1560, 2475, 285});
  lblControlName.centred = true;
  lblControlName.font = widgets::Font{"Tahoma", 9.75f, true};
  lblControlName.colour = "blue";

  Place(cmbTopPosition, "cmbTopPosition", {3180, 420, 2685, 330});
  PlaceLabel(lblTopPercentageAmount, "lblTopPercentageAmount",
             "Percentage Amount:", {6000, 225, 1455, 195});
  Place(cmbTopPercentageAmount, "cmbTopPercentageAmount", {6000, 420, 1215, 330});
  Place(cmbLeftPosition, "cmbLeftPosition", {120, 1335, 2685, 330});
  PlaceLabel(lblLeftPercentageAmount, "lblLeftPercentageAmount",
             "Percentage Amount:", {120, 1740, 1455, 195});
  Place(cmbLeftPercentageAmount, "cmbLeftPercentageAmount", {120, 1935, 1215, 330});
  Place(cmbHeightAction, "cmbHeightAction", {6180, 1335, 2505, 330});
  PlaceLabel(lblHeightPercentageAmount, "lblHeightPercentageAmount",
             "Percentage Amount:", {6180, 1740, 1455, 195});
  Place(cmbHeightPercentageAmount, "cmbHeightPercentageAmount", {6180, 1935, 1215, 330});
  Place(cmbWidthAction, "cmbWidthAction", {3180, 2610, 2685, 330});
  PlaceLabel(lblWidthPercentageAmount, "lblWidthPercentageAmount",
             "Percentage Amount:", {6000, 2415, 1455, 195});
  Place(cmbWidthPercentageAmount, "cmbWidthPercentageAmount", {6000, 2610, 1215, 330});

  Place(fraTolerances, "fraTolerances", {120, 3255, 8805, 2115});
  fraTolerances.caption = "Minimum Sizes and Positions";
  struct Row {
    widgets::Label* question;
    const char* question_name;
    const char* question_text;
    widgets::TextBox* box;
    const char* box_name;
    widgets::Label* units;
    const char* units_name;
    widgets::CheckBox* check;
    const char* check_name;
    const char* check_text;
    Twips box_left;
  };
  const std::array<Row, 4> rows = {{
      {&lblMinWidth, "lblMinWidth", "The minimum Width that this control can be is:", &txtMinWidth,
       "txtMinWidth", &lblMinWidthTwips, "lblMinWidthTwips", &chkUseCurrentWidth,
       "chkUseCurrentWidth", "Use Current Width", 3720},
      {&lblMinHeight, "lblMinHeight", "The minimum Height that this control can be is",
       &txtMinHeight, "txtMinHeight", &lblMinHeightTwips, "lblMinHeightTwips", &chkUseCurrentHeight,
       "chkUseCurrentHeight", "Use Current Height", 3720},
      {&lblMinTop, "lblMinTop",
       "The minimum Top point on the form this control can be placed on is:", &txtMinTop,
       "txtMinTop", &lblMinTopTwips, "lblMinTopTwips", &chkUseCurrentTop, "chkUseCurrentTop",
       "Use Current Top", 5115},
      {&lblMinLeft, "lblMinLeft",
       "The minimum Left point on the form this control can be placed on is:", &txtMinLeft,
       "txtMinLeft", &lblMinLeftTwips, "lblMinLeftTwips", &chkUseCurrentLeft, "chkUseCurrentLeft",
       "Use Current Left", 5115},
  }};
  Twips top = 300;
  for (const Row& row : rows) {
    PlaceLabel(*row.question, row.question_name, row.question_text,
               {120, top + 45, row.box_left - 225, 195});
    Place(*row.box, row.box_name, {row.box_left, top, 735, 285});
    row.box->max_length = 5;
    row.box->SetText("1000");
    PlaceLabel(*row.units, row.units_name, "twips.", {row.box_left + 795, top + 45, 480, 195});
    Place(*row.check, row.check_name, {row.box_left + 1335, top, 1815, 285});
    row.check->caption = row.check_text;
    top += 405;
  }

  Place(cmdOK, "cmdOK", {6540, 5475, 1125, 375});
  cmdOK.caption = "OK";
  cmdOK.is_default = true;
  Place(cmdCancel, "cmdCancel", {7800, 5475, 1125, 375});
  cmdCancel.caption = "Cancel";
  cmdCancel.is_cancel = true;

  imgList.name = "imgList";
  imgList.Add("Fixed", "padlock");
  imgList.Add("HeightWithForm", "window with a vertical double arrow");
  imgList.Add("WidthWithForm", "window with a horizontal double arrow");

  window.tab_order = {"cmbTopPosition",
                      "cmbTopPercentageAmount",
                      "cmbLeftPosition",
                      "cmbLeftPercentageAmount",
                      "cmbHeightAction",
                      "cmbWidthAction",
                      "txtMinWidth",
                      "chkUseCurrentWidth",
                      "txtMinHeight",
                      "chkUseCurrentHeight",
                      "txtMinTop",
                      "chkUseCurrentTop",
                      "txtMinLeft",
                      "chkUseCurrentLeft",
                      "cmdOK",
                      "cmdCancel",
                      "cmbWidthPercentageAmount",
                      "cmbHeightPercentageAmount",
                      "cmdReset"};

  lists_ = {&cmbTopPosition,          &cmbTopPercentageAmount,  &cmbLeftPosition,
            &cmbLeftPercentageAmount, &cmbHeightAction,         &cmbHeightPercentageAmount,
            &cmbWidthAction,          &cmbWidthPercentageAmount};
  labels_ = {&lblControlName,           &lblTopPercentageAmount,
             &lblLeftPercentageAmount,  &lblHeightPercentageAmount,
             &lblWidthPercentageAmount, &lblMinWidth,
             &lblMinWidthTwips,         &lblMinHeight,
             &lblMinHeightTwips,        &lblMinTop,
             &lblMinTopTwips,           &lblMinLeft,
             &lblMinLeftTwips};
  boxes_ = {&txtMinWidth, &txtMinHeight, &txtMinTop, &txtMinLeft};
  checks_ = {&chkUseCurrentWidth, &chkUseCurrentHeight, &chkUseCurrentTop, &chkUseCurrentLeft};
  all_ = {&fraMain, &fraTolerances, &Image1, &cmdReset, &cmdOK, &cmdCancel};
  for (auto* list : lists_) all_.push_back(list);
  for (auto* label : labels_) all_.push_back(label);
  for (auto* box : boxes_) all_.push_back(box);
  for (auto* check : checks_) all_.push_back(check);
}

void FrmDefineResize::Wire() {
  axes_[kHeight] = {"Height",
                    true,
                    &cmbHeightAction,
                    &axes_[kTop],
                    &lblHeightPercentageAmount,
                    &cmbHeightPercentageAmount,
                    &lblMinHeight,
                    &txtMinHeight,
                    &lblMinHeightTwips,
                    &chkUseCurrentHeight,
                    MemberProperty::Height,
                    "Resize With Form",
                    "HeightWithForm"};
  axes_[kWidth] = {"Width",
                   true,
                   &cmbWidthAction,
                   &axes_[kLeft],
                   &lblWidthPercentageAmount,
                   &cmbWidthPercentageAmount,
                   &lblMinWidth,
                   &txtMinWidth,
                   &lblMinWidthTwips,
                   &chkUseCurrentWidth,
                   MemberProperty::Width,
                   "Resize With Form",
                   "WidthWithForm"};
  axes_[kTop] = {"Top",
                 false,
                 &cmbTopPosition,
                 &axes_[kHeight],
                 &lblTopPercentageAmount,
                 &cmbTopPercentageAmount,
                 &lblMinTop,
                 &txtMinTop,
                 &lblMinTopTwips,
                 &chkUseCurrentTop,
                 MemberProperty::Top,
                 "Position With Form",
                 "HeightWithForm"};
  axes_[kLeft] = {"Left",
                  false,
                  &cmbLeftPosition,
                  &axes_[kWidth],
                  &lblLeftPercentageAmount,
                  &cmbLeftPercentageAmount,
                  &lblMinLeft,
                  &txtMinLeft,
                  &lblMinLeftTwips,
                  &chkUseCurrentLeft,
                  MemberProperty::Left,
                  "Position With Form",
                  "WidthWithForm"};
  for (Axis& axis : axes_) {
    axis.action->on_click = [this, &axis] { ActionChosen(axis); };
    axis.check->on_change = [this, &axis] { UseCurrentChanged(axis); };
    axis.box->on_change = [this, &axis] { MinimumChanged(axis); };
  }
  for (widgets::TextBox* box : {&txtMinHeight, &txtMinWidth}) {
    box->on_key_down = [](int& key) {
      const bool digit = key >= 48 && key <= 57;
      const bool editing = key == 8 || key == 45 || key == 46 || (key >= 35 && key <= 40);
      if (!digit && !editing) key = 0;
    };
    box->on_key_press = [](int& character) {
      if ((character < '0' || character > '9') && character != 8) character = 0;
    };
  }
  cmdOK.on_click = [this] { Commit(); };
  cmdCancel.on_click = [this] { Close(); };
  cmdReset.on_click = [this] { Reset(); };
  window.on_close_command = [this] { Close(); };
}

void FrmDefineResize::Show(const widgets::Window* owner) {
  Load();
  window.open = true;
  modal_.RunModal(window, owner);
}

void FrmDefineResize::PopulateCombos() {
  const auto fill = [](widgets::ImageCombo& list, const char* with_form, const char* percentage,
                       const char* picture) {
    list.Add({kFixed, "Fixed", "Fixed"});
    list.Add({kWithForm, with_form, picture});
    list.Add({kPercentage, percentage, picture});
  };
  fill(cmbWidthAction, "Resize With Form", "Resize % of Form", "WidthWithForm");
  fill(cmbHeightAction, "Resize With Form", "Resize % of Form", "HeightWithForm");
  fill(cmbTopPosition, "Position With Form", "Position % of Form", "HeightWithForm");
  fill(cmbLeftPosition, "Position With Form", "Position % of Form", "WidthWithForm");
  const std::array<widgets::ImageCombo*, 4> amounts = {
      &cmbTopPercentageAmount, &cmbLeftPercentageAmount, &cmbHeightPercentageAmount,
      &cmbWidthPercentageAmount};
  for (widgets::ImageCombo* list : amounts) {
    for (const char* amount : kAmounts) {
      list->Add({ItemKey(amount), std::string(amount) + "%", ""});
    }
  }
  for (widgets::ImageCombo* list : amounts) list->SelectPosition(1);
}

void FrmDefineResize::Load() {
  const std::string shown = DisplayName(control_->ObjectName());
  window.caption = "Resize and Position Settings For " + shown;
  lblControlName.caption = shown;
  PopulateCombos();
  for (AxisId id : {kWidth, kHeight, kTop, kLeft}) {
    Axis& axis = axes_[id];
    const std::string key = ItemKey(std::to_string(StoredAction(axis)));
    axis.action->Select(axis.action->Has(key) ? key : kFixed);
    ActionChosen(axis);
  }
  for (AxisId id : {kTop, kLeft, kHeight, kWidth}) {
    Axis& axis = axes_[id];
    const std::string key = ItemKey(FloatText(static_cast<float>(StoredAmount(axis) * 100.0f)));
    if (axis.amount->Has(key)) axis.amount->Select(key);
  }
  for (AxisId id : {kHeight, kWidth, kTop, kLeft}) {
    Axis& axis = axes_[id];
    const auto current = StoredUseCurrent(axis) == kTrue ? CurrentValue(axis) : std::nullopt;
    // The box's own change handler would clear the tick; the text written here keeps it.
    setting_from_current_ = kTrue;
    if (current) {
      axis.box->SetText(ShortestFloatText(*current));
      StoreMinimum(axis, RoundToInt32(*current));
    } else {
      axis.box->SetText(std::to_string(StoredMinimum(axis)));
    }
    setting_from_current_ = kFalse;
    axis.check->SetValue(StoredUseCurrent(axis) == kTrue);
  }
  window.focus.clear();
  for (const std::string& name : window.tab_order) {
    const widgets::WidgetBase* widget = FindWidget(name);
    if (widget != nullptr && widget->visible && widget->enabled) {
      window.focus = name;
      break;
    }
  }
}

void FrmDefineResize::ActionChosen(Axis& axis) {
  const widgets::ComboItem* selected = axis.action->Selected();
  if (selected == nullptr) return;
  Axis& pair = *axis.pair;
  const auto set_row = [](Axis& a, bool enabled) {
    a.question->enabled = enabled;
    a.box->enabled = enabled;
    a.units->enabled = enabled;
  };
  const auto show_amount = [](Axis& a, bool visible) {
    a.amount_label->visible = visible;
    a.amount->visible = visible;
  };
  if (selected->key == kFixed) {
    show_amount(axis, false);
    set_row(axis, false);
    pair.action->enabled = true;
    if (!pair.action->Has(kWithForm)) {
      pair.action->Add({kWithForm, pair.with_form_text, pair.picture}, 2);
    }
    if (axis.is_size) ActionChosen(pair);
  } else if (selected->key == kWithForm) {
    show_amount(axis, false);
    set_row(axis, true);
    pair.action->Select(kFixed);
    pair.action->enabled = false;
    if (axis.is_size) ActionChosen(pair);
  } else if (selected->key == kPercentage) {
    show_amount(axis, true);
    set_row(axis, true);
    pair.action->enabled = true;
    if (pair.action->Has(kWithForm)) pair.action->Remove(kWithForm);
  }
}

void FrmDefineResize::UseCurrentChanged(Axis& axis) {
  setting_from_current_ = kTrue;
  if (axis.check->value()) {
    const auto current = CurrentValue(axis);
    axis.box->SetText(current ? ShortestFloatText(*current) : std::to_string(StoredMinimum(axis)));
  }
  setting_from_current_ = kFalse;
}

void FrmDefineResize::MinimumChanged(Axis& axis) {
  if (setting_from_current_ == kFalse) axis.check->SetValue(false);
}

void FrmDefineResize::Refuse(const std::string& text, const std::string& focus) {
  messages_.Show({text, "Resize and Position Settings", widgets::MessageButtons::OK,
                  widgets::MessageIcon::Exclamation});
  window.focus = focus;
}

void FrmDefineResize::Commit() {
  // Everything is read and checked before the first write, so a refused OK leaves the rule whole.
  std::array<Twips, 4> minimums{};
  for (AxisId id : {kWidth, kHeight, kTop, kLeft}) {
    Axis& axis = axes_[id];
    const auto value = MinimumFromText(axis.box->text());
    if (!value) {
      Refuse("The minimum " + axis.title + " must be a whole number of twips from -2147483648 " +
                 "to 2147483647.",
             axis.box->name);
      return;
    }
    minimums[id] = *value;
  }
  std::array<std::int32_t, 4> actions{};
  std::array<Amount, 4> amounts{};
  for (AxisId id : {kHeight, kWidth, kTop, kLeft}) {
    Axis& axis = axes_[id];
    const widgets::ComboItem* selected = axis.action->Selected();
    if (selected == nullptr) {
      Refuse("Choose an action for " + axis.title + ".", axis.action->name);
      return;
    }
    actions[id] = static_cast<std::int32_t>(std::strtol(selected->key.c_str() + 1, nullptr, 10));
    const widgets::ComboItem* amount = axis.amount->Selected();
    amounts[id] = 1.0f;
    if (selected->key == kPercentage && amount != nullptr) {
      const std::string number = amount->text.substr(0, amount->text.size() - 1);
      amounts[id] = static_cast<Amount>(std::strtod(number.c_str(), nullptr) / 100.0);
    }
  }
  ResizeObject& rule = *control_;
  rule.SetHeightResizeAction(static_cast<HeightResizeActions>(actions[kHeight]));
  rule.SetWidthResizeAction(static_cast<WidthResizeActions>(actions[kWidth]));
  rule.SetTopPositionAction(static_cast<TopPositionActions>(actions[kTop]));
  rule.SetLeftPositionAction(static_cast<LeftPositionActions>(actions[kLeft]));
  rule.SetTopPercentageAmount(amounts[kTop]);
  rule.SetLeftPercentageAmount(amounts[kLeft]);
  rule.SetHeightPercentageAmount(amounts[kHeight]);
  rule.SetWidthPercentageAmount(amounts[kWidth]);
  rule.SetMinimumWidthTwips(minimums[kWidth]);
  rule.SetMinimumHeightTwips(minimums[kHeight]);
  rule.SetMinTopTwips(minimums[kTop]);
  rule.SetMinLeftTwips(minimums[kLeft]);
  rule.SetUseCurrentHeight(ToBoolean(chkUseCurrentHeight.value()));
  rule.SetUseCurrentLeft(ToBoolean(chkUseCurrentLeft.value()));
  rule.SetUseCurrentTop(ToBoolean(chkUseCurrentTop.value()));
  rule.SetUseCurrentWidth(ToBoolean(chkUseCurrentWidth.value()));
  Close();
}

void FrmDefineResize::Reset() {
  for (AxisId id : {kTop, kHeight, kLeft, kWidth}) axes_[id].action->Select(kFixed);
  for (AxisId id : {kTop, kHeight, kLeft, kWidth}) ActionChosen(axes_[id]);
}

void FrmDefineResize::Close() {
  window.open = false;
}

std::optional<float> FrmDefineResize::CurrentValue(const Axis& axis) const {
  const auto& target = control_->TargetControl();
  if (!target) return std::nullopt;
  std::optional<float> value;
  // A control that lacks the property shows the stored minimum instead.
  SkipStepOnFailure([&] { value = target->ReadLength(axis.property); });
  return value;
}

Twips FrmDefineResize::StoredMinimum(const Axis& axis) const {
  switch (axis.property) {
    case MemberProperty::Height:
      return control_->MinimumHeightTwips();
    case MemberProperty::Width:
      return control_->MinimumWidthTwips();
    case MemberProperty::Top:
      return control_->MinTopTwips();
    default:
      return control_->MinLeftTwips();
  }
}

void FrmDefineResize::StoreMinimum(Axis& axis, Twips value) {
  switch (axis.property) {
    case MemberProperty::Height:
      return control_->SetMinimumHeightTwips(value);
    case MemberProperty::Width:
      return control_->SetMinimumWidthTwips(value);
    case MemberProperty::Top:
      return control_->SetMinTopTwips(value);
    default:
      return control_->SetMinLeftTwips(value);
  }
}

Boolean FrmDefineResize::StoredUseCurrent(const Axis& axis) const {
  switch (axis.property) {
    case MemberProperty::Height:
      return control_->UseCurrentHeight();
    case MemberProperty::Width:
      return control_->UseCurrentWidth();
    case MemberProperty::Top:
      return control_->UseCurrentTop();
    default:
      return control_->UseCurrentLeft();
  }
}

std::int32_t FrmDefineResize::StoredAction(const Axis& axis) const {
  switch (axis.property) {
    case MemberProperty::Height:
      return control_->HeightResizeAction();
    case MemberProperty::Width:
      return control_->WidthResizeAction();
    case MemberProperty::Top:
      return control_->TopPositionAction();
    default:
      return control_->LeftPositionAction();
  }
}

Amount FrmDefineResize::StoredAmount(const Axis& axis) const {
  switch (axis.property) {
    case MemberProperty::Height:
      return control_->HeightPercentageAmount();
    case MemberProperty::Width:
      return control_->WidthPercentageAmount();
    case MemberProperty::Top:
      return control_->TopPercentageAmount();
    default:
      return control_->LeftPercentageAmount();
  }
}

widgets::ImageCombo* FrmDefineResize::FindList(const std::string& name) {
  for (auto* list : lists_) {
    if (list->name == name) return list;
  }
  return nullptr;
}

widgets::TextBox* FrmDefineResize::FindBox(const std::string& name) {
  for (auto* box : boxes_) {
    if (box->name == name) return box;
  }
  return nullptr;
}

widgets::CheckBox* FrmDefineResize::FindCheck(const std::string& name) {
  for (auto* check : checks_) {
    if (check->name == name) return check;
  }
  return nullptr;
}

widgets::Label* FrmDefineResize::FindLabel(const std::string& name) {
  for (auto* label : labels_) {
    if (label->name == name) return label;
  }
  return nullptr;
}

widgets::WidgetBase* FrmDefineResize::FindWidget(const std::string& name) {
  for (auto* widget : all_) {
    if (widget->name == name) return widget;
  }
  return nullptr;
}

}  // namespace fitwell::design
