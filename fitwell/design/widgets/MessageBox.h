#pragma once

// The platform's message box: it shows a text with a title, buttons and an icon, and returns the
// button the user pressed.

#include <fitwell/Export.h>

#include <string>
#include <string_view>

namespace fitwell::widgets {

enum class MessageButtons { OK, OKCancel };
enum class MessageIcon { Question, Information, Exclamation };
enum class MessageAnswer { OK, Cancel };

FITWELL_EXPORT std::string_view NameOf(MessageButtons buttons);
FITWELL_EXPORT std::string_view NameOf(MessageIcon icon);
FITWELL_EXPORT std::string_view NameOf(MessageAnswer answer);

struct FITWELL_EXPORT Message {
  std::string text;
  std::string title;
  MessageButtons buttons = MessageButtons::OK;
  MessageIcon icon = MessageIcon::Information;
};

// The platform's MessageBox.
class FITWELL_EXPORT MsgBox {
 public:
  virtual ~MsgBox() = default;
  virtual MessageAnswer Show(const Message& message) = 0;
};

}  // namespace fitwell::widgets
