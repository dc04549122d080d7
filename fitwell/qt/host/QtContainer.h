#pragma once

// The container of one Fitwell control on a Qt form. The form is the top-level window of the
// widget the control sits on. Its members are the form itself followed by the widgets a developer
// placed on it, at any depth, in the order of a walk that lists a widget before the widgets inside
// it:
// - the form's child widgets, or on a QMainWindow those of its central widget;
// - inside a plain QWidget, a plain QFrame or a QGroupBox, its child widgets; inside a QTabWidget,
//   a QStackedWidget or a QToolBox, the child widgets of each page; inside a QScrollArea, the child
//   widgets of its contents. Left and Top are in the coordinates of the widget's own parent.
// - child objects that carry the type property (a timer), and child windows, which are other forms
//   (nothing inside them is listed).
// Not members: Qt's own inner widgets (those of any other widget class, such as a spin box's line
// edit, a scroll area's bars, a tab widget's bar; widgets named "qt_..."; size grips), widgets
// whose geometry a layout or their parent owns (a widget in a layout, a page, the central widget,
// bars and docks of a main window), and a widget without an objectName or with the name (and index)
// of one listed before it: it gets no rule, and one warning says so. The members of a form are
// shared by the containers of all its controls and keep their identity while their objects live.

#include <fitwell/Export.h>
#include <fitwell/host/Container.h>
#include <fitwell/qt/host/QtMembers.h>
#include <fitwell/qt/host/QtResizePass.h>
#include <fitwell/qt/host/QtScreen.h>
#include <fitwell/qt/host/QtWindowSystem.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace fitwell::qt {

// The page of holder that widget lies on, counted from 0, where holder is a QTabWidget, a
// QStackedWidget or a QToolBox, which show one page at a time; none for any other holder.
FITWELL_EXPORT std::optional<std::int32_t> PageOf(const QWidget& holder, const QWidget& widget);

// The contents of holder where it is a QScrollArea that keeps their own size (widgetResizable
// off), so that they are the area its widgets lie in; null for any other widget, and for a scroll
// area that resizes its contents to its own box.
FITWELL_EXPORT const QWidget* FixedContentsOf(const QWidget& holder);

// The members of one form; one per form, found through any widget on it.
class FITWELL_EXPORT QtFormSite {
 public:
  static std::shared_ptr<QtFormSite> Of(QWidget& widget);

  QtFormSite(QWidget& form, QtWindowSystem& windows);
  ~QtFormSite();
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
  // The resize passes over the members, shared by the form's controls.
  QtResizePass& pass() const { return *pass_; }

  // Called once the current event is over when widgets have joined or left the widgets that hold
  // members; several changes meanwhile make one call. Returns what RemoveListener takes.
  int AddListener(std::function<void()> changed);
  void RemoveListener(int id);

 private:
  class ChildWatcher;
  void ListChildren(QWidget& holder, std::vector<const QObject*>& listed,
                    std::unordered_set<std::string>& keys);
  bool HasUsableName(QWidget& widget, std::unordered_set<std::string>& keys);
  bool WasListed(const QObject* child) const;
  void Watch(QWidget& holder);
  void Warn(QWidget& widget, const QString& why);
  void NotifyListeners();

  QPointer<QWidget> form_widget_;
  QtWindowSystem& windows_;
  QtScreen screen_;
  std::shared_ptr<QtResizePass> pass_;
  std::shared_ptr<QtForm> form_;
  // The member of each object, kept while the object lives; an object that is gone is known by
  // the null pointer, so that a new object at its address becomes another member.
  struct Known {
    QPointer<QObject> object;
    std::shared_ptr<Member> member;
  };
  std::map<const QObject*, Known> known_;
  std::vector<const QObject*> listed_;
  std::vector<std::shared_ptr<Member>> members_;
  std::vector<std::shared_ptr<Member>> previous_members_;
  // The widgets whose children are watched, and the warning each badly named widget got last.
  std::map<const QObject*, QPointer<QObject>> watched_;
  std::map<const QObject*, std::pair<QPointer<QObject>, QString>> warned_;
  std::map<int, std::function<void()>> listeners_;
  int next_listener_ = 1;
  bool notify_pending_ = false;
  QPointer<ChildWatcher> watcher_;
};

class FITWELL_EXPORT QtContainer : public Container {
 public:
  // own is the widget that stands for the control on its form, and follows SetOwnSize; may be
  // null. The form is the window of the widget given.
  QtContainer(QWidget& form, QWidget* own, bool user_mode);
  // In the site given, for a form that is not a window of its own: one being designed inside
  // Qt Designer's window.
  QtContainer(std::shared_ptr<QtFormSite> site, QWidget* own, bool user_mode);

  bool UserMode() const override { return user_mode_; }
  std::span<const std::shared_ptr<Member>> ParentControls() const override;
  void PropertyChanged() override;
  void SetOwnSize(Twips width, Twips height) override;
  const Screen& TheScreen() const override { return site_->screen(); }
  // The thread's window system. Form size enforcement reaches it here also when it only gives
  // the form's hooked window new limits, so the window is asked for them again once the current
  // event is over.
  WindowSystem& Windows() override;
  // The form's widgets take the writes of a pass once each (QtResizePass).
  void BeginResizePass() override { site_->pass().Begin(); }
  void EndResizePass() override { site_->pass().End(); }

  void set_user_mode(bool user_mode) { user_mode_ = user_mode; }
  QtFormSite& site() const { return *site_; }
  QtForm& form() const { return *site_->form(); }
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
