#pragma once

// The container of one Fitwell control on a Win32 form. The form is a top-level window (a dialog
// made from a template, or a window made in code). Its members are the form itself followed by its
// child windows at any depth, in the order of a walk that lists a window before the windows inside
// it, each level in the platform's order of child windows (the order they were made in, a
// dialog template's order). The walk goes inside a child dialog (a tab control's page), a group
// box, a static frame and a tab control, where a program places controls as children; the other
// windows' children are their own (a combo box's edit). Left and Top are in the coordinates of the
// window's own parent. A window without a name of its program's and without a control identifier
// (0 or the -1 of a static label), and a window with the name (and index) of one listed before
// it, are not members: they get no rule, and Fitwell does not move them.
//
// The form's site hooks the form's window (SetWindowSubclass) for the form's events and ends with
// the window (WM_NCDESTROY). A form whose first showing finds it outside the size limits its
// window answers (WM_GETMINMAXINFO) is brought within them once that showing is over, as a drag
// of its border would be.

#include <fitwell/Export.h>
#include <fitwell/host/Container.h>
#include <fitwell/win32/Win32Members.h>
#include <fitwell/win32/Win32ResizePass.h>
#include <fitwell/win32/Win32WindowSystem.h>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fitwell::win32 {

// The members of one form; one per form window.
class FITWELL_EXPORT Win32FormSite {
 public:
  // The site of a top-level window, made on first use with the form's name; the name given later
  // is not used.
  static std::shared_ptr<Win32FormSite> Of(WindowHandle form, const std::string& name = "Form1");
  // The site of the window when it has one.
  static std::shared_ptr<Win32FormSite> Find(WindowHandle form);

  ~Win32FormSite();
  Win32FormSite(const Win32FormSite&) = delete;
  Win32FormSite& operator=(const Win32FormSite&) = delete;

  std::span<const std::shared_ptr<Member>> Members();
  const std::shared_ptr<Win32Form>& form() const { return form_; }
  // The member of a child window, or null when it is none.
  std::shared_ptr<Member> MemberOf(WindowHandle window);
  const Win32Screen& screen() const { return screen_; }
  Win32ResizePass& pass() { return pass_; }

  // What the program calls a child window; it keys the window's rule.
  void SetNaming(WindowHandle window, Naming naming);
  const Naming* NamingOf(WindowHandle window) const;

  // Whether Load has been raised since the window was made; true from the start for a window
  // that was shown already.
  bool loaded() const { return loaded_; }

  // Called when the form's window ends (WM_NCDESTROY), after Unload; returns what RemoveListener
  // takes.
  int AddEndListener(std::function<void()> ended);
  void RemoveEndListener(int id);

  // Brings the form within the size limits its window answers now: one resize where its size is
  // outside them, none within.
  void HoldWithinLimits();

  // Destroys the windows of this thread's forms that are still open, each ending as it does when
  // its program destroys it.
  static void CloseAll();

 private:
  Win32FormSite(WindowHandle form, const std::string& name);
  friend struct SiteHook;
  void ListChildren(WindowHandle holder, std::vector<WindowHandle>& listed,
                    std::vector<std::string>& keys);
  void Ended();
  // The first showing raises Resize always; a WM_SIZE only for a new size or window state, as
  // showing a window sends one without either.
  void RaiseResizeIfChanged(bool always);

  struct Shape {
    long width = 0;
    long height = 0;
    int state = 0;
    bool operator==(const Shape&) const = default;
  };

  WindowHandle window_;
  Win32Screen screen_;
  Win32ResizePass pass_;
  std::shared_ptr<Win32Form> form_;
  bool loaded_;
  Shape raised_at_;
  std::map<WindowHandle, Naming> namings_;
  std::map<WindowHandle, std::shared_ptr<Member>> known_;
  std::vector<WindowHandle> listed_;
  std::vector<std::shared_ptr<Member>> members_;
  std::vector<std::shared_ptr<Member>> previous_members_;
  std::map<int, std::function<void()>> end_listeners_;
  int next_listener_ = 1;
};

class FITWELL_EXPORT Win32Container : public Container {
 public:
  Win32Container(std::shared_ptr<Win32FormSite> site, bool user_mode);

  bool UserMode() const override { return user_mode_; }
  std::span<const std::shared_ptr<Member>> ParentControls() const override;
  void PropertyChanged() override;
  // The control has no window of its own on a Win32 form: nothing to size.
  void SetOwnSize(Twips, Twips) override {}
  const Screen& TheScreen() const override { return site_->screen(); }
  WindowSystem& Windows() override { return Win32WindowSystem::ForThisThread(); }
  void BeginResizePass() override { site_->pass().Begin(); }
  void EndResizePass() override { site_->pass().End(); }

  Win32FormSite& site() const { return *site_; }
  int property_changed_count() const { return property_changed_count_; }
  void set_property_changed_handler(std::function<void()> handler) {
    on_property_changed_ = std::move(handler);
  }

 private:
  std::shared_ptr<Win32FormSite> site_;
  bool user_mode_;
  int property_changed_count_ = 0;
  std::function<void()> on_property_changed_;
};

}  // namespace fitwell::win32
