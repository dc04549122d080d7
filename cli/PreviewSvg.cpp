/*
 * Draws a series of preview frames as one SVG picture, a panel for each frame from left to right,
 * with a legend beneath. The largest width and height among the frames are found first, since one
 * scale and one panel size serve the whole picture and keep the steps comparable by eye. Within a
 * panel the rows are drawn in their given order, and two stores made afresh for each frame carry
 * state between them: where each named box starts, which shifts its contents, and which label
 * areas are taken, which drops later labels that overlap.
 */
#include <cli/Preview.h>

#include <cli/XmlText.h>
#include <fitwell/design/PreviewLook.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace fitwell::cli {

namespace {

// Fixed notation with one decimal keeps large coordinates out of exponent form: 12.34 becomes
// 12.3.
std::string Number(double value) {
  std::ostringstream text;
  text.precision(1);
  text << std::fixed << value;
  return text.str();
}

constexpr double kPanelWidth = 320;  // pixels for the widest form, unless a scale is given
constexpr double kGap = 32;
constexpr double kHeader = 44;
constexpr double kFooter = 28;
// The drawing's text: 11 pixels, about this wide a character on average.
constexpr double kCharWidth = 6.2;
constexpr double kLineHeight = 12;

struct Box {
  double x, y, w, h;
  // The comparisons are strict, so boxes that share just an edge do not meet, and lines of text
  // set exactly one line height apart can both stay.
  bool Meets(const Box& other) const {
    return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
  }
};

// The text cut at its end to about width pixels, with an ellipsis, never inside a UTF-8 sequence.
std::string Elided(const std::string& text, double width) {
  std::size_t characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 sequence; counting the others counts characters
  // rather than bytes.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters * kCharWidth <= width) return text;
  // Whole characters that fit, one of them the ellipsis.
  const double fit = width / kCharWidth;
  // An ellipsis needs at least one character before it. This also stops a negative width, which a
  // very narrow box gives, before the cast to an unsigned type.
  if (fit < 2) return "";
  // For a width of 40, 40 / 6.2 is 6.45, so six characters fit: five of the text and the ellipsis.
  const auto room = static_cast<std::size_t>(fit) - 1;
  std::size_t kept = 0;
  std::size_t end = 0;
  for (; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    // Stops at the first byte of the character that no longer fits, so the continuation bytes of
    // the last kept one are already behind end.
    if (kept == room) break;
    ++kept;
  }
  return text.substr(0, end) + "\xE2\x80\xA6";
}

std::string HeldText(const PreviewRow& row, std::size_t axis) {
  // Axes follow the order of the geometry: left, top, width, height. The even ones depend on the
  // form's width, the odd ones on its height.
  return std::string(kAxisNames[axis]) + " until form " + (axis % 2 == 0 ? "width " : "height ") +
         std::to_string(row.held_until[axis]);
}

}  // namespace

std::string PreviewSvg(const std::vector<PreviewFrame>& frames,
                       std::optional<double> pixels_per_1000_twips) {
  namespace look = design::look;
  // Starting from 1 keeps the division by widest defined when there are no frames or a form has no
  // width.
  float widest = 1;
  float tallest = 1;
  for (const PreviewFrame& frame : frames) {
    widest = std::max(widest, frame.form_width);
    tallest = std::max(tallest, frame.form_height);
  }
  // A given 50 pixels per 1000 twips makes a 6000 twip form 300 pixels wide; without a scale the
  // widest form gets exactly kPanelWidth.
  const double scale = pixels_per_1000_twips ? *pixels_per_1000_twips / 1000 : kPanelWidth / widest;
  // A small scale still leaves each panel half of kPanelWidth, as the title lines above it need
  // room whatever the form's size.
  const double panel_width = std::max(kPanelWidth / 2, widest * scale);
  const double panel_height = tallest * scale;
  // One gap before the first panel and one after each: two panels of 320 give 32 + 2 * 352 = 736.
  const double width = kGap + static_cast<double>(frames.size()) * (panel_width + kGap);
  const double height = kHeader + panel_height + kFooter + kGap;

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(width) << "\" height=\""
      << Number(height) << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  double x0 = kGap;
  int number = 0;
  for (const PreviewFrame& frame : frames) {
    const double y0 = kHeader;
    std::string size_line = "form " + ShortestFloatText(frame.form_width) + " x " +
                            ShortestFloatText(frame.form_height) + " twips";
    if (frame.error) size_line += " (error)";
    if (frame.held_at) {
      size_line += "; a drag is held at " + ShortestFloatText(frame.held_at->width) + " x " +
                   ShortestFloatText(frame.held_at->height);
    }
    svg << "<g>\n<text x=\"" << Number(x0) << "\" y=\"18\" font-weight=\"bold\">Step " << ++number
        << ": " << XmlEscaped(frame.title, XmlForbidden::Replace) << "</text>\n"
        << "<text x=\"" << Number(x0) << "\" y=\"34\""
        << (frame.held_at ? std::string(" fill=\"") + look::kHeldStroke + "\"" : "") << ">"
        << XmlEscaped(size_line, XmlForbidden::Replace) << "</text>\n";
    svg << "<rect x=\"" << Number(x0) << "\" y=\"" << Number(y0) << "\" width=\""
        << Number(frame.form_width * scale) << "\" height=\"" << Number(frame.form_height * scale)
        << "\" fill=\"" << look::kFormFill << "\" stroke=\"" << look::kFormStroke
        << "\" stroke-width=\"1.5\"/>\n";
    // Where each container's own coordinates start: a contained member is drawn inside it.
    std::unordered_map<std::string, std::pair<double, double>, CaseInsensitiveHash,
                       CaseInsensitiveEqual>
        origins;
    // The labels drawn so far: a label that would print over one of them is left out.
    std::vector<Box> labels;
    const auto label = [&](const std::string& text, double x, double y, double room,
                           const char* colour) {
      const std::string shown = Elided(text, room);
      if (shown.empty()) return;
      std::size_t characters = 0;
      for (const char c : shown) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      // SVG places text by its baseline, so the box reaches from ten pixels above y to two below
      // it, for descenders.
      const Box box{x, y - kLineHeight + 2, static_cast<double>(characters) * kCharWidth,
                    kLineHeight};
      // The label drawn first wins; a dropped one leaves no box behind and so blocks nothing
      // later.
      if (std::any_of(labels.begin(), labels.end(), [&](const Box& b) { return b.Meets(box); })) {
        return;
      }
      labels.push_back(box);
      svg << "<text x=\"" << Number(x) << "\" y=\"" << Number(y) << "\""
          << (colour != nullptr ? std::string(" fill=\"") + colour + "\"" : "") << ">"
          << XmlEscaped(shown, XmlForbidden::Replace) << "</text>\n";
    };
    for (const PreviewRow& row : frame.rows) {
      const auto& g = row.geometry;
      // A row with an incomplete geometry is not drawn and records no origin, so rows naming it as
      // their container are placed from the form's corner.
      if (!g[0] || !g[1] || !g[2] || !g[3]) continue;
      double left = *g[0];
      double top = *g[1];
      // Origins already include those of outer containers, so one lookup handles any nesting
      // depth. A container must come before its contents in the rows; a name not found means no
      // shift.
      if (const auto held = origins.find(row.container); held != origins.end()) {
        left += held->second.first;
        top += held->second.second;
      }
      origins.emplace(row.name, std::pair{left, top});
      const bool moved = std::any_of(row.moved.begin(), row.moved.end(), [](bool m) { return m; });
      const bool held =
          std::any_of(row.held_until.begin(), row.held_until.end(), [](Twips h) { return h != 0; });
      // The box's title has the whole name and, a line each, what is found and held.
      std::string title = XmlEscaped(row.name, XmlForbidden::Replace);
      bool found = false;
      for (const design::LayoutFinding& finding : frame.findings) {
        if (finding.control != row.name) continue;
        found = true;
        // The line break reference is added after escaping, since escaping it too would show its
        // ampersand as text.
        title += "&#10;" + XmlEscaped(finding.text, XmlForbidden::Replace);
      }
      std::vector<std::string> holds;
      for (std::size_t axis = 0; axis < 4; ++axis) {
        // Zero means that the axis is not held.
        if (row.held_until[axis] == 0) continue;
        holds.push_back(HeldText(row, axis));
        title += "&#10;" + XmlEscaped(holds.back(), XmlForbidden::Replace);
      }
      const double x = x0 + left * scale;
      const double y = y0 + top * scale;
      // SVG does not allow negative lengths, so such a size is drawn as zero.
      const double w = std::max(0.0, *g[2] * scale);
      const double h = std::max(0.0, *g[3] * scale);
      // A finding outranks the other states in both colours. A held box keeps its dashes even
      // then, so both facts stay visible.
      const char* fill = found ? look::kErrorFill : moved ? look::kMovedFill : look::kControlFill;
      const char* stroke = found  ? look::kErrorStroke
                           : held ? look::kHeldStroke
                                  : look::kControlStroke;
      svg << "<rect x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" width=\"" << Number(w)
          << "\" height=\"" << Number(h) << "\" fill=\"" << fill << "\" stroke=\"" << stroke
          << "\" stroke-width=\"" << (held || found ? "2.5" : "1") << "\""
          << (held ? " stroke-dasharray=\"5 3\"" : "") << "><title>" << title
          << "</title></rect>\n";
      // The baseline lies 11 pixels below the top of a box at least 13 high; in a lower box it
      // stays 2 pixels above the bottom edge.
      double line = y + std::min(h, kLineHeight + 1) - 2;
      label(row.name, x + 3, line, w - 4, nullptr);
      // Held axes under the name: inside a box tall enough, else just below it.
      for (const std::string& text : holds) {
        line += kLineHeight;
        // At least 150 pixels are allowed, about 24 characters, so the text may run past the side
        // of a narrow box.
        label(text, x + 3, line, std::max(w - 4, 150.0), look::kHeldStroke);
      }
    }
    svg << "</g>\n";
    x0 += panel_width + kGap;
  }
  const double legend_y = kHeader + panel_height + kFooter;
  // The live preview's samples, named for the steps of a run.
  const std::pair<look::LegendEntry, const char*> legend[] = {
      {look::kMovedEntry, "moved in this step"},
      {look::kHeldEntry, "held at its minimum"},
      {look::kFoundEntry, "found by fitwell check"}};
  double legend_x = kGap;
  for (const auto& [entry, text] : legend) {
    // Wrapping the stroke in a string_view compares the colours as text, not as pointers. An entry
    // with the plain control stroke keeps the default line width.
    svg << "<rect x=\"" << Number(legend_x) << "\" y=\"" << Number(legend_y - 10)
        << "\" width=\"12\" height=\"10\" fill=\"" << entry.fill << "\" stroke=\"" << entry.stroke
        << "\""
        << (std::string_view(entry.stroke) == look::kControlStroke ? "" : " stroke-width=\"2\"")
        << (entry.dashed ? " stroke-dasharray=\"3 2\"" : "") << "/>\n"
        << "<text x=\"" << Number(legend_x + 18) << "\" y=\"" << Number(legend_y) << "\">" << text
        << "</text>\n";
    legend_x += 150;
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace fitwell::cli
