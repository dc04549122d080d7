#include <fitwell/engine/DezazeDeposition.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/Form.h>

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

  for (const auto& member : parent_controls) {
    Form* form = member->AsForm();
    if (form == nullptr) continue;
    SkipStepOnFailure([&] {
      const std::string name = form->ReadName();
      const Twips width = RoundToInt32(form->ReadLength(MemberProperty::Width));
      const Twips height = RoundToInt32(form->ReadLength(MemberProperty::Height));
      records_->Add(name, width, height, 0, 0, 0, 0, width, height);
    });
    break;
  }

  if (!controls) return;
  for (const auto& rule : *controls) {
    Member* control = rule->TargetControl().get();
    if (control == nullptr) continue;
    SkipStepOnFailure([&] {
      const Twips width = RoundToInt32(control->ReadLength(MemberProperty::Width));
      const Twips height = RoundToInt32(control->ReadLength(MemberProperty::Height));
      const Twips top = RoundToInt32(control->ReadLength(MemberProperty::Top));
      const Twips left = RoundToInt32(control->ReadLength(MemberProperty::Left));
      records_->Add(rule->ObjectName(), width, height, top, left, 0, 0, 0, 0);
    });
  }
  // Rules without a control get no record, so dropping them after the walk is the same as
  // dropping each as the walk meets it.
  if (remove_old != kFalse) controls->RemoveUnlinked();
}

const std::vector<ObjectSizePosTracking*>& DezazeDeposition::RecordsOf(
    const std::shared_ptr<ResizeObjects>& controls) {
  const bool same_rules =
      !cached_rules_.owner_before(controls) && !controls.owner_before(cached_rules_);
  if (cache_valid_ && same_rules && cached_rules_version_ == controls->Version() &&
      cached_records_version_ == records_->Version()) {
    return record_of_rule_;
  }
  record_of_rule_.clear();
  record_of_rule_.reserve(static_cast<std::size_t>(controls->Count()));
  for (const auto& rule : *controls) record_of_rule_.push_back(records_->Find(rule->ObjectName()));
  cached_rules_ = controls;
  cached_rules_version_ = controls->Version();
  cached_records_version_ = records_->Version();
  cache_valid_ = true;
  return record_of_rule_;
}

void DezazeDeposition::Resize(const std::shared_ptr<ResizeObjects>& controls,
                              std::string_view form_name) {
  ControlSizePositions();
  ObjectSizePosTracking* form = records_->Find(form_name);

  if (controls) {
    const auto& records = RecordsOf(controls);
    std::size_t position = 0;
    for (const auto& rule : *controls) {
      ObjectSizePosTracking* own = records[position++];
      if (rule->Active() == kFalse) continue;
      if (rule->WidthResizeAction() != rtFixed) ResizeWidth(*rule, form, own);
      if (rule->HeightResizeAction() != btFixed) ResizeHeight(*rule, form, own);
      if (rule->TopPositionAction() != topFixed) RepositionTop(*rule, form, own);
      if (rule->LeftPositionAction() != lftFixed) RepositionLeft(*rule, form, own);
    }
  }

  if (form != nullptr) {
    form->SetLastKnownWidth(form->CurrentWidth());
    form->SetLastKnownHeight(form->CurrentHeight());
  }

  if (controls) {
    for (ObjectSizePosTracking* own : RecordsOf(controls)) {
      if (own == nullptr) continue;
      own->SetLastKnownWidth(own->CurrentWidth());
      own->SetLastKnownTop(own->CurrentTop());
      own->SetLastKnownLeft(own->CurrentLeft());
      own->SetLastKnownHeight(own->CurrentHeight());
    }
  }
}

void DezazeDeposition::ResizeWidth(ResizeObject& rule, ObjectSizePosTracking* form,
                                   ObjectSizePosTracking* own) {
  const AxisTerms axis{MemberProperty::Width,    true,
                       rule.WidthResizeAction(), rule.WidthPercentageAmount(),
                       rule.MinimumWidthTwips(), rule.WidthHoldUntil()};
  rule.SetWidthHoldUntil(MoveAxis(rule, axis, form, Recording::Size, own));
}

void DezazeDeposition::ResizeHeight(ResizeObject& rule, ObjectSizePosTracking* form,
                                    ObjectSizePosTracking* own) {
  const AxisTerms axis{MemberProperty::Height,    false,
                       rule.HeightResizeAction(), rule.HeightPercentageAmount(),
                       rule.MinimumHeightTwips(), rule.HeightHoldUntil()};
  rule.SetHeightHoldUntil(MoveAxis(rule, axis, form, Recording::Size, own));
}

void DezazeDeposition::RepositionTop(ResizeObject& rule, ObjectSizePosTracking* form,
                                     ObjectSizePosTracking* own) {
  const AxisTerms axis{MemberProperty::Top,      false,
                       rule.TopPositionAction(), rule.TopPercentageAmount(),
                       rule.MinTopTwips(),       rule.TopHoldUntil()};
  rule.SetTopHoldUntil(MoveAxis(rule, axis, form, Recording::Position, own));
}

void DezazeDeposition::RepositionLeft(ResizeObject& rule, ObjectSizePosTracking* form,
                                      ObjectSizePosTracking* own) {
  const AxisTerms axis{MemberProperty::Left,      true,
                       rule.LeftPositionAction(), rule.LeftPercentageAmount(),
                       rule.MinLeftTwips(),       rule.LeftHoldUntil()};
  rule.SetLeftHoldUntil(MoveAxis(rule, axis, form, Recording::Position, own));
}

Twips DezazeDeposition::MoveAxis(const ResizeObject& rule, const AxisTerms& axis,
                                 const ObjectSizePosTracking* form, Recording recording,
                                 ObjectSizePosTracking* own) {
  Member* control = rule.TargetControl().get();
  if (control == nullptr || form == nullptr) return axis.hold;
  const Twips form_size = axis.follows_width ? form->CurrentWidth() : form->CurrentHeight();
  Twips hold = axis.hold;

  // The change to apply: the form's last change while free; once the form has reached the hold
  // value, the excess beyond it.
  Twips change = 0;
  if (hold == 0) {
    change = axis.follows_width ? form->WidthChange() : form->HeightChange();
  } else {
    if (form_size < hold) return hold;
    if (!SkipStepOnFailure([&] { change = CheckedSubtract(form_size, hold); })) return hold;
  }

  Twips wanted = 0;
  const bool computed = SkipStepOnFailure([&] {
    const double current = control->ReadLength(axis.property);
    const double scale = axis.action == kActionPercentage ? static_cast<double>(axis.amount) : 1.0;
    wanted = RoundToInt32(current + static_cast<double>(change) * scale);
  });
  if (!computed) return hold;
  hold = 0;

  if (wanted >= axis.minimum) {
    SkipStepOnFailure([&] { control->WriteLength(axis.property, wanted); });
    Record(*control, recording, own);
    return hold;
  }
  SkipStepOnFailure([&] { control->WriteLength(axis.property, axis.minimum); });
  Record(*control, recording, own);
  // The form size at which the control, following the form one to one, is back at its minimum.
  SkipStepOnFailure([&] { hold = CheckedAdd(form_size, CheckedSubtract(axis.minimum, wanted)); });
  return hold;
}

void DezazeDeposition::Record(Member& control, Recording recording, ObjectSizePosTracking* own) {
  // Without a record of its own the recording does nothing, so the values need not be read.
  if (own == nullptr) return;
  SkipStepOnFailure([&] {
    if (recording == Recording::Size) {
      const Twips width = RoundToInt32(control.ReadLength(MemberProperty::Width));
      const Twips height = RoundToInt32(control.ReadLength(MemberProperty::Height));
      RecordSize(*own, width, height);
    } else {
      const Twips top = RoundToInt32(control.ReadLength(MemberProperty::Top));
      const Twips left = RoundToInt32(control.ReadLength(MemberProperty::Left));
      RecordPosition(*own, top, left);
    }
  });
}

void DezazeDeposition::FormChangedSize(std::string_view form_name, Twips new_form_width,
                                       Twips new_form_height) {
  // The form's record is used without asking whether it exists: every step then fails alone.
  ObjectSizePosTracking* form = ControlSizePositions()->Find(form_name);
  if (form != nullptr) RecordSize(*form, new_form_width, new_form_height);
}

void DezazeDeposition::ControlChangedSize(std::string_view control_name, Twips new_control_width,
                                          Twips new_control_height) {
  if (ObjectSizePosTracking* record = ControlSizePositions()->Find(control_name)) {
    RecordSize(*record, new_control_width, new_control_height);
  }
}

void DezazeDeposition::ControlChangedPosition(std::string_view control_name, Twips new_control_top,
                                              Twips new_control_left) {
  if (ObjectSizePosTracking* record = ControlSizePositions()->Find(control_name)) {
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
