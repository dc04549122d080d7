#pragma once

// The resize engine of one control: it captures the geometry of the form and its controls,
// records size changes, and moves and sizes the controls in a resize pass. Every step that fails
// is skipped and the operation goes on; nothing reaches the caller.

#include <fitwell/Export.h>
#include <fitwell/host/Form.h>
#include <fitwell/host/Member.h>
#include <fitwell/model/Edge.h>
#include <fitwell/model/ObjectSizePosTrackings.h>
#include <fitwell/model/ResizeObjects.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell {

// The resize engine, by the name stored forms and automation callers know it by.
class FITWELL_EXPORT DezazeDeposition {
 public:
  // The geometry records, created empty on first use and replaced by every capture.
  const std::shared_ptr<ObjectSizePosTrackings>& ControlSizePositions();

  // Rebuilds the records: the first form among parent_controls, then every rule whose control is
  // linked. With remove_old, rules whose control is not linked are dropped from controls.
  void CaptureControlSizePositions(const std::shared_ptr<ResizeObjects>& controls,
                                   std::span<const std::shared_ptr<Member>> parent_controls,
                                   Boolean remove_old = kFalse);

  // Follows a change of which controls the rules hold, without a new capture, so that the next
  // pass goes on from the last: the records of the renamed rules take their new keys, a record
  // of neither the first form among parent_controls nor a linked rule, or of a rule relinked to
  // another control, is dropped, and the form and each linked rule without a record get one of
  // their present geometry, as a capture gives it. Every other record stays as it is.
  void UpdateControlSizePositions(const std::shared_ptr<ResizeObjects>& controls,
                                  std::span<const std::shared_ptr<Member>> parent_controls,
                                  std::vector<storage::KeyChange> renamed,
                                  std::span<const std::string> relinked);

  // One resize pass: applies the form's last recorded change to every active rule's control.
  void Resize(const std::shared_ptr<ResizeObjects>& controls, std::string_view form_name);

  // Change recording: the new size or position, and the change since the last pass's end.
  void FormChangedSize(std::string_view form_name, Twips new_form_width, Twips new_form_height);
  void ControlChangedSize(std::string_view control_name, Twips new_control_width,
                          Twips new_control_height);
  void ControlChangedPosition(std::string_view control_name, Twips new_control_top,
                              Twips new_control_left);

 private:
  // The order a pass moves a rule's axes in: sizes before positions. Hosts see a control's reads
  // and writes in this order and each recording reads back what the writes before it left, so
  // it is part of the behaviour and differs from kEdges on purpose.
  static constexpr std::array<Edge, 4> kPassOrder = {Edge::Width, Edge::Height, Edge::Top,
                                                     Edge::Left};

  // The form's size and last change as its record holds them when the pass begins. A control's
  // host may run its own code as the pass writes to it, and a resize that code makes runs a pass
  // of its own: the outer pass goes on by what it had read.
  struct FormSizes {
    Twips width = 0;
    Twips height = 0;
    Twips width_change = 0;
    Twips height_change = 0;
  };
  // The axes of one active rule in kPassOrder, each when its action is not fixed; one function
  // with every step compiled into it, so that a pass calls only the control and the conversions.
  // The sizes come by value, in registers, where no write to the control can reach them.
  [[gnu::flatten, gnu::noinline]] static void MoveRule(ResizeObject& rule, FormSizes form,
                                                       ObjectSizePosTracking* own);
  // The lengths of the control a rule's axes reach, one late-bound call each, where its host
  // holds no place for the pass; where it holds one, the axes reach the PixelPlace itself and the
  // rule gives it back once they are done. The choice is made once a rule.
  class HostLengths;
  // What a rule's axes read back for its record, kept until the rule is done.
  struct ReadBack {
    bool size = false;
    bool position = false;
    Twips width = 0;
    Twips height = 0;
    Twips top = 0;
    Twips left = 0;
  };
  template <class Lengths>
  static void MoveAxes(ResizeObject& rule, const FormSizes& form, ObjectSizePosTracking* own,
                       Lengths& lengths);
  // One axis of one rule: the control is read, written and read back, then the axis' hold value
  // is stored.
  template <Edge edge, class Lengths>
  static void MoveAxis(RuleAxis& axis, const FormSizes& form, bool recorded, Lengths& lengths,
                       ReadBack& read_back);
  template <Edge edge, class Lengths>
  static void Record(Lengths& lengths, bool recorded, ReadBack& read_back);
  static void RecordSize(ObjectSizePosTracking& record, Twips width, Twips height);
  static void RecordPosition(ObjectSizePosTracking& record, Twips top, Twips left);

  // The record of each rule by position, kept while neither collection changes, so that a pass
  // looks up no key per rule. When the records line up with the rules, as a capture leaves them
  // (rule i's record at position i + offset), no list is kept.
  void MapRecords(const std::shared_ptr<ResizeObjects>& controls);
  ObjectSizePosTracking* RecordOf(std::size_t rule_index) const;
  static Form* FirstForm(std::span<const std::shared_ptr<Member>> parent_controls);
  // Adds the form's record, as a capture does: the form's Name, or none when it was not added.
  std::optional<std::string> AddFormRecord(Form& form);
  // Adds the record of a rule's linked control, as a capture does; none under the form's key.
  void AddControlRecord(const ResizeObject& rule, Member& control,
                        const std::optional<std::string>& form_key);
  // The form's record, which a capture puts first.
  ObjectSizePosTracking* FormRecord(std::string_view form_name) const;

  std::shared_ptr<ObjectSizePosTrackings> records_;
  std::vector<ObjectSizePosTracking*> record_of_rule_;
  bool records_line_up_ = false;
  std::size_t record_offset_ = 0;
  std::weak_ptr<ResizeObjects> cached_rules_;
  std::uint64_t cached_rules_version_ = 0;
  std::uint64_t cached_records_version_ = 0;
  bool cache_valid_ = false;
};

}  // namespace fitwell
