#include <fitwell/design/FrmDefineResize.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/design/MinimumText.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <variant>

namespace fitwell::design {

namespace {

using widgets::ComboItem;
using widgets::Rect;

// The text after the colon is the rule's action value, 0, 1 or 2. Load builds these keys from the
// stored number and Commit parses them back from the second character on, so keys and numbers must
// stay in step.
constexpr const char* kFixed = ":0";
constexpr const char* kWithForm = ":1";
constexpr const char* kPercentage = ":2";

// The five amounts every amount list offers, by key and text.
constexpr std::array<const char*, 5> kAmounts = {"75", "66.66", "50", "33.33", "25"};

// An item's key: a colon and the number.
std::string ItemKey(std::string number) {
  return number.insert(0, 1, ':');
}

// The order the load picks the rule's actions in. Each pick runs the list's handler, which also
// sets the partner list and can take the ":1" item from a list picked later, so what the dialog
// shows depends on it.
constexpr std::array<Edge, 4> kPickOrder = {Edge::Width, Edge::Height, Edge::Top, Edge::Left};
// The orders OK checks its fields in, so that the field it names is the first wrong one: the
// minimum boxes top to bottom as they stand, then the action lists in the order of their writes.
constexpr std::array<Edge, 4> kMinimumCheckOrder = {Edge::Width, Edge::Height, Edge::Top,
                                                    Edge::Left};
constexpr std::array<Edge, 4> kActionCheckOrder = {Edge::Height, Edge::Width, Edge::Top,
                                                   Edge::Left};

using AnyWidget =
    std::variant<widgets::Frame*, widgets::Button*, widgets::Picture*, widgets::Label*,
                 widgets::ImageCombo*, widgets::TextBox*, widgets::CheckBox*>;

// One widget's name, place in twips and caption, if it has one.
struct Placement {
  AnyWidget widget;
  const char* name;
  Rect rect;
  const char* caption = nullptr;
};

template <typename W>
W* FindNamed(const std::vector<W*>& widgets, const std::string& name) {
  const auto found =
      std::find_if(widgets.begin(), widgets.end(), [&](const W* w) { return w->name == name; });
  return found != widgets.end() ? *found : nullptr;
}

}  // namespace

FrmDefineResize::FrmDefineResize(widgets::ModalHost& modal, widgets::MsgBox& messages)
    : modal_(modal), messages_(messages) {
  Layout();
  Wire();
}

void FrmDefineResize::Layout() {
  window.name = "frmDefineResize";
  window.caption = "Define Resize Action for [ControlName]";
  window.client_width = 9045;
  window.client_height = 5985;

  // Each action list stands on the side of the picture it governs, its amount beside it; the
  // minimum rows run Width, Height, Top, Left from the top, the longer position questions
  // pushing their boxes right.
  const Placement placements[] = {
      {&fraMain, "fraMain", {120, 60, 8805, 3135}, "Position and Resizing Settings"},
      {&cmdReset, "cmdReset", {120, 240, 855, 315}, "Reset"},
      {&Image1, "Image1", {2985, 960, 3075, 1500}},
      {&lblControlName, "lblControlName", {3285, 1560, 2475, 285}, "Control Name"},
      {&cmbTopPosition, "cmbTopPosition", {3180, 420, 2685, 330}},
      {&lblTopPercentageAmount,
       "lblTopPercentageAmount",
       {6000, 225, 1455, 195},
       "Percentage Amount:"},
      {&cmbTopPercentageAmount, "cmbTopPercentageAmount", {6000, 420, 1215, 330}},
      {&cmbLeftPosition, "cmbLeftPosition", {120, 1335, 2685, 330}},
      {&lblLeftPercentageAmount,
       "lblLeftPercentageAmount",
       {120, 1740, 1455, 195},
       "Percentage Amount:"},
      {&cmbLeftPercentageAmount, "cmbLeftPercentageAmount", {120, 1935, 1215, 330}},
      {&cmbHeightAction, "cmbHeightAction", {6180, 1335, 2505, 330}},
      {&lblHeightPercentageAmount,
       "lblHeightPercentageAmount",
       {6180, 1740, 1455, 195},
       "Percentage Amount:"},
      {&cmbHeightPercentageAmount, "cmbHeightPercentageAmount", {6180, 1935, 1215, 330}},
      {&cmbWidthAction, "cmbWidthAction", {3180, 2610, 2685, 330}},
      {&lblWidthPercentageAmount,
       "lblWidthPercentageAmount",
       {6000, 2415, 1455, 195},
       "Percentage Amount:"},
      {&cmbWidthPercentageAmount, "cmbWidthPercentageAmount", {6000, 2610, 1215, 330}},

      {&fraTolerances, "fraTolerances", {120, 3255, 8805, 2115}, "Minimum Sizes and Positions"},
      {&lblMinWidth,
       "lblMinWidth",
       {120, 345, 3495, 195},
       "The minimum Width that this control can be is:"},
      {&txtMinWidth, "txtMinWidth", {3720, 300, 735, 285}},
      {&lblMinWidthTwips, "lblMinWidthTwips", {4515, 345, 480, 195}, "twips."},
      {&chkUseCurrentWidth, "chkUseCurrentWidth", {5055, 300, 1815, 285}, "Use Current Width"},
      {&lblMinHeight,
       "lblMinHeight",
       {120, 750, 3495, 195},
       "The minimum Height that this control can be is"},
      {&txtMinHeight, "txtMinHeight", {3720, 705, 735, 285}},
      {&lblMinHeightTwips, "lblMinHeightTwips", {4515, 750, 480, 195}, "twips."},
      {&chkUseCurrentHeight, "chkUseCurrentHeight", {5055, 705, 1815, 285}, "Use Current Height"},
      {&lblMinTop,
       "lblMinTop",
       {120, 1155, 4890, 195},
       "The minimum Top point on the form this control can be placed on is:"},
      {&txtMinTop, "txtMinTop", {5115, 1110, 735, 285}},
      {&lblMinTopTwips, "lblMinTopTwips", {5910, 1155, 480, 195}, "twips."},
      {&chkUseCurrentTop, "chkUseCurrentTop", {6450, 1110, 1815, 285}, "Use Current Top"},
      {&lblMinLeft,
       "lblMinLeft",
       {120, 1560, 4890, 195},
       "The minimum Left point on the form this control can be placed on is:"},
      {&txtMinLeft, "txtMinLeft", {5115, 1515, 735, 285}},
      {&lblMinLeftTwips, "lblMinLeftTwips", {5910, 1560, 480, 195}, "twips."},
      {&chkUseCurrentLeft, "chkUseCurrentLeft", {6450, 1515, 1815, 285}, "Use Current Left"},

      {&cmdOK, "cmdOK", {6540, 5475, 1125, 375}, "OK"},
      {&cmdCancel, "cmdCancel", {7800, 5475, 1125, 375}, "Cancel"},
  };
  for (const Placement& placement : placements) {
    std::visit(
        [&](auto* widget) {
          using W = std::remove_pointer_t<decltype(widget)>;
          widget->name = placement.name;
          widget->rect = placement.rect;
          if constexpr (requires { widget->caption; }) {
            if (placement.caption != nullptr) widget->caption = placement.caption;
          }
          if constexpr (std::is_same_v<W, widgets::ImageCombo>) lists_.push_back(widget);
          if constexpr (std::is_same_v<W, widgets::Label>) labels_.push_back(widget);
          if constexpr (std::is_same_v<W, widgets::TextBox>) {
            widget->max_length = 5;
            widget->SetText("1000");
            boxes_.push_back(widget);
          }
          if constexpr (std::is_same_v<W, widgets::CheckBox>) checks_.push_back(widget);
          // These pointers lead to members of this same object, so they hold only while it stays
          // in place; its copying is deleted.
          all_.push_back(widget);
        },
        placement.widget);
  }
  Image1.artwork = "ControlWithArrows";
  lblControlName.centred = true;
  lblControlName.font = widgets::Font{"Tahoma", 9.75f, true};
  lblControlName.colour = "blue";
  cmdOK.is_default = true;
  cmdCancel.is_cancel = true;

  imgList.name = "imgList";
  imgList.Add("Fixed", "padlock");
  imgList.Add("HeightWithForm", "window with a vertical double arrow");
  imgList.Add("WidthWithForm", "window with a horizontal double arrow");

  // Load walks this order to place the first focus and looks each name up, so the entries must
  // match the names in the table above; a name not found is passed over.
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
}

void FrmDefineResize::Wire() {
  // The braces fill Axis by position, so their order must follow the struct. Taking a partner's
  // address before the partner is filled works because axes_ is a fixed array and the later
  // assignment fills the same slot.
  AxisOf(Edge::Left) = {Edge::Left,
                        "Left",
                        &cmbLeftPosition,
                        &AxisOf(Edge::Width),
                        &lblLeftPercentageAmount,
                        &cmbLeftPercentageAmount,
                        &lblMinLeft,
                        &txtMinLeft,
                        &lblMinLeftTwips,
                        &chkUseCurrentLeft,
                        "Position With Form",
                        "Position % of Form",
                        "WidthWithForm"};
  AxisOf(Edge::Top) = {Edge::Top,
                       "Top",
                       &cmbTopPosition,
                       &AxisOf(Edge::Height),
                       &lblTopPercentageAmount,
                       &cmbTopPercentageAmount,
                       &lblMinTop,
                       &txtMinTop,
                       &lblMinTopTwips,
                       &chkUseCurrentTop,
                       "Position With Form",
                       "Position % of Form",
                       "HeightWithForm"};
  AxisOf(Edge::Width) = {Edge::Width,
                         "Width",
                         &cmbWidthAction,
                         &AxisOf(Edge::Left),
                         &lblWidthPercentageAmount,
                         &cmbWidthPercentageAmount,
                         &lblMinWidth,
                         &txtMinWidth,
                         &lblMinWidthTwips,
                         &chkUseCurrentWidth,
                         "Resize With Form",
                         "Resize % of Form",
                         "WidthWithForm"};
  AxisOf(Edge::Height) = {Edge::Height,
                          "Height",
                          &cmbHeightAction,
                          &AxisOf(Edge::Top),
                          &lblHeightPercentageAmount,
                          &cmbHeightPercentageAmount,
                          &lblMinHeight,
                          &txtMinHeight,
                          &lblMinHeightTwips,
                          &chkUseCurrentHeight,
                          "Resize With Form",
                          "Resize % of Form",
                          "HeightWithForm"};
  for (Axis& axis : axes_) {
    axis.action->on_click = [this, &axis] { ActionChosen(axis); };
    axis.check->on_change = [this, &axis] { UseCurrentChanged(axis); };
    axis.box->on_change = [this, &axis] { MinimumChanged(axis); };
  }
  // The size boxes take only digits as typed; the position boxes take any text.
  for (Axis& axis : axes_) {
    if (!IsSize(axis.edge)) continue;
    widgets::TextBox* box = axis.box;
    // Both filters take the code by reference and overwrite what they do not admit with 0. Key
    // down lets digits and the listed editing codes through, key press only digit characters and
    // 8. Commit still parses the whole text, whatever way it got into the box.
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

// Load reads through control_ at once, so SetControl must have supplied a rule. Loading comes
// before the window opens, so the modal run starts with filled widgets and a chosen focus.
void FrmDefineResize::Show(const widgets::Window* owner) {
  Load();
  window.open = true;
  modal_.RunModal(window, owner);
}

// Appends without clearing, so it counts on empty lists. All three actions go in at first;
// ActionChosen takes the ":1" item out and puts it back later.
void FrmDefineResize::PopulateCombos() {
  for (Axis& axis : axes_) {
    axis.action->Add({kFixed, "Fixed", "Fixed"});
    axis.action->Add({kWithForm, axis.with_form_text, axis.picture});
    axis.action->Add({kPercentage, axis.percentage_text, axis.picture});
    for (const char* amount : kAmounts) {
      axis.amount->Add({ItemKey(amount), std::string(amount) + "%", ""});
    }
    // Gives each amount list a selection before Load looks for the stored amount, so that an
    // amount outside the five still leaves something chosen.
    axis.amount->SelectPosition(1);
  }
}

void FrmDefineResize::Load() {
  const std::string shown = DisplayName(control_->ObjectName());
  window.caption = "Resize and Position Settings For " + shown;
  lblControlName.caption = shown;
  PopulateCombos();
  for (const Edge edge : kPickOrder) {
    Axis& axis = AxisOf(edge);
    const std::string key = ItemKey(std::to_string(control_->Axis(kInternal, edge).action));
    axis.action->Select(axis.action->Has(key) ? key : kFixed);
    ActionChosen(axis);
  }
  for (Axis& axis : axes_) {
    const RuleAxis& stored = control_->Axis(kInternal, axis.edge);
    const std::string key = ItemKey(FloatText(static_cast<float>(stored.amount * 100.0f)));
    if (axis.amount->Has(key)) axis.amount->Select(key);
  }
  for (Axis& axis : axes_) {
    RuleAxis& stored = control_->Axis(kInternal, axis.edge);
    const bool use_current = control_->UseCurrent(kInternal, axis.edge) == kTrue;
    const auto current = use_current ? CurrentValue(axis) : std::nullopt;
    // The box's own change handler would clear the tick; the text written here keeps it.
    setting_from_current_ = kTrue;
    if (current) {
      axis.box->SetText(ShortestFloatText(*current));
      stored.minimum = RoundToInt32(*current);
    } else {
      axis.box->SetText(std::to_string(stored.minimum));
    }
    setting_from_current_ = kFalse;
    axis.check->SetValue(use_current);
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

// Applies the selected action to the axis' own widgets and to its partner. Choosing ":1" sets the
// partner to Fixed and locks its list, choosing ":2" takes ":1" away from the partner, and ":0"
// lifts both limits. Code that selects an item itself calls this afterwards.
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
    // Only a size list runs its partner's handler. The partner is a position list, which does not
    // call back, so the recursion ends after one step.
    if (IsSize(axis.edge)) ActionChosen(pair);
  } else if (selected->key == kWithForm) {
    show_amount(axis, false);
    set_row(axis, true);
    // For Width this sets Left to Fixed and locks its list; the partner's handler below then
    // disables the Left minimum row, hides the Left amount and keeps the Width list enabled.
    pair.action->Select(kFixed);
    pair.action->enabled = false;
    if (IsSize(axis.edge)) ActionChosen(pair);
  } else if (selected->key == kPercentage) {
    show_amount(axis, true);
    set_row(axis, true);
    pair.action->enabled = true;
    if (pair.action->Has(kWithForm)) pair.action->Remove(kWithForm);
  }
}

// Ticking fetches the live value, or the rule's minimum when there is none, into the box;
// unticking leaves the text alone. The rule is not touched until Commit. The flag is up meanwhile
// so that MinimumChanged does not clear the tick just set.
void FrmDefineResize::UseCurrentChanged(Axis& axis) {
  setting_from_current_ = kTrue;
  if (axis.check->value()) {
    const auto current = CurrentValue(axis);
    axis.box->SetText(current ? ShortestFloatText(*current)
                              : std::to_string(control_->Axis(kInternal, axis.edge).minimum));
  }
  setting_from_current_ = kFalse;
}

// An edit by hand means the text no longer follows the live value, so the tick goes. If clearing
// it runs UseCurrentChanged, that writes no text, and the two handlers do not chase each other.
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
  std::array<RuleAxis, 4> chosen{};
  for (const Edge edge : kMinimumCheckOrder) {
    const Axis& axis = AxisOf(edge);
    const auto value = MinimumFromText(axis.box->text());
    if (!value) {
      Refuse("The minimum " + axis.title + " must be a whole number of twips from -2147483648 " +
                 "to 2147483647.",
             axis.box->name);
      return;
    }
    chosen[IndexOf(edge)].minimum = *value;
  }
  for (const Edge edge : kActionCheckOrder) {
    const Axis& axis = AxisOf(edge);
    const widgets::ComboItem* selected = axis.action->Selected();
    if (selected == nullptr) {
      Refuse("Choose an action for " + axis.title + ".", axis.action->name);
      return;
    }
    RuleAxis& choice = chosen[IndexOf(edge)];
    choice.action = static_cast<std::int32_t>(std::strtol(selected->key.c_str() + 1, nullptr, 10));
    const widgets::ComboItem* amount = axis.amount->Selected();
    choice.amount = 1.0f;
    if (selected->key == kPercentage && amount != nullptr) {
      const std::string number = amount->text.substr(0, amount->text.size() - 1);
      choice.amount = static_cast<Amount>(std::strtod(number.c_str(), nullptr) / 100.0);
    }
  }
  // The hold value is the engine's: OK leaves it.
  for (const Axis& axis : axes_) {
    const RuleAxis& choice = chosen[IndexOf(axis.edge)];
    RuleAxis& stored = control_->Axis(kInternal, axis.edge);
    stored.action = choice.action;
    stored.amount = choice.amount;
    stored.minimum = choice.minimum;
    control_->UseCurrent(kInternal, axis.edge) = ToBoolean(axis.check->value());
  }
  Close();
}

// Every list is set to Fixed before the first handler runs, because a size handler runs its
// partner's too and would otherwise act on the partner's old choice. Minimums, ticks and chosen
// amounts stay, and the rule changes only with OK.
void FrmDefineResize::Reset() {
  for (Axis& axis : axes_) axis.action->Select(kFixed);
  for (Axis& axis : axes_) ActionChosen(axis);
}

void FrmDefineResize::Close() {
  window.open = false;
}

std::optional<float> FrmDefineResize::CurrentValue(const Axis& axis) const {
  const auto& target = control_->TargetControl(kInternal);
  if (!target) return std::nullopt;
  // Declared outside the guarded step, so a failed read leaves it empty.
  std::optional<float> value;
  // A control that lacks the property shows the stored minimum instead.
  SkipStepOnFailure([&] { value = target->ReadLength(PropertyOf(axis.edge)); });
  return value;
}

widgets::ImageCombo* FrmDefineResize::FindList(const std::string& name) {
  return FindNamed(lists_, name);
}

widgets::TextBox* FrmDefineResize::FindBox(const std::string& name) {
  return FindNamed(boxes_, name);
}

widgets::CheckBox* FrmDefineResize::FindCheck(const std::string& name) {
  return FindNamed(checks_, name);
}

widgets::Label* FrmDefineResize::FindLabel(const std::string& name) {
  return FindNamed(labels_, name);
}

widgets::WidgetBase* FrmDefineResize::FindWidget(const std::string& name) {
  return FindNamed(all_, name);
}

}  // namespace fitwell::design
