#include <fitwell/engine/DezazeDeposition.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/Form.h>
#include <fitwell/host/PixelPlace.h>
#include <fitwell/host/TextCase.h>
#include <fitwell/model/ModelInternals.h>

#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>

namespace fitwell {

const std::shared_ptr<ObjectSizePosTrackings>& DezazeDeposition::ControlSizePositions() {
  if (!records_) records_ = std::make_shared<ObjectSizePosTrackings>();
  return records_;
}

void DezazeDeposition::CaptureControlSizePositions(
    const std::shared_ptr<ResizeObjects>& controls,
    std::span<const std::shared_ptr<Member>> parent_controls, Boolean remove_old) {
  records_ = std::make_shared<ObjectSizePosTrackings>();
  cache_valid_ = false;
  records_->ReserveOneBlock(kInternal, 1 + (controls ? controls->Count() : 0));

  std::optional<std::string> form_key;
  if (Form* form = FirstForm(parent_controls)) form_key = AddFormRecord(*form);

  if (!controls) return;
  const ResizeObjects& rules = *controls;
  for (std::size_t i = 0; i < static_cast<std::size_t>(rules.Count()); ++i) {
    const ResizeObject& rule = rules.At(kInternal, i);
    Member* control = rule.TargetControl(kInternal).get();
    if (control != nullptr) AddControlRecord(rule, *control, form_key);
  }
  // Rules without a control get no record, so dropping them after the walk is the same as
  // dropping each as the walk meets it.
  if (remove_old != kFalse) controls->RemoveUnlinked(kInternal);
}

void DezazeDeposition::UpdateControlSizePositions(
    const std::shared_ptr<ResizeObjects>& controls,
    std::span<const std::shared_ptr<Member>> parent_controls,
    std::vector<storage::KeyChange> renamed, std::span<const std::string> relinked) {
  ControlSizePositions();
  std::optional<std::string> form_key;
  if (Form* form = FirstForm(parent_controls)) {
    SkipStepOnFailure([&] { form_key = form->ReadName(); });
  }
  const auto is_form = [&](std::string_view key) {
    return form_key && EqualIgnoringCase(*form_key, key);
  };
  // A rule under the form's key has no record, as after a capture.
  std::erase_if(renamed, [&](const storage::KeyChange& change) { return is_form(change.new_key); });
  records_->Rename(kInternal, std::move(renamed));
  const auto linked = [&](std::string_view key) {
    const ResizeObject* rule = controls ? controls->Find(kInternal, key) : nullptr;
    return rule != nullptr && rule->TargetControl(kInternal) != nullptr;
  };
  const std::unordered_set<std::string_view, CaseInsensitiveHash, CaseInsensitiveEqual> stale(
      relinked.begin(), relinked.end());
  records_->RemoveIf(kInternal, [&](std::string_view key) {
    return !is_form(key) && (!linked(key) || stale.contains(key));
  });

  if (form_key && records_->Find(kInternal, *form_key) == nullptr) {
    AddFormRecord(*FirstForm(parent_controls));
  }
  if (!controls) return;
  controls->ForEach(kInternal, [&](const ResizeObject& rule, std::size_t) {
    Member* control = rule.TargetControl(kInternal).get();
    if (control != nullptr && records_->Find(kInternal, rule.ObjectName()) == nullptr) {
      AddControlRecord(rule, *control, form_key);
    }
  });
}

Form* DezazeDeposition::FirstForm(std::span<const std::shared_ptr<Member>> parent_controls) {
  for (const auto& member : parent_controls) {
    if (Form* form = member->AsForm()) return form;
  }
  return nullptr;
}

std::optional<std::string> DezazeDeposition::AddFormRecord(Form& form) {
  std::optional<std::string> key;
  SkipStepOnFailure([&] {
    std::string name = form.ReadName();
    const Twips width = RoundToInt32(form.ReadLength(MemberProperty::Width));
    const Twips height = RoundToInt32(form.ReadLength(MemberProperty::Height));
    records_->AddUnique(kInternal, name, width, height, 0, 0, 0, 0, width, height);
    key = std::move(name);
  });
  return key;
}

void DezazeDeposition::AddControlRecord(const ResizeObject& rule, Member& control,
                                        const std::optional<std::string>& form_key) {
  SkipStepOnFailure([&] {
    const Twips width = RoundToInt32(control.ReadLength(MemberProperty::Width));
    const Twips height = RoundToInt32(control.ReadLength(MemberProperty::Height));
    const Twips top = RoundToInt32(control.ReadLength(MemberProperty::Top));
    const Twips left = RoundToInt32(control.ReadLength(MemberProperty::Left));
    // The form's key is the only one a rule's key can equal, since the rules' keys differ from
    // one another; the record under it is the form's.
    if (form_key && EqualIgnoringCase(*form_key, rule.ObjectName())) return;
    records_->AddUnique(kInternal, rule.ObjectName(), width, height, top, left, 0, 0, 0, 0);
  });
}

// Inline: a pass asks it once a rule, and only this file calls it.
inline ObjectSizePosTracking* DezazeDeposition::RecordOf(std::size_t rule_index) const {
  return records_line_up_ ? &records_->At(kInternal, rule_index + record_offset_)
                          : record_of_rule_[rule_index];
}

ObjectSizePosTracking* DezazeDeposition::FormRecord(std::string_view form_name) const {
  return records_->FindNear(kInternal, form_name, 0);
}

void DezazeDeposition::MapRecords(const std::shared_ptr<ResizeObjects>& controls) {
  const bool same_rules =
      !cached_rules_.owner_before(controls) && !controls.owner_before(cached_rules_);
  if (cache_valid_ && same_rules && cached_rules_version_ == controls->Version(kInternal) &&
      cached_records_version_ == records_->Version(kInternal)) {
    return;
  }
  const ResizeObjects& rules = *controls;
  const auto count = static_cast<std::size_t>(rules.Count());
  const auto records = static_cast<std::size_t>(records_->Count());
  // Each rule's record is the one under its key; the check asks each rule's record where a
  // capture puts it, so that no index of the records is needed when they are there.
  records_line_up_ = records >= count;
  record_offset_ = records_line_up_ ? records - count : 0;
  for (std::size_t i = 0; i < count && records_line_up_; ++i) {
    const std::size_t expected = i + record_offset_;
    records_line_up_ = records_->FindNear(kInternal, rules.At(kInternal, i).ObjectName(),
                                          expected) == &records_->At(kInternal, expected);
  }
  std::vector<ObjectSizePosTracking*>().swap(record_of_rule_);
  if (!records_line_up_) {
    record_of_rule_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      record_of_rule_.push_back(records_->Find(kInternal, rules.At(kInternal, i).ObjectName()));
    }
  }
  cached_rules_ = controls;
  cached_rules_version_ = controls->Version(kInternal);
  cached_records_version_ = records_->Version(kInternal);
  cache_valid_ = true;
}

void DezazeDeposition::Resize(const std::shared_ptr<ResizeObjects>& controls,
                              std::string_view form_name) {
  ControlSizePositions();
  ObjectSizePosTracking* form = FormRecord(form_name);

  // Without the form's record every axis keeps its hold value.
  if (controls && form != nullptr) {
    MapRecords(controls);
    const FormSizes sizes{form->CurrentWidth(), form->CurrentHeight(), form->WidthChange(),
                          form->HeightChange()};
    controls->ForEach(kInternal, [&](ResizeObject& rule, std::size_t i) {
      if (rule.Active() != kFalse) MoveRule(rule, sizes, RecordOf(i));
    });
  }

  if (form != nullptr) {
    form->SetLastKnownWidth(form->CurrentWidth());
    form->SetLastKnownHeight(form->CurrentHeight());
  }

  if (controls) {
    MapRecords(controls);
    const auto settle = [](ObjectSizePosTracking& own) {
      own.SetLastKnownWidth(own.CurrentWidth());
      own.SetLastKnownTop(own.CurrentTop());
      own.SetLastKnownLeft(own.CurrentLeft());
      own.SetLastKnownHeight(own.CurrentHeight());
    };
    const auto count = static_cast<std::size_t>(controls->Count());
    if (records_line_up_) {
      records_->ForEach(kInternal, record_offset_, record_offset_ + count,
                        [&](ObjectSizePosTracking& own, std::size_t) { settle(own); });
    } else {
      for (ObjectSizePosTracking* own : record_of_rule_) {
        if (own != nullptr) settle(*own);
      }
    }
  }
}

class DezazeDeposition::HostLengths {
 public:
  explicit HostLengths(Member& control) : control_(control) {}
  float Read(MemberProperty property) const { return control_.ReadLength(property); }
  Twips ReadWhole(MemberProperty property) const {
    return RoundToInt32(control_.ReadLength(property));
  }
  void Write(MemberProperty property, Twips value) { control_.WriteLength(property, value); }

 private:
  Member& control_;
};

void DezazeDeposition::MoveRule(ResizeObject& rule, FormSizes form, ObjectSizePosTracking* own) {
  // Without its control every axis keeps its hold value, and a rule fixed in every axis reaches
  // nothing of its control.
  Member* control = rule.TargetControl(kInternal).get();
  if (control == nullptr) return;
  const auto fixed = [&](Edge edge) { return rule.Axis(kInternal, edge).action == kActionFixed; };
  if (fixed(Edge::Width) && fixed(Edge::Height) && fixed(Edge::Top) && fixed(Edge::Left)) return;
  if (PixelPlace* place = control->HeldPlace()) {
    MoveAxes(rule, form, own, *place);
    // The control takes its place here, once its record holds what the place says, so that
    // whatever the host runs as it moves finds the rule done.
    control->ReleaseHeldPlace();
  } else {
    HostLengths lengths(*control);
    MoveAxes(rule, form, own, lengths);
  }
}

template <class Lengths>
void DezazeDeposition::MoveAxes(ResizeObject& rule, const FormSizes& form,
                                ObjectSizePosTracking* own, Lengths& lengths) {
  ReadBack read_back;
  // Without a record of its own the recording does nothing, so the values need not be read.
  const bool recorded = own != nullptr;
  MoveAxis<kPassOrder[0]>(rule.Axis(kInternal, kPassOrder[0]), form, recorded, lengths, read_back);
  MoveAxis<kPassOrder[1]>(rule.Axis(kInternal, kPassOrder[1]), form, recorded, lengths, read_back);
  MoveAxis<kPassOrder[2]>(rule.Axis(kInternal, kPassOrder[2]), form, recorded, lengths, read_back);
  MoveAxis<kPassOrder[3]>(rule.Axis(kInternal, kPassOrder[3]), form, recorded, lengths, read_back);
  // Each recording of a kind replaces the one before, and only the record's last-known values,
  // which no pass changes before its end, enter the change: the last of each kind is the record.
  if (read_back.size) RecordSize(*own, read_back.width, read_back.height);
  if (read_back.position) RecordPosition(*own, read_back.top, read_back.left);
}

template <Edge edge, class Lengths>
void DezazeDeposition::MoveAxis(RuleAxis& axis, const FormSizes& form, bool recorded,
                                Lengths& lengths, ReadBack& read_back) {
  if (axis.action == kActionFixed) return;
  constexpr bool follows_width = FollowsWidth(edge);
  constexpr MemberProperty property = PropertyOf(edge);
  const Twips hold = axis.hold_until;
  const Twips form_size = follows_width ? form.width : form.height;
  // A fraction above 0 is held until the form has grown by what it needs and released where it
  // would be had it followed the fraction all along; a whole change (and a fraction of 0 or below)
  // is held on the shortfall itself.
  const bool fraction = axis.action == kActionPercentage && axis.amount > 0;
  const double scale = axis.action == kActionPercentage ? static_cast<double>(axis.amount) : 1.0;

  struct Held {
    Twips until = 0;
    float rest = 0;
  };
  const auto move = [&]() -> Held {
    // The change to apply: the form's last change while free; once the form has reached the
    // hold value, the excess beyond it, and what a held fraction was ahead by.
    Twips change = 0;
    double ahead = 0;
    if (hold == 0) {
      change = follows_width ? form.width_change : form.height_change;
    } else {
      if (form_size < hold) return {hold, axis.hold_rest};
      if (!SkipStepOnFailure([&] { change = CheckedSubtract(form_size, hold); })) {
        return {hold, axis.hold_rest};
      }
      ahead = axis.hold_rest;
    }

    double exact = 0;
    Twips wanted = 0;
    const bool computed = SkipStepOnFailure([&] {
      exact = lengths.Read(property) + static_cast<double>(change) * scale + ahead;
      wanted = RoundToInt32(exact);
    });
    if (!computed) return {hold, axis.hold_rest};

    const Twips minimum = axis.minimum;
    const bool short_of_minimum = fraction ? exact < minimum : wanted < minimum;
    if (!short_of_minimum) {
      SkipStepOnFailure([&] { lengths.Write(property, wanted); });
      Record<edge>(lengths, recorded, read_back);
      return {};
    }
    SkipStepOnFailure([&] { lengths.Write(property, minimum); });
    Record<edge>(lengths, recorded, read_back);
    Held held;
    SkipStepOnFailure([&] {
      if (!fraction) {
        // The form size at which the control, following the form one to one, is back at its
        // minimum.
        held.until = CheckedAdd(form_size, CheckedSubtract(minimum, wanted));
        return;
      }
      // The growth the fraction needs, in whole twips of the form, and what it is ahead by
      // there: at least 0, so that the release reaches the minimum.
      const double shortfall = static_cast<double>(minimum) - exact;
      double growth = std::ceil(shortfall / scale);
      double rest = growth * scale - shortfall;
      if (rest < 0) {
        growth += 1;
        rest += scale;
      }
      held.until = CheckedAdd(form_size, RoundToInt32(growth));
      held.rest = static_cast<float>(rest);
    });
    return held;
  };
  const Held held = move();
  axis.hold_until = held.until;
  axis.hold_rest = held.until == 0 ? 0.0f : held.rest;
}

template <Edge edge, class Lengths>
void DezazeDeposition::Record(Lengths& lengths, bool recorded, ReadBack& read_back) {
  if (!recorded) return;
  SkipStepOnFailure([&] {
    if constexpr (IsSize(edge)) {
      const Twips width = lengths.ReadWhole(MemberProperty::Width);
      const Twips height = lengths.ReadWhole(MemberProperty::Height);
      read_back.width = width;
      read_back.height = height;
      read_back.size = true;
    } else {
      const Twips top = lengths.ReadWhole(MemberProperty::Top);
      const Twips left = lengths.ReadWhole(MemberProperty::Left);
      read_back.top = top;
      read_back.left = left;
      read_back.position = true;
    }
  });
}

void DezazeDeposition::FormChangedSize(std::string_view form_name, Twips new_form_width,
                                       Twips new_form_height) {
  // The form's record is used without asking whether it exists: every step then fails alone.
  ControlSizePositions();
  ObjectSizePosTracking* form = FormRecord(form_name);
  if (form != nullptr) RecordSize(*form, new_form_width, new_form_height);
}

void DezazeDeposition::ControlChangedSize(std::string_view control_name, Twips new_control_width,
                                          Twips new_control_height) {
  if (ObjectSizePosTracking* record = ControlSizePositions()->Find(kInternal, control_name)) {
    RecordSize(*record, new_control_width, new_control_height);
  }
}

void DezazeDeposition::ControlChangedPosition(std::string_view control_name, Twips new_control_top,
                                              Twips new_control_left) {
  if (ObjectSizePosTracking* record = ControlSizePositions()->Find(kInternal, control_name)) {
    RecordPosition(*record, new_control_top, new_control_left);
  }
}

void DezazeDeposition::RecordSize(ObjectSizePosTracking& record, Twips width, Twips height) {
  record.SetCurrentWidth(width);
  record.SetCurrentHeight(height);
  // A change beyond 32 bits is stored as 0.
  Twips width_change = 0;
  Twips height_change = 0;
  SkipStepOnFailure(
      [&] { width_change = CheckedSubtract(record.CurrentWidth(), record.LastKnownWidth()); });
  SkipStepOnFailure(
      [&] { height_change = CheckedSubtract(record.CurrentHeight(), record.LastKnownHeight()); });
  record.SetWidthChange(width_change);
  record.SetHeightChange(height_change);
}

void DezazeDeposition::RecordPosition(ObjectSizePosTracking& record, Twips top, Twips left) {
  record.SetCurrentTop(top);
  record.SetCurrentLeft(left);
  Twips top_change = 0;
  Twips left_change = 0;
  SkipStepOnFailure(
      [&] { top_change = CheckedSubtract(record.CurrentTop(), record.LastKnownTop()); });
  SkipStepOnFailure(
      [&] { left_change = CheckedSubtract(record.CurrentLeft(), record.LastKnownLeft()); });
  record.SetTopChange(top_change);
  record.SetLeftChange(left_change);
}

}  // namespace fitwell
