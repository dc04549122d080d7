/*
 * Turns a form's Qt widgets into the members that the resize rules work on, and tells listeners
 * when that set may have changed. A QtContainer is a control's view of it; a QtFormSite does the
 * listing, and Of shares one site among the containers of a window. Members walks the form
 * depth-first, leaves out widgets that a layout places or that lack a usable name, and reuses the
 * member made earlier for an object. The walk also puts an event filter on the holders, so that a
 * child joining or leaving queues a notice to the listeners.
 */
#include <fitwell/qt/host/QtContainer.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/TextCase.h>

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBox>

#include <algorithm>

namespace fitwell::qt {

namespace {

bool InLayout(const QLayout& layout, const QWidget& widget) {
  // The menu bar is kept apart from the layout's items, so the loop would not find it.
  if (layout.menuBar() == &widget) return true;
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->widget() == &widget) return true;
    // Widgets in a nested layout still have the outer layout's widget as parent, so the search has
    // to go down.
    if (const QLayout* inner = item->layout(); inner != nullptr && InLayout(*inner, widget)) {
      return true;
    }
  }
  return false;
}

// A layout owns the widget's geometry: the rules must not move it.
bool PlacedByLayout(const QWidget& widget) {
  const QWidget* parent = widget.parentWidget();
  // A parent with a layout is not enough: a widget that was never added to the layout keeps its
  // own position and can have a rule.
  return parent != nullptr && parent->layout() != nullptr && InLayout(*parent->layout(), widget);
}

// Parts of another widget that Qt makes and places itself.
bool IsQtsOwn(const QWidget& widget) {
  // An example is qt_scrollarea_viewport. Pages and scrolled contents below such parts are still
  // reached, through HoldersIn.
  return widget.objectName().startsWith(QLatin1String("qt_")) ||
         qobject_cast<const QSizeGrip*>(&widget) != nullptr;
}

bool IsExactly(const QWidget& widget, const QMetaObject& type) {
  // A cast would accept subclasses too: a QLabel is a QFrame, but what lies inside it is its own.
  return widget.metaObject() == &type;
}

// The widgets whose children a developer placed inside this one: itself for a plain container,
// the pages of a paged one, the contents of a scroll area; none for any other widget, whose
// children are its own.
std::vector<QWidget*> HoldersIn(QWidget& widget) {
  std::vector<QWidget*> holders;
  const auto pages = [&](auto& paged) {
    for (int i = 0; i < paged.count(); ++i) {
      if (QWidget* page = paged.widget(i)) holders.push_back(page);
    }
  };
  if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
    pages(*tabs);
  } else if (auto* stack = qobject_cast<QStackedWidget*>(&widget)) {
    pages(*stack);
  } else if (auto* box = qobject_cast<QToolBox*>(&widget)) {
    pages(*box);
  } else if (auto* scroll = qobject_cast<QScrollArea*>(&widget)) {
    if (QWidget* contents = scroll->widget()) holders.push_back(contents);
  } else if (qobject_cast<QGroupBox*>(&widget) != nullptr ||
             IsExactly(widget, QWidget::staticMetaObject) ||
             IsExactly(widget, QFrame::staticMetaObject)) {
    holders.push_back(&widget);
  }
  return holders;
}

// Where the form's own controls lie: on the form, or on a main window in its central widget.
std::vector<QWidget*> HoldersOfForm(QWidget& form) {
  if (auto* main = qobject_cast<QMainWindow*>(&form)) {
    QWidget* central = main->centralWidget();
    // The central widget does not become a member itself; it only supplies holders. A central text
    // editor supplies none, so such a form has no members but itself.
    return central != nullptr ? HoldersIn(*central) : std::vector<QWidget*>{};
  }
  return {&form};
}

// Builds the key that tells names apart: Text1 and TEXT1, both with index 2, get the same key,
// while Text1 without an index gets another.
std::string FoldedKey(const QObject& object) {
  std::string key = object.objectName().toStdString();
  if (const QVariant index = object.property(kIndexProperty); index.isValid()) {
    key += '.';
    key += index.toString().toStdString();
  }
  for (char& c : key) c = FoldCase(c);
  return key;
}

template <class Paged>
std::optional<std::int32_t> PageIn(const Paged& paged, const QWidget& widget) {
  for (int i = 0; i < paged.count(); ++i) {
    const QWidget* page = paged.widget(i);
    if (page != nullptr && page->isAncestorOf(&widget)) return i;
  }
  return std::nullopt;
}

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

std::optional<std::int32_t> PageOf(const QWidget& holder, const QWidget& widget) {
  if (const auto* tabs = qobject_cast<const QTabWidget*>(&holder)) return PageIn(*tabs, widget);
  if (const auto* stack = qobject_cast<const QStackedWidget*>(&holder)) {
    return PageIn(*stack, widget);
  }
  if (const auto* box = qobject_cast<const QToolBox*>(&holder)) return PageIn(*box, widget);
  return std::nullopt;
}

// Null for a resizable area as well as for other widgets: a resizable one sizes its contents
// itself.
const QWidget* FixedContentsOf(const QWidget& holder) {
  const auto* scroll = qobject_cast<const QScrollArea*>(&holder);
  return scroll != nullptr && !scroll->widgetResizable() ? scroll->widget() : nullptr;
}

// Tells the site when a widget joins or leaves a widget that holds members.
class QtFormSite::ChildWatcher : public QObject {
 public:
  explicit ChildWatcher(QtFormSite& site) : site_(site) {}

  bool eventFilter(QObject*, QEvent* event) override {
    const QObject* child =
        event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved
            ? static_cast<QChildEvent*>(event)->child()
            : nullptr;
    // Only a widget can join as a member with a place, and a child that leaves matters only when
    // it was listed: Qt's helper objects (a main window's animations) come and go as it resizes.
    // A child that leaves is being destroyed, so it is compared, not asked.
    if (child != nullptr &&
        (event->type() == QEvent::ChildAdded ? child->isWidgetType() : site_.WasListed(child))) {
      Schedule();
    }
    // False lets the event go on to the holder; the watcher only listens.
    return false;
  }

  void Schedule() {
    // Changes made before the event loop runs again share one notice: adding ten widgets in a row
    // calls the listeners once.
    if (pending_) return;
    pending_ = true;
    // Queued because ChildAdded arrives while the child is still being constructed, before it has
    // its name. Destroying the watcher drops the call.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Cleared first, so that a change made by a listener schedules another notice.
          pending_ = false;
          site_.NotifyListeners();
        },
        Qt::QueuedConnection);
  }

 private:
  QtFormSite& site_;
  bool pending_ = false;
};

std::shared_ptr<QtFormSite> QtFormSite::Of(QWidget& widget) {
  // Widgets of one window lead to the same site, because the search starts at their top-level
  // window.
  QWidget& form = *widget.window();
  for (QObject* child : form.children()) {
    // SiteHolder has no Q_OBJECT macro, so qobject_cast could not pick it out.
    if (auto* holder = dynamic_cast<SiteHolder*>(child)) return holder->site();
  }
  auto site = std::make_shared<QtFormSite>(form, QtWindowSystem::ForThisThread());
  new SiteHolder(form, site);
  return site;
}

QtFormSite::QtFormSite(QWidget& form, QtWindowSystem& windows)
    : form_widget_(&form),
      windows_(windows),
      pass_(std::make_shared<QtResizePass>(screen_)),
      form_(std::make_shared<QtForm>(form, screen_, windows)),
      watcher_(new ChildWatcher(*this)) {}

QtFormSite::~QtFormSite() {
  // The watcher refers to this site; deleting it takes its filters off the holders and drops a
  // queued notice.
  delete watcher_.data();
}

int QtFormSite::AddListener(std::function<void()> changed) {
  const int id = next_listener_++;
  listeners_.emplace(id, std::move(changed));
  return id;
}

void QtFormSite::RemoveListener(int id) {
  listeners_.erase(id);
}

void QtFormSite::NotifyListeners() {
  // A listener may add or remove listeners.
  std::vector<int> ids;
  // With the ids copied, a listener removed by an earlier one is skipped, and one added meanwhile
  // waits for the next notice.
  for (const auto& [id, listener] : listeners_) ids.push_back(id);
  for (const int id : ids) {
    const auto found = listeners_.find(id);
    if (found != listeners_.end()) {
      // The copy keeps the function alive if it removes itself while running.
      const std::function<void()> listener = found->second;
      listener();
    }
  }
}

bool QtFormSite::WasListed(const QObject* child) const {
  return std::find(listed_.begin(), listed_.end(), child) != listed_.end();
}

void QtFormSite::Watch(QWidget& holder) {
  auto& watched = watched_[&holder];
  // Members comes here again on later listings; a holder already recorded keeps its filter.
  if (watched == &holder) return;
  watched = &holder;
  holder.installEventFilter(watcher_.data());
}

void QtFormSite::Warn(QWidget& widget, const QString& why) {
  auto& warned = warned_[&widget];
  // A reason is not repeated for the same widget, though the form is listed again and again; a
  // different reason is printed anew.
  if (warned.first == &widget && warned.second == why) return;
  warned = {&widget, why};
  const QString form = form_widget_ ? form_widget_->objectName() : QString();
  qWarning("fitwell: %s on %s %s: it gets no rule, and Fitwell does not move it",
           qUtf8Printable(
               widget.objectName().isEmpty()
                   ? QStringLiteral("the %1 at (%2, %3)")
                         .arg(QLatin1String(widget.metaObject()->className()))
                         .arg(widget.x())
                         .arg(widget.y())
                   : QStringLiteral("%1 (%2)").arg(
                         widget.objectName(), QLatin1String(widget.metaObject()->className()))),
           qUtf8Printable(form), qUtf8Printable(why));
}

bool QtFormSite::HasUsableName(QWidget& widget, std::unordered_set<std::string>& keys) {
  if (widget.objectName().isEmpty()) {
    Warn(widget, QStringLiteral("has no objectName"));
    return false;
  }
  // The first widget listed keeps the name. keys spans the whole form, so one name used on two tab
  // pages counts as a duplicate.
  if (!keys.insert(FoldedKey(widget)).second) {
    Warn(widget, QStringLiteral("has the name of a widget listed before it"));
    return false;
  }
  // Forgets the warning, so that a widget which loses its name again is reported again.
  warned_.erase(&widget);
  return true;
}

void QtFormSite::ListChildren(QWidget& holder, std::vector<const QObject*>& listed,
                              std::unordered_set<std::string>& keys) {
  Watch(holder);
  for (QObject* child : holder.children()) {
    if (!child->isWidgetType()) {
      // An object that is no widget counts when it carries the type property, and its name is not
      // checked.
      if (child->property(kTypeProperty).isValid()) listed.push_back(child);
      continue;
    }
    auto& widget = static_cast<QWidget&>(*child);
    // A child window is a member, but the walk does not go into it.
    if (widget.isWindow()) {
      listed.push_back(child);
      continue;
    }
    if (IsQtsOwn(widget)) continue;
    const bool fitwell = widget.property(kTypeProperty).toString() == QLatin1String("Fitwell");
    // The layout check comes first, so that a widget in a layout neither warns about its name nor
    // takes one. A Fitwell needs no name.
    if (!PlacedByLayout(widget) && (fitwell || HasUsableName(widget, keys))) {
      listed.push_back(child);
    }
    // This runs for unlisted widgets too: a group box in a layout cannot be moved by a rule, but
    // the widgets inside it can.
    for (QWidget* inner : HoldersIn(widget)) ListChildren(*inner, listed, keys);
  }
}

std::shared_ptr<Member> QtFormSite::MemberOf(QObject& object) {
  if (!object.isWidgetType() && !object.property(kTypeProperty).isValid()) return nullptr;
  Known& known = known_[&object];
  // A fresh entry has a null object and gets its member here; later calls return the same one, so
  // a member keeps its identity from one list to the next.
  if (!known.object) {
    known.object = &object;
    auto* window = qobject_cast<QWidget*>(&object);
    if (window != nullptr && window->isWindow()) {
      known.member = std::make_shared<QtForm>(*window, screen_, windows_);
    } else {
      known.member = std::make_shared<QtControl>(object, pass_);
    }
  }
  return known.member;
}

std::span<const std::shared_ptr<Member>> QtFormSite::Members() {
  std::vector<const QObject*> listed;
  if (form_widget_) {
    std::unordered_set<std::string> keys;
    if (auto* main = qobject_cast<QMainWindow*>(form_widget_.data())) {
      // A new central widget, or widgets added to it, change the members too.
      Watch(*main);
      if (QWidget* central = main->centralWidget()) Watch(*central);
    }
    for (QWidget* holder : HoldersOfForm(*form_widget_)) ListChildren(*holder, listed, keys);
  }
  // The test for an empty members_ matters at the first call on a form without widgets: both lists
  // are empty then, yet form_ has still to be added.
  if (listed == listed_ && !members_.empty()) return members_;
  std::erase_if(known_, [](const auto& entry) { return !entry.second.object; });
  std::vector<std::shared_ptr<Member>> members;
  members.reserve(1 + listed.size());
  // The form goes first; RulesEditor::FormPixels reads it from the front.
  members.push_back(form_);
  // MemberOf gives no null here, because ListChildren let through only widgets and objects with
  // the type property.
  for (const QObject* child : listed) members.push_back(MemberOf(const_cast<QObject&>(*child)));
  // A caller may still walk the span of the last list.
  previous_members_ = std::move(members_);
  // One earlier list is kept, so a span outlives one change of the list but not two.
  members_ = std::move(members);
  listed_ = std::move(listed);
  return members_;
}

QtContainer::QtContainer(QWidget& form, QWidget* own, bool user_mode)
    : site_(QtFormSite::Of(form)), own_(own), user_mode_(user_mode) {}

// Takes the site as given, which suits a form that is no top-level window: Of would go to the
// window around it.
QtContainer::QtContainer(std::shared_ptr<QtFormSite> site, QWidget* own, bool user_mode)
    : site_(std::move(site)), own_(own), user_mode_(user_mode) {}

std::span<const std::shared_ptr<Member>> QtContainer::ParentControls() const {
  return site_->Members();
}

void QtContainer::PropertyChanged() {
  // Counted before the call, so the handler already sees the new number.
  ++property_changed_count_;
  if (on_property_changed_) on_property_changed_();
}

void QtContainer::SetOwnSize(Twips width, Twips height) {
  if (!own_) return;
  const Screen& screen = TheScreen();
  // At 15 twips per pixel, 480 twips become 32 pixels.
  own_->resize(TwipsToPixels(width, screen.TwipsPerPixelX()),
               TwipsToPixels(height, screen.TwipsPerPixelY()));
}

WindowSystem& QtContainer::Windows() {
  QtWindowSystem& windows = site_->windows();
  // A request for the window system also schedules the form's tracking limits; with the form's
  // widget gone that step is left out.
  if (QWidget* form = site_->form()->widget()) {
    windows.ScheduleTrackingLimits(windows.HandleOf(*form));
  }
  return windows;
}

}  // namespace fitwell::qt
