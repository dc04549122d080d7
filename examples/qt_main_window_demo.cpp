// A Qt main window of absolutely placed widgets, as Qt Designer's main window template gives one,
// kept in shape by Fitwell: the customer group and its boxes widen with the window, the tab widget
// takes the rest of the window and the widgets on its pages follow it, and the buttons keep to the
// bottom right corner. Run it on a desktop and drag the window's border, or render it:
//
//   fitwell_qt_main_window_demo --screenshot small.png --size 520x360 --screenshot big.png ...
//
// (sizes in pixels, the window's own size; without a display set QT_QPA_PLATFORM=offscreen).

#include <fitwell/qt/FitwellWidget.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Axis = fitwell::qt::FitwellRule::Axis;
using Action = fitwell::qt::FitwellRule::Action;

template <class Widget>
Widget* Place(const char* name, QRect place, Widget* widget) {
  widget->setObjectName(name);
  widget->setGeometry(place);
  return widget;
}

struct Screenshot {
  const char* path;
  QSize size;
};

// --screenshot PATH --size WxH, repeated; nothing else.
bool ParseScreenshots(int argc, char** argv, std::vector<Screenshot>& screenshots) {
  for (int i = 1; i < argc; i += 4) {
    int width = 0;
    int height = 0;
    if (i + 3 >= argc || std::strcmp(argv[i], "--screenshot") != 0 ||
        std::strcmp(argv[i + 2], "--size") != 0 ||
        std::sscanf(argv[i + 3], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
      std::fprintf(stderr, "usage: %s [--screenshot OUT.png --size WIDTHxHEIGHT]...\n", argv[0]);
      return false;
    }
    screenshots.push_back({argv[i + 1], QSize(width, height)});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  std::vector<Screenshot> screenshots;
  if (!ParseScreenshots(argc, argv, screenshots)) return 2;

  QMainWindow window;
  window.setObjectName("frmOrder");
  window.setWindowTitle("Order");
  window.menuBar()->addMenu("&File");
  window.menuBar()->addMenu("&Edit");
  window.statusBar()->showMessage("Ready");
  auto* central = new QWidget(&window);
  central->setObjectName("centralwidget");
  window.setCentralWidget(central);
  window.resize(520, 360);

  auto* customer = Place("fraCustomer", {8, 8, 504, 84}, new QGroupBox("Customer", central));
  Place("lblName", {10, 24, 60, 20}, new QLabel("Name:", customer));
  auto* name = Place("txtName", {76, 22, 418, 22}, new QLineEdit(customer));
  Place("lblEmail", {10, 52, 60, 20}, new QLabel("E-mail:", customer));
  auto* email = Place("txtEmail", {76, 50, 418, 22}, new QLineEdit(customer));

  auto* tabs = Place("tabOrder", {8, 100, 504, 160}, new QTabWidget(central));
  auto* items_page = new QWidget;
  items_page->setObjectName("pageItems");
  tabs->addTab(items_page, "Items");
  auto* items = Place("lstItems", {6, 6, 486, 116}, new QListWidget(items_page));
  items->addItems({"2 x Desk lamp", "1 x Office chair", "4 x Notebook"});
  auto* notes_page = new QWidget;
  notes_page->setObjectName("pageNotes");
  tabs->addTab(notes_page, "Notes");
  auto* notes = Place("txtNotes", {6, 6, 486, 116}, new QPlainTextEdit(notes_page));

  auto* ok = Place("cmdOK", {348, 268, 78, 26}, new QPushButton("OK", central));
  auto* cancel = Place("cmdCancel", {434, 268, 78, 26}, new QPushButton("Cancel", central));

  auto* fitwell = new fitwell::qt::FitwellWidget(central);
  for (QWidget* wide : {static_cast<QWidget*>(customer), static_cast<QWidget*>(name),
                        static_cast<QWidget*>(email)}) {
    fitwell->rule(wide).setAction(Axis::Width, Action::FollowChange);
  }
  for (QWidget* grows :
       {static_cast<QWidget*>(tabs), static_cast<QWidget*>(items), static_cast<QWidget*>(notes)}) {
    fitwell->rule(grows).setAction(Axis::Width, Action::FollowChange);
    fitwell->rule(grows).setAction(Axis::Height, Action::FollowChange);
  }
  for (QWidget* corner : {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) {
    fitwell->rule(corner).setAction(Axis::Left, Action::FollowChange);
    fitwell->rule(corner).setAction(Axis::Top, Action::FollowChange);
  }

  window.show();
  if (screenshots.empty()) return QApplication::exec();
  for (const Screenshot& screenshot : screenshots) {
    window.resize(screenshot.size);
    QApplication::processEvents();
    if (!window.grab().save(screenshot.path, "PNG")) {
      std::fprintf(stderr, "%s: could not write %s\n", argv[0], screenshot.path);
      return 1;
    }
  }
  return 0;
}
