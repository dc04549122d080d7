#pragma once

// The platform's message box: it shows a text with a title, buttons and an icon, and returns the
// button the user pressed.

#include <string>
#include <string_view>

namespace fitwell::widgets {

enum class MessageButtons { OK, OKCancel };
enum class MessageIcon { Question, Information, Exclamation };
enum class MessageAnswer { OK, Cancel };

std::string_view NameOf(MessageButtons buttons);
std::string_view NameOf(MessageIcon icon);
std::string_view NameOf(MessageAnswer answer);

struct Message {
  std::string text;
  std::string title;
  MessageButtons buttons = MessageButtons::OK;
  MessageIcon icon = MessageIcon::Information;
};

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual MessageAnswer Show(const Message& message) = 0;
};

}  // namespace fitwell::widgets
