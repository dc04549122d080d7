#pragma once

// A form file's form as real Win32 windows: a top-level window of the file's outer size, one child
// window per placed member (its type mapped to a standard window class: a TextBox an EDIT, a
// CommandButton, CheckBox, OptionButton or Frame a BUTTON of that style, a Label a STATIC, a
// ListBox a LISTBOX, a ComboBox a COMBOBOX, anything else a framed STATIC), named and typed as the
// file names them, inside its container's window; and a Fitwell control per Fitwell member, each
// in a container of its own, loaded from its stored bag as the in-memory stage loads it. A member
// without a place (a timer), another form and a Fitwell member have no window. Lengths go through
// the form's DPI; the file's screen is not used.
//
// The form's members change as a program changes its child windows: a member added is a window
// made, in its place among its siblings; an edit moves or renames the window; a member removed is
// its window destroyed.

#include <cli/formfile/FormFile.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/FitwellEvents.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/win32/Win32Container.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::cli::win32 {

class FormWindows {
 public:
  // The handler of a Fitwell member's events, by the member's name; null: none. It outlives the
  // form.
  using EventsFor = std::function<FitwellEvents*(const std::string& control)>;

  // The form is not shown yet.
  explicit FormWindows(const FormFile& file, const EventsFor& events_for = {});
  ~FormWindows();
  FormWindows(const FormWindows&) = delete;
  FormWindows& operator=(const FormWindows&) = delete;

  WindowHandle form() const { return form_; }
  const Screen& screen() const { return site_->screen(); }
  // The Fitwell controls in member order, with their member names.
  std::vector<std::pair<std::string, Fitwell*>> Controls() const;
  // The members as the controls see them, the form first.
  std::span<const std::shared_ptr<Member>> Members() const;
  // The failures that reached the platform from the controls, oldest first.
  const std::vector<std::string>& errors() const { return errors_; }

  // Shows the form: its first showing raises Load, then Resize, at its own size; bringing a form
  // outside its limits within them waits for Settle.
  void Show();
  // Lets the messages that wait run.
  static void Settle();
  // Resizes the form to this outer size, held within its limits as the window manager holds it,
  // and lets the messages that follow run.
  void ResizeTo(Twips width, Twips height);
  // Destroys the form's window, as its program does when the form is unloaded: that raises Unload.
  void Close();

  // The control of the Fitwell member named control, or of the first Fitwell member; raises
  // fitwell::Error when there is none.
  Fitwell& Control(const std::optional<std::string>& control);
  // The automation object of that control, which a host program's calls go through.
  dispatch::FitwellDispatch& Automation(const std::optional<std::string>& control);
  // Saves the control into bag, ends it and makes it anew from what it saved, as a form
  // reopened at design time does.
  void Reopen(const std::optional<std::string>& control, memory::InMemoryPropertyBag& bag);

  // A member made at the 1-based position at among the members (absent: after the last).
  void AddMember(const MemberSpec& described, std::optional<std::int32_t> at);
  // Renames the member's window or moves it; raises fitwell::Error for a member not on the form.
  void EditMember(const std::string& name, std::optional<std::int32_t> index,
                  const MemberEdit& edit);
  void RemoveMember(const std::string& name, std::optional<std::int32_t> index);

 private:
  struct Instance {
    std::string name;
    std::unique_ptr<fitwell::win32::Win32Container> container;
    std::shared_ptr<Fitwell> control;
    std::shared_ptr<dispatch::FitwellDispatch> automation;
    FitwellEvents* events = nullptr;
  };
  // A member of the file, in the order the file and the member steps give; window is 0 for one
  // without a window.
  struct Placed {
    MemberSpec::Kind kind;
    std::string type;
    std::optional<std::string> name;
    std::optional<std::int32_t> index;
    WindowHandle window = 0;
  };

  // Makes the window of a member with a place inside its container's window; 0 for a member that
  // has none.
  WindowHandle MakeWindow(const MemberSpec& described);
  // Creates the control, connected to its events' handler: loaded from stored, or newly placed.
  void Create(Instance& instance, const BagEntries* stored);
  Instance& InstanceFor(const std::optional<std::string>& control);
  std::vector<Placed>::iterator Find(const std::string& name, std::optional<std::int32_t> index);
  template <class Call>
  void Deliver(Call&& call);

  std::vector<std::string> errors_;
  WindowHandle form_ = 0;
  std::shared_ptr<fitwell::win32::Win32FormSite> site_;
  std::vector<Placed> placed_;
  int next_id_ = 1000;
  std::vector<std::unique_ptr<Instance>> instances_;
};

}  // namespace fitwell::cli::win32
