#pragma once

// The container of one Fitwell control on a Qt form. Its members are the form's: the form itself
// followed by its child widgets in child order (the Fitwell controls' own widgets among them), and
// child objects that carry the type property (a timer). A child widget that is a window of its own
// is another form. The members of a form are shared by the
// containers of all its controls and keep their identity while their objects live.

#include <fitwell/host/Container.h>
#include <fitwell/qt/host/QtMembers.h>
#include <fitwell/qt/host/QtScreen.h>
#include <fitwell/qt/host/QtWindowSystem.h>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace fitwell::qt {

// The members of one form; one per form, found through the form.
class QtFormSite {
 public:
  static std::shared_ptr<QtFormSite> Of(QWidget& form);

  QtFormSite(QWidget& form, QtWindowSystem& windows);
  QtFormSite(const QtFormSite&) = delete;
  QtFormSite& operator=(const QtFormSite&) = delete;

  // The members as the form holds them now. A span handed out earlier stays valid until the
  // members have changed twice.
  std::span<const std::shared_ptr<Member>> Members();
  const std::shared_ptr<QtForm>& form() const { return form_; }
  // The member of a child object, or null when it is none.
  std::shared_ptr<Member> MemberOf(QObject& object);
  const QtScreen& screen() const { return screen_; }
  QtWindowSystem& windows() const { return windows_; }

 private:
  static bool IsMember(const QObject& child);

  QPointer<QWidget> form_widget_;
  QtWindowSystem& windows_;
  // The receiver of the members' destroyed signals, so that none arrives once the site is gone.
  QObject context_;
  QtScreen screen_;
  std::shared_ptr<QtForm> form_;
  std::map<const QObject*, std::shared_ptr<Member>> known_;
  std::vector<const QObject*> listed_;
  std::vector<std::shared_ptr<Member>> members_;
  std::vector<std::shared_ptr<Member>> previous_members_;
};

class QtContainer : public Container {
 public:
  // own is the widget that stands for the control on its form, and follows SetOwnSize; may be
  // null.
  QtContainer(QWidget& form, QWidget* own, bool user_mode);

  bool UserMode() const override { return user_mode_; }
  std::span<const std::shared_ptr<Member>> ParentControls() const override;
  void PropertyChanged() override;
  void SetOwnSize(Twips width, Twips height) override;
  const Screen& TheScreen() const override { return site_->screen(); }
  // The thread's window system. Form size enforcement reaches it here also when it only gives
  // the form's hooked window new limits, so the window is asked for them again once the current
  // event is over.
  WindowSystem& Windows() override;

  void set_user_mode(bool user_mode) { user_mode_ = user_mode; }
  QtFormSite& site() const { return *site_; }
  QtForm& form() const { return *site_->form(); }
  QWidget* own_widget() const { return own_.data(); }
  int property_changed_count() const { return property_changed_count_; }
  // Called at each property-changed notification, after it is counted.
  void set_property_changed_handler(std::function<void()> handler) {
    on_property_changed_ = std::move(handler);
  }

 private:
  std::shared_ptr<QtFormSite> site_;
  QPointer<QWidget> own_;
  bool user_mode_;
  int property_changed_count_ = 0;
  std::function<void()> on_property_changed_;
};

}  // namespace fitwell::qt
