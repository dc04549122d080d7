#include <cli/qt/PrintCommand.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <iostream>
#include <map>

namespace fitwell::cli::qt {

namespace {

constexpr int kFailed = 2;

std::string SizeText(float width, float height) {
  return ShortestFloatText(width) + " x " + ShortestFloatText(height);
}

// The frame of one step as the preview makes it: the form's size and every placed control with
// its lengths, what moved since the frame before, and the hold values of its rules.
PreviewFrame Capture(const ShownForm& window, std::string title, std::size_t& reported,
                     const PreviewFrame* before) {
  PreviewFrame frame;
  frame.title = std::move(title);
  const auto& errors = window.errors();
  if (reported < errors.size()) frame.error = errors[reported];
  reported = errors.size();

  const auto members = window.Members();
  const Member& form = *members.front();
  frame.form_width = form.ReadLength(MemberProperty::Width);
  frame.form_height = form.ReadLength(MemberProperty::Height);

  const auto holds = HoldsByMember(window.Controls());

  constexpr MemberProperty kAxes[] = {MemberProperty::Left, MemberProperty::Top,
                                      MemberProperty::Width, MemberProperty::Height};
  for (const auto& member : members) {
    if (member->AsForm() != nullptr || member->IsFitwell()) continue;
    PreviewRow row;
    row.name = "?";
    SkipStepOnFailure([&] { row.name = member->ReadName(); });
    SkipStepOnFailure([&] { row.name = DisplayName(ControlKey(*member)); });
    bool placed = false;
    for (std::size_t axis = 0; axis < 4; ++axis) {
      // A member without a length (a timer) lacks it here as in the file.
      SkipStepOnFailure([&] {
        row.geometry[axis] = member->ReadLength(kAxes[axis]);
        placed = true;
      });
    }
    if (!placed) continue;
    if (const auto found = holds.find(member.get()); found != holds.end()) {
      row.held_until = found->second;
    }
    MarkMoved(row, before, frame.rows.size());
    frame.rows.push_back(std::move(row));
  }
  return frame;
}

}  // namespace

int PrintForm(ShownForm& window, const std::vector<FormSize>& sizes, std::ostream& out) {
  const auto outer_size = [&] {
    const Member& form = *window.Members().front();
    return std::pair{form.ReadLength(MemberProperty::Width),
                     form.ReadLength(MemberProperty::Height)};
  };
  window.ShowAtOwnSize();
  const auto own_size = outer_size();
  std::size_t reported = 0;
  std::vector<PreviewFrame> frames;
  frames.push_back(Capture(window, "load", reported, nullptr));
  // Once the first showing is over, a form outside its limits has been resized within them: a
  // step of its own. For a form within them the load step is read again then, with what the
  // showing left to run (a deferred synchronisation) done.
  window.Settle();
  if (outer_size() != own_size) {
    frames.push_back(Capture(window, kFirstShowTitle, reported, &frames.back()));
  } else {
    reported = 0;
    frames.back() = Capture(window, "load", reported, nullptr);
  }
  for (const FormSize& size : sizes) {
    try {
      window.ResizeTo(RoundToInt32(size.width), RoundToInt32(size.height));
    } catch (const Error& error) {
      std::cerr << "fitwell-qt: " << error.what() << '\n';
      return kFailed;
    }
    frames.push_back(Capture(window, "resize to " + SizeText(size.width, size.height), reported,
                             &frames.back()));
  }
  PrintPreview(frames, out);
  return 0;
}

}  // namespace fitwell::cli::qt
