#pragma once

// The preview command: a form run as a host program would run it, one frame per step, printed as
// tables and drawn as SVG panels side by side.

#include <cli/FormSize.h>
#include <cli/formfile/FormFile.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/design/LayoutCheck.h>
#include <fitwell/design/LayoutPreview.h>
#include <fitwell/host/Member.h>
#include <fitwell/host/Types.h>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::cli {

// Axes in the order Left, Top, Width, Height.
inline constexpr std::array<const char*, 4> kAxisNames = {"left", "top", "width", "height"};

struct PreviewRow {
  std::string name;  // as the developer sees it: Option1(2)
  std::array<std::optional<float>, 4> geometry;
  std::array<bool, 4> moved{};
  // The form size at which a held axis is released; 0 for a free axis.
  std::array<Twips, 4> held_until{};
  // The name of the member that holds it, whose row comes before it; empty: the form.
  std::string container;
  // The page of the container it is on, and the area of the container it lies in (see
  // design::PlacedControl).
  std::optional<std::int32_t> page;
  std::optional<design::AreaSize> area;
};

struct PreviewFrame;

// The hold values of every rule of the controls (named as their members are), by the member each
// rule is linked to; where two rules hold one member's axis, the first one's.
std::map<const Member*, std::array<Twips, 4>> HoldsByMember(
    const std::vector<std::pair<std::string, Fitwell*>>& controls);

// Marks each axis of a row that differs from the row at the same place of the frame before (the
// place it takes in its own frame), when that row names the same control; none before the first.
void MarkMoved(PreviewRow& row, const PreviewFrame* before, std::size_t at);

struct PreviewFrame {
  std::string title;
  float form_width = 0;
  float form_height = 0;
  std::vector<PreviewRow> rows;
  std::optional<std::string> error;
  // The size a user dragging the border to this step's size is held at, when it is another.
  std::optional<FormSize> held_at;
  // What fitwell check finds at this step, against the places after the load.
  std::vector<design::LayoutFinding> findings;
};

// The preview reads every frame from the members as the controls see them, so that the in-memory
// stage and a real window (fitwell-qt run --print) print alike.

// The frame of one step: the form's outer size, and every member but a form or a Fitwell that has
// a length, with its lengths as it reads them, what moved since the frame before, the hold values
// of its rules and its container.
PreviewFrame CaptureFrame(std::string title, std::optional<std::string> error, const Member& form,
                          std::span<const std::shared_ptr<Member>> members,
                          const std::vector<std::pair<std::string, Fitwell*>>& controls,
                          const design::ContainerOf& container_of, const PreviewFrame* before);

// What fitwell check finds at a frame, against the places after the load.
std::vector<design::LayoutFinding> FrameFindings(const PreviewFrame& loaded,
                                                 const PreviewFrame& frame);

// The size a user dragging the border to asked is held at, given the size such a drag ends at:
// none when it is asked in whole pixels.
std::optional<FormSize> HeldAt(FormSize asked, FormSize dragged, float twips_per_pixel_x,
                               float twips_per_pixel_y);

// The title of a step that resizes the form to size, or drags its border there.
std::string StepTitle(bool drag, FormSize size);

// The title of the step that brings a form opened outside its size limits within them.
inline constexpr char kFirstShowTitle[] = "held to the form's limits at its first showing";

// Opens the form and raises Load; a form outside its limits is then resized within them, as its
// window is at its first showing (a step of its own); then it resizes the form to each size in
// turn, or with drag drags its border to each size instead, held as the real window is.
std::vector<PreviewFrame> RunPreview(const FormFile& form, const std::vector<FormSize>& sizes,
                                     bool drag = false);

void PrintPreview(const std::vector<PreviewFrame>& frames, std::ostream& out);

// One panel per frame: the form's outline with its size, every control as a labelled rectangle,
// moved controls filled, held axes dashed with the form size that releases them, and what the
// check finds in the error colour. A label is cut to its box, with the whole name in the box's
// title, and left out where it would print over another. pixels_per_1000_twips: absent, the
// widest form is 320 pixels wide.
std::string PreviewSvg(const std::vector<PreviewFrame>& frames,
                       std::optional<double> pixels_per_1000_twips = std::nullopt);

}  // namespace fitwell::cli
