/*
 * Turns the message box enumerations into fixed words; the views point at string literals, so they
 * stay valid for the whole run.
 */
#include <fitwell/design/widgets/MessageBox.h>

namespace fitwell::widgets {

std::string_view NameOf(MessageButtons buttons) {
  return buttons == MessageButtons::OK ? "OK" : "OKCancel";
}

std::string_view NameOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Question:
      return "question";
    case MessageIcon::Information:
      return "information";
    case MessageIcon::Exclamation:
      return "exclamation";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

std::string_view NameOf(MessageAnswer answer) {
  return answer == MessageAnswer::OK ? "OK" : "Cancel";
}

}  // namespace fitwell::widgets
