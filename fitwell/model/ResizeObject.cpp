#include <fitwell/model/ResizeObject.h>

#include <fitwell/host/Conversions.h>

#include <array>

namespace fitwell {

namespace {

// The amount as a percentage: the hundredfold rounded to a 32-bit float.
std::string PercentText(Amount amount) {
  return FloatText(static_cast<float>(static_cast<double>(amount) * 100.0));
}

std::string Describe(std::int32_t action, Amount amount, const char* with_form,
                     const char* percent_prefix) {
  switch (action) {
    case kActionFixed:
      return "Fixed";
    case kActionWithForm:
      return with_form;
    case kActionPercentage:
      return percent_prefix + PercentText(amount) + " of Form";
    default:
      return "";
  }
}

// What each axis says of following the form, whole or in part, by Edge.
struct DescTexts {
  const char* with_form;
  const char* percent_prefix;
};
// The Top text has never carried the percent sign; stored forms and users see it this way.
constexpr std::array<DescTexts, 4> kDescTexts = {{
    {"Relative to Form", "Relative to %"},
    {"Relative to Form", "Relative to "},
    {"Resize with Form", "Relative to %"},
    {"Resize with Form", "Relative to %"},
}};

}  // namespace

std::string ResizeObject::ActionDesc(Edge edge) const {
  const RuleAxis& axis = AxisAt(edge);
  const DescTexts& texts = kDescTexts[IndexOf(edge)];
  return Describe(axis.action, axis.amount, texts.with_form, texts.percent_prefix);
}

}  // namespace fitwell
