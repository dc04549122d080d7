/*
 * Plays a form through a series of steps on a stage, takes a snapshot of its controls after them
 * and prints the snapshots as text tables. RunPreview drives the sequence, and CaptureFrame turns
 * the stage's state at that moment into a PreviewFrame. A later frame is compared with two others:
 * the frame just before it gives the moved marks, and the load frame gives the layout findings.
 * Both comparisons pair rows by position and name, so they rely on the members keeping their order
 * from step to step. Reads that can fail run in SkipStepOnFailure, so a failed one leaves a
 * default or a gap instead of ending the preview.
 */
#include <cli/Preview.h>

#include <cli/formfile/FormHolders.h>
#include <cli/formfile/PrintableText.h>
#include <cli/stage/Stage.h>
#include <fitwell/control/ControlKey.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/model/ModelInternals.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>

namespace fitwell::cli {

std::map<const Member*, std::array<Twips, 4>> HoldsByMember(
    const std::vector<std::pair<std::string, Fitwell*>>& controls) {
  std::map<const Member*, std::array<Twips, 4>> holds;
  for (const auto& [name, control] : controls) {
    for (const auto& rule : *control->ResizeObjects()) {
      if (!rule->TargetControl(kInternal)) continue;
      // The first access creates an entry of four zeros, so a linked member is in the map even
      // when none of its axes is held.
      auto& held = holds[rule->TargetControl(kInternal).get()];
      // The order must be that of kAxisNames and of PreviewRow::geometry, since the axis index is
      // shared by all of them.
      const Twips values[] = {rule->LeftHoldUntil(kInternal), rule->TopHoldUntil(kInternal),
                              rule->WidthHoldUntil(kInternal), rule->HeightHoldUntil(kInternal)};
      for (std::size_t axis = 0; axis < 4; ++axis) {
        // Zero means free, so a later rule can fill an axis the earlier ones left free but can't
        // replace a hold. Rules with {0, 0, 5000, 0} and then {3000, 0, 6000, 0} give {3000, 0,
        // 5000, 0}.
        if (held[axis] == 0) held[axis] = values[axis];
      }
    }
  }
  return holds;
}

void MarkMoved(PreviewRow& row, const PreviewFrame* before, std::size_t at) {
  // Without a matching row the moved flags keep their initial false, so a row that is new or has
  // shifted its position shows no movement.
  if (before == nullptr || at >= before->rows.size() || before->rows[at].name != row.name) return;
  for (std::size_t axis = 0; axis < 4; ++axis) {
    // This compares optionals: two missing lengths are equal, while a length present in only one
    // of the frames counts as moved.
    row.moved[axis] = before->rows[at].geometry[axis] != row.geometry[axis];
  }
}

PreviewFrame CaptureFrame(std::string title, std::optional<std::string> error, const Member& form,
                          std::span<const std::shared_ptr<Member>> members,
                          const std::vector<std::pair<std::string, Fitwell*>>& controls,
                          const design::ContainerOf& container_of, const PreviewFrame* before) {
  PreviewFrame frame;
  frame.title = std::move(title);
  frame.error = std::move(error);
  SkipStepOnFailure([&] { frame.form_width = form.ReadLength(MemberProperty::Width); });
  SkipStepOnFailure([&] { frame.form_height = form.ReadLength(MemberProperty::Height); });

  const auto holds = HoldsByMember(controls);
  constexpr MemberProperty kAxes[] = {MemberProperty::Left, MemberProperty::Top,
                                      MemberProperty::Width, MemberProperty::Height};
  for (const auto& member : members) {
    if (member->AsForm() != nullptr || member->IsFitwell()) continue;
    PreviewRow row;
    bool placed = false;
    // Each axis is read in a step of its own, so that one failed read doesn't lose the other
    // lengths.
    for (std::size_t axis = 0; axis < 4; ++axis) {
      // A member without a length (a timer) lacks it here as on its platform.
      SkipStepOnFailure([&] {
        row.geometry[axis] = member->ReadLength(kAxes[axis]);
        // Reached only after a successful read, so a member with no readable length at all gets no
        // row.
        placed = true;
      });
    }
    if (!placed) continue;
    // The name is set from weakest to best: the question mark stays if both reads below fail, and
    // the plain name stays if no key can be made.
    row.name.assign(1, '?');
    SkipStepOnFailure([&] { row.name = member->ReadName(); });
    SkipStepOnFailure([&] {
      const std::string key = ControlKey(*member);
      row.name = DisplayName(key);
      // The display name is already set here, so a missing or failing container lookup costs only
      // the container, page and area.
      if (!container_of) return;
      design::Holder holder = container_of(key);
      row.container = std::move(holder.key);
      row.page = holder.page;
      row.area = holder.area;
    });
    if (const auto found = holds.find(member.get()); found != holds.end()) {
      row.held_until = found->second;
    }
    // The row isn't in the frame yet, so the current row count is the index it is about to take;
    // this must come before the push.
    MarkMoved(row, before, frame.rows.size());
    frame.rows.push_back(std::move(row));
  }
  return frame;
}

std::vector<design::LayoutFinding> FrameFindings(const PreviewFrame& loaded,
                                                 const PreviewFrame& frame) {
  // A row without all four lengths has no place to check.
  std::vector<design::PlacedControl> before;
  std::vector<design::PlacedControl> after;
  const std::size_t count = std::min(loaded.rows.size(), frame.rows.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto& a = loaded.rows[i].geometry;
    const auto& b = frame.rows[i].geometry;
    bool placed = loaded.rows[i].name == frame.rows[i].name;
    // Tests whether the lengths are present, not their values: a length of 0 still counts as
    // placed.
    for (std::size_t axis = 0; axis < 4; ++axis) placed = placed && a[axis] && b[axis];
    if (!placed) continue;
    std::optional<design::Place> was;
    std::optional<design::Place> now;
    // If a rounding fails, one or both places stay unset and the control is left out of both
    // lists.
    SkipStepOnFailure([&] {
      was = design::Place{RoundToInt32(*a[0]), RoundToInt32(*a[1]), RoundToInt32(*a[2]),
                          RoundToInt32(*a[3])};
      now = design::Place{RoundToInt32(*b[0]), RoundToInt32(*b[1]), RoundToInt32(*b[2]),
                          RoundToInt32(*b[3])};
    });
    if (!was || !now) continue;
    const PreviewRow& row = frame.rows[i];
    // The two lists grow together and stay parallel, and both take the container, page and area
    // from the later frame.
    before.push_back({row.name, *was, row.container, row.page, row.area});
    after.push_back({row.name, *now, row.container, row.page, row.area});
  }
  std::vector<design::LayoutFinding> findings;
  SkipStepOnFailure([&] {
    findings = design::CheckLayout(before, after, RoundToInt32(frame.form_width),
                                   RoundToInt32(frame.form_height));
  });
  return findings;
}

std::optional<FormSize> HeldAt(FormSize asked, FormSize dragged, float twips_per_pixel_x,
                               float twips_per_pixel_y) {
  std::optional<FormSize> held;
  SkipStepOnFailure([&] {
    // A drag moves in whole pixels: only a size beyond the limits is held.
    const auto pixels = [](float length, float per_pixel) {
      // Rounds the asked length to whole pixels and back. At 15 twips per pixel, 4000 becomes 267
      // pixels and so 4005 twips; a drag that ends at 4005 is then not reported as held.
      return PixelsToTwips(RoundToInt32(length / static_cast<double>(per_pixel)), per_pixel);
    };
    const FormSize reached{pixels(asked.width, twips_per_pixel_x),
                           pixels(asked.height, twips_per_pixel_y)};
    if (dragged != reached) held = dragged;
  });
  return held;
}

namespace {

std::string Length(const std::optional<float>& value) {
  return value ? ShortestFloatText(*value) : "-";
}

std::string SizeText(float width, float height) {
  return ShortestFloatText(width) + " x " + ShortestFloatText(height);
}

}  // namespace

std::string StepTitle(bool drag, FormSize size) {
  return (drag ? "drag to " : "resize to ") + SizeText(size.width, size.height);
}

std::vector<PreviewFrame> RunPreview(const FormFile& form, const std::vector<FormSize>& sizes,
                                     bool drag) {
  Stage stage(form, true);
  const design::ContainerOf holders = HoldersOf(form);
  // Reads the stage as it stands, so it has to be called after the step whose outcome it is given
  // and before the next one is played.
  const auto capture = [&](std::string title, const Stage::Outcome& outcome,
                           const PreviewFrame* before) {
    return CaptureFrame(std::move(title), outcome.error, stage.host_form(), stage.members(),
                        stage.Instances(), holders, before);
  };
  std::vector<PreviewFrame> frames;
  Step open{.op = StepOp::Open};
  stage.Play(open);
  const Stage::Outcome loaded = stage.Play(Step{.op = StepOp::Load});
  // This frame has nothing before it, so no row is marked as moved; it stays at the front as the
  // base for the findings of all later frames.
  frames.push_back(capture("load", loaded, nullptr));
  // The rules start from the design size; the window's first showing then holds a form outside
  // its limits within them, as a drag there would.
  std::optional<std::pair<float, float>> first_show;
  SkipStepOnFailure([&] { first_show = stage.FirstShowSize(); });
  if (first_show) {
    const Stage::Outcome outcome = stage.Play(
        Step{.op = StepOp::Resize, .width = first_show->first, .height = first_show->second});
    // The pointer to the last frame is used up inside capture, before push_back can reallocate the
    // vector and invalidate it.
    frames.push_back(capture(kFirstShowTitle, outcome, &frames.back()));
    frames.back().findings = FrameFindings(frames.front(), frames.back());
  }
  for (const FormSize& size : sizes) {
    std::optional<FormSize> held;
    // Worked out before the step is played, and for plain resizes too, so the frame can tell that
    // a user's drag would end at another size.
    SkipStepOnFailure([&] {
      const auto [width, height] = stage.DraggedSize(size.width, size.height);
      held = HeldAt(size, {width, height}, form.screen.twips_per_pixel_x,
                    form.screen.twips_per_pixel_y);
    });
    Step step{
        .op = drag ? StepOp::Drag : StepOp::Resize, .width = size.width, .height = size.height};
    const Stage::Outcome outcome = stage.Play(step);
    frames.push_back(capture(StepTitle(drag, size), outcome, &frames.back()));
    frames.back().held_at = held;
    frames.back().findings = FrameFindings(frames.front(), frames.back());
  }
  return frames;
}

void PrintPreview(const std::vector<PreviewFrame>& frames, std::ostream& out) {
  int number = 0;
  for (const PreviewFrame& frame : frames) {
    if (number > 0) out << '\n';
    out << "Step " << ++number << ": " << frame.title << " (form "
        << SizeText(frame.form_width, frame.form_height) << " twips)\n";
    if (frame.error) out << "  error: " << Printable(*frame.error) << '\n';
    if (frame.held_at) {
      out << "  note: a user dragging the border is held at "
          << SizeText(frame.held_at->width, frame.held_at->height) << '\n';
    }
    // Names are made printable first, so the column width is measured on the text that is really
    // output; 7 is the length of the "Control" heading.
    std::vector<std::string> names;
    std::size_t name_width = 7;
    for (const PreviewRow& row : frame.rows) {
      names.push_back(Printable(row.name));
      name_width = std::max(name_width, names.back().size());
    }
    // setw applies to the next output only and is repeated for each column, while left and right
    // persist and so are switched back for the numbers.
    out << "  " << std::left << std::setw(static_cast<int>(name_width)) << "Control" << std::right
        << std::setw(8) << "Left" << std::setw(8) << "Top" << std::setw(8) << "Width"
        << std::setw(8) << "Height"
        << "  Moved / held\n";
    for (std::size_t r = 0; r < frame.rows.size(); ++r) {
      const PreviewRow& row = frame.rows[r];
      out << "  " << std::left << std::setw(static_cast<int>(name_width)) << names[r] << std::right;
      for (const auto& length : row.geometry) out << std::setw(8) << Length(length);
      std::string notes;
      for (std::size_t axis = 0; axis < 4; ++axis) {
        if (!row.moved[axis]) continue;
        // The word "moved" goes before the first axis only. A row moved in left and width and held
        // in width reads "moved left, width; width held until form width" and then the release
        // size.
        notes += notes.empty() ? "moved " : ", ";
        notes += kAxisNames[axis];
      }
      for (std::size_t axis = 0; axis < 4; ++axis) {
        if (row.held_until[axis] == 0) continue;
        if (!notes.empty()) notes += "; ";
        // Left and width are released by the form's width, top and height by its height.
        notes += std::string(kAxisNames[axis]) + " held until form " +
                 (axis == 0 || axis == 2 ? "width " : "height ") +
                 std::to_string(row.held_until[axis]);
      }
      if (!notes.empty()) out << "  " << notes;
      out << '\n';
    }
    for (const design::LayoutFinding& finding : frame.findings) {
      out << "  check: " << Printable(finding.control) << ": " << Printable(finding.text) << '\n';
    }
  }
}

}  // namespace fitwell::cli
