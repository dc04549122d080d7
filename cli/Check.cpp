#include <cli/Check.h>

#include <cli/FormFileIo.h>
#include <cli/PrintableText.h>
#include <cli/Stage.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/TextCase.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace fitwell::cli {

namespace {

Twips GivenLength(float length, const FormSize& size) {
  const double rounded = std::nearbyint(static_cast<double>(length));
  if (!(rounded >= 1 && rounded <= std::numeric_limits<Twips>::max())) {
    throw CLI::ValidationError("--size", "a form size to check must lie between 1 and " +
                                             std::to_string(std::numeric_limits<Twips>::max()) +
                                             " twips, got " + ShortestFloatText(size.width) + "x" +
                                             ShortestFloatText(size.height));
  }
  return static_cast<Twips>(rounded);
}

std::string SizeText(const design::PreviewSize& size) {
  return size.title + " " + std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace

std::vector<CheckedSize> CheckForm(const FormFile& form, const std::vector<FormSize>& given) {
  std::vector<design::PreviewSize> sizes;
  std::vector<design::PreviewSize> given_sizes;
  for (const FormSize& size : given) {
    given_sizes.push_back({"given", GivenLength(size.width, size), GivenLength(size.height, size)});
  }

  Stage stage(form, true);
  stage.Play(Step{.op = StepOp::Open});
  stage.Play(Step{.op = StepOp::Load});
  const auto instances = stage.Instances();
  if (instances.empty()) {
    throw InvalidFileError(form.form.name + " has no Fitwell member: there are no rules to check");
  }
  Fitwell& control = *instances.front().second;
  const auto& geometry = stage.host_form().geometry();
  const Twips design_width = RoundToInt32(geometry.width.value_or(0));
  const Twips design_height = RoundToInt32(geometry.height.value_or(0));
  const auto [minimum_width, minimum_height] = design::HeldMinimum(control);
  // The sizes the live preview draws, but for the last: the largest the window can be.
  sizes = design::PreviewSizes(design_width, design_height, minimum_width, minimum_height);
  sizes.pop_back();
  // A form outside its limits never shows at its design size: its window's first showing holds it.
  if (const auto first_show = stage.FirstShowSize()) {
    sizes.push_back(
        {"first show", RoundToInt32(first_show->first), RoundToInt32(first_show->second)});
  }
  if (control.EnforceFormSize() == kTrue && control.MaxFormSizeX() > 0 &&
      control.MaxFormSizeY() > 0) {
    sizes.push_back({"maximum", control.MaxFormSizeX(), control.MaxFormSizeY()});
  } else {
    sizes.push_back({"screen", RoundToInt32(form.screen.width), RoundToInt32(form.screen.height)});
  }
  sizes.insert(sizes.end(), given_sizes.begin(), given_sizes.end());

  // A size is checked once, under every name it has: minimum/design.
  std::vector<design::PreviewSize> unique;
  for (const design::PreviewSize& size : sizes) {
    const auto same = std::find_if(unique.begin(), unique.end(), [&](const auto& before) {
      return before.width == size.width && before.height == size.height;
    });
    if (same == unique.end()) {
      unique.push_back(size);
    } else if (same->title != size.title) {
      same->title += "/" + size.title;
    }
  }
  // A contained member's place is in its container's coordinates.
  std::unordered_map<std::string, std::string, CaseInsensitiveHash, CaseInsensitiveEqual> holders;
  for (const MemberSpec& member : form.members) {
    if (!member.container || !member.name) continue;
    std::string key = *member.name;
    if (member.index) key += "." + std::to_string(*member.index);
    holders[key] = *member.container;
  }
  const auto container_of = [&](std::string_view key) {
    const auto found = holders.find(std::string(key));
    return found == holders.end() ? std::string() : found->second;
  };
  std::vector<CheckedSize> checked;
  for (const design::PreviewedForm& previewed : design::PreviewLayout(
           stage.members(), *control.ResizeObjects(), unique, {}, {}, container_of)) {
    checked.push_back({previewed.size, previewed.findings});
  }
  return checked;
}

bool PrintCheck(const std::vector<CheckedSize>& checked, bool json, std::ostream& out) {
  bool clean = true;
  for (const CheckedSize& at : checked) {
    for (const design::LayoutFinding& finding : at.findings) {
      clean = false;
      if (json) {
        nlohmann::ordered_json line{{"control", finding.control},
                                    {"size", at.size.title},
                                    {"width", at.size.width},
                                    {"height", at.size.height},
                                    {"problem", design::KindName(finding.kind)}};
        if (!finding.other.empty()) line["other"] = finding.other;
        line["text"] = finding.text;
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
      } else {
        out << Printable(finding.control) << " at " << SizeText(at.size) << ": "
            << Printable(finding.text) << '\n';
      }
    }
  }
  if (clean && !json) {
    out << "no findings at";
    for (std::size_t i = 0; i < checked.size(); ++i) {
      out << (i == 0 ? " " : ", ") << SizeText(checked[i].size);
    }
    out << '\n';
  }
  return clean;
}

}  // namespace fitwell::cli
