#include <fitwell/qt/host/QtContainer.h>

#include <fitwell/host/Conversions.h>

namespace fitwell::qt {

namespace {

// Holds a form's site as a child of the form, so that every container of the form finds the same
// one and the site goes with the form's last container or the form, whichever is later.
class SiteHolder : public QObject {
 public:
  SiteHolder(QWidget& form, std::shared_ptr<QtFormSite> site)
      : QObject(&form), site_(std::move(site)) {}
  const std::shared_ptr<QtFormSite>& site() const { return site_; }

 private:
  std::shared_ptr<QtFormSite> site_;
};

}  // namespace

std::shared_ptr<QtFormSite> QtFormSite::Of(QWidget& form) {
  for (QObject* child : form.children()) {
    if (auto* holder = dynamic_cast<SiteHolder*>(child)) return holder->site();
  }
  auto site = std::make_shared<QtFormSite>(form, QtWindowSystem::ForThisThread());
  new SiteHolder(form, site);
  return site;
}

QtFormSite::QtFormSite(QWidget& form, QtWindowSystem& windows)
    : form_widget_(&form),
      windows_(windows),
      form_(std::make_shared<QtForm>(form, screen_, windows)) {}

bool QtFormSite::IsMember(const QObject& child) {
  return child.isWidgetType() || child.property(kTypeProperty).isValid();
}

std::shared_ptr<Member> QtFormSite::MemberOf(QObject& object) {
  if (!IsMember(object)) return nullptr;
  auto& member = known_[&object];
  if (!member) {
    auto* window = qobject_cast<QWidget*>(&object);
    if (window != nullptr && window->isWindow()) {
      member = std::make_shared<QtForm>(*window, screen_, windows_);
    } else {
      member = std::make_shared<QtControl>(object, screen_);
    }
    // A new object at the same address is another member.
    QObject::connect(&object, &QObject::destroyed, &context_,
                     [this, &object] { known_.erase(&object); });
  }
  return member;
}

std::span<const std::shared_ptr<Member>> QtFormSite::Members() {
  std::vector<const QObject*> listed;
  if (form_widget_) {
    for (const QObject* child : form_widget_->children()) {
      if (IsMember(*child)) listed.push_back(child);
    }
  }
  if (listed == listed_ && !members_.empty()) return members_;
  std::vector<std::shared_ptr<Member>> members;
  members.push_back(form_);
  for (const QObject* child : listed) members.push_back(MemberOf(const_cast<QObject&>(*child)));
  // A caller may still walk the span of the last list.
  previous_members_ = std::move(members_);
  members_ = std::move(members);
  listed_ = std::move(listed);
  return members_;
}

QtContainer::QtContainer(QWidget& form, QWidget* own, bool user_mode)
    : site_(QtFormSite::Of(form)), own_(own), user_mode_(user_mode) {}

std::span<const std::shared_ptr<Member>> QtContainer::ParentControls() const {
  return site_->Members();
}

void QtContainer::PropertyChanged() {
  ++property_changed_count_;
  if (on_property_changed_) on_property_changed_();
}

void QtContainer::SetOwnSize(Twips width, Twips height) {
  if (!own_) return;
  const Screen& screen = TheScreen();
  own_->resize(TwipsToPixels(width, screen.TwipsPerPixelX()),
               TwipsToPixels(height, screen.TwipsPerPixelY()));
}

WindowSystem& QtContainer::Windows() {
  QtWindowSystem& windows = site_->windows();
  if (QWidget* form = site_->form()->widget()) {
    windows.ScheduleTrackingLimits(windows.HandleOf(*form));
  }
  return windows;
}

}  // namespace fitwell::qt
