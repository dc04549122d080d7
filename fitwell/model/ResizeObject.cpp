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
  return Describe(settings_->left_position_action, settings_->left_percentage_amount,
                  "Relative to Form", "Relative to %");
}

// The Top text has never carried the percent sign; stored forms and users see it this way.
std::string ResizeObject::TopPositionActionDesc() const {
  return Describe(settings_->top_position_action, settings_->top_percentage_amount,
                  "Relative to Form", "Relative to ");
}

std::string ResizeObject::WidthResizeActionDesc() const {
  return Describe(settings_->width_resize_action, settings_->width_percentage_amount,
                  "Resize with Form", "Relative to %");
}

std::string ResizeObject::HeightResizeActionDesc() const {
  return Describe(settings_->height_resize_action, settings_->height_percentage_amount,
                  "Resize with Form", "Relative to %");
}

}  // namespace fitwell
