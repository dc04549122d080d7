#include <cli/Preview.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <sstream>
#include <unordered_map>

namespace fitwell::cli {

namespace {

// Names come from files people edit: they must not be able to change the drawing.
std::string Escaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // U+FFFE and U+FFFF (EF BF BE, EF BF BF) are not characters XML allows: the replacement
    // character stands in for them.
    if (static_cast<unsigned char>(c) == 0xEF && i + 2 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
      out += "\xEF\xBF\xBD";
      i += 2;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters are not allowed in XML text.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

std::string Number(double value) {
  std::ostringstream text;
  text.precision(1);
  text << std::fixed << value;
  return text.str();
}

constexpr double kPanelWidth = 320;  // pixels for the widest form
constexpr double kGap = 32;
constexpr double kHeader = 44;
constexpr double kFooter = 28;

}  // namespace

std::string PreviewSvg(const std::vector<PreviewFrame>& frames) {
  float widest = 1;
  float tallest = 1;
  for (const PreviewFrame& frame : frames) {
    widest = std::max(widest, frame.form_width);
    tallest = std::max(tallest, frame.form_height);
  }
  const double scale = kPanelWidth / widest;
  const double panel_height = tallest * scale;
  const double width = kGap + static_cast<double>(frames.size()) * (kPanelWidth + kGap);
  const double height = kHeader + panel_height + kFooter + kGap;

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(width) << "\" height=\""
      << Number(height) << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  double x0 = kGap;
  int number = 0;
  for (const PreviewFrame& frame : frames) {
    const double y0 = kHeader;
    svg << "<g>\n<text x=\"" << Number(x0) << "\" y=\"18\" font-weight=\"bold\">Step " << ++number
        << ": " << Escaped(frame.title) << "</text>\n"
        << "<text x=\"" << Number(x0) << "\" y=\"34\">form "
        << Escaped(ShortestFloatText(frame.form_width)) << " x "
        << Escaped(ShortestFloatText(frame.form_height)) << " twips"
        << (frame.error ? " (error)" : "") << "</text>\n";
    svg << "<rect x=\"" << Number(x0) << "\" y=\"" << Number(y0) << "\" width=\""
        << Number(frame.form_width * scale) << "\" height=\"" << Number(frame.form_height * scale)
        << "\" fill=\"#f4f4f4\" stroke=\"#333333\" stroke-width=\"1.5\"/>\n";
    // Where each container's own coordinates start: a contained member is drawn inside it.
    std::unordered_map<std::string, std::pair<double, double>, CaseInsensitiveHash,
                       CaseInsensitiveEqual>
        origins;
    for (const PreviewRow& row : frame.rows) {
      const auto& g = row.geometry;
      if (!g[0] || !g[1] || !g[2] || !g[3]) continue;
      double left = *g[0];
      double top = *g[1];
      if (const auto held = origins.find(row.container); held != origins.end()) {
        left += held->second.first;
        top += held->second.second;
      }
      origins.emplace(row.name, std::pair{left, top});
      const bool moved = std::any_of(row.moved.begin(), row.moved.end(), [](bool m) { return m; });
      const bool held =
          std::any_of(row.held_until.begin(), row.held_until.end(), [](Twips h) { return h != 0; });
      const double x = x0 + left * scale;
      const double y = y0 + top * scale;
      const double w = std::max(0.0, *g[2] * scale);
      const double h = std::max(0.0, *g[3] * scale);
      svg << "<rect x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" width=\"" << Number(w)
          << "\" height=\"" << Number(h) << "\" fill=\"" << (moved ? "#cfe3ff" : "#ffffff")
          << "\" stroke=\"" << (held ? "#d62728" : "#4a4a4a") << "\" stroke-width=\""
          << (held ? "2.5" : "1") << "\"" << (held ? " stroke-dasharray=\"5 3\"" : "") << "/>\n";
      std::string label = row.name;
      for (std::size_t axis = 0; axis < 4; ++axis) {
        if (row.held_until[axis] != 0) label += std::string(" [") + kAxisNames[axis] + " held]";
      }
      svg << "<text x=\"" << Number(x + 3) << "\" y=\"" << Number(y + std::min(h, 13.0) - 2)
          << "\">" << Escaped(label) << "</text>\n";
    }
    svg << "</g>\n";
    x0 += kPanelWidth + kGap;
  }
  const double legend_y = kHeader + panel_height + kFooter;
  svg << "<rect x=\"" << Number(kGap) << "\" y=\"" << Number(legend_y - 10)
      << "\" width=\"12\" height=\"10\" fill=\"#cfe3ff\" stroke=\"#4a4a4a\"/>\n"
      << "<text x=\"" << Number(kGap + 18) << "\" y=\"" << Number(legend_y)
      << "\">moved in this step</text>\n"
      << "<rect x=\"" << Number(kGap + 150) << "\" y=\"" << Number(legend_y - 10)
      << "\" width=\"12\" height=\"10\" fill=\"#ffffff\" stroke=\"#d62728\" stroke-width=\"2\" "
         "stroke-dasharray=\"3 2\"/>\n"
      << "<text x=\"" << Number(kGap + 168) << "\" y=\"" << Number(legend_y)
      << "\">held at its minimum</text>\n</svg>\n";
  return svg.str();
}

}  // namespace fitwell::cli
