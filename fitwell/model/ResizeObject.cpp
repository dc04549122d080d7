#include <fitwell/model/ResizeObject.h>

#include <fitwell/host/Conversions.h>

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

}  // namespace

std::string ResizeObject::LeftPositionActionDesc() const {
  return Describe(left_position_action_, left_percentage_amount_, "Relative to Form",
                  "Relative to %");
}

// The Top text has never carried the percent sign; stored forms and users see it this way.
std::string ResizeObject::TopPositionActionDesc() const {
  return Describe(top_position_action_, top_percentage_amount_, "Relative to Form", "Relative to ");
}

std::string ResizeObject::WidthResizeActionDesc() const {
  return Describe(width_resize_action_, width_percentage_amount_, "Resize with Form",
                  "Relative to %");
}

std::string ResizeObject::HeightResizeActionDesc() const {
  return Describe(height_resize_action_, height_percentage_amount_, "Resize with Form",
                  "Relative to %");
}

}  // namespace fitwell
