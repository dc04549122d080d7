#pragma once

// fitwell-qt design: a form file or a Qt Designer form (.ui) opened in design mode with the
// property window of its first Fitwell control; Apply saves the file (in a .ui, only the Fitwells'
// settings strings).

#include <cli/files/RegularFile.h>
#include <cli/qt/FormWindow.h>
#include <cli/qt/UiForm.h>
#include <fitwell/about/FrmAbout.h>
#include <fitwell/about/XdgOpenDesktop.h>
#include <fitwell/design/Controls.h>
#include <fitwell/qt/design/ControlsView.h>
#include <fitwell/qt/design/QtMessageBox.h>
#include <fitwell/qt/design/QtModalHost.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::cli::qt {

// One form in design mode: the form as real widgets with its controls loaded from their stored
// bags, and the property window of the first Fitwell control, which holds the Controls page and
// "About...". The page's Apply saves the form file with every Fitwell member's bag as its control
// saves it then.
class DesignSession {
 public:
  // Needs a QApplication. A file that cannot be read, holds steps or has no Fitwell member raises
  // InvalidFileError.
  explicit DesignSession(std::filesystem::path path);
  ~DesignSession();
  DesignSession(const DesignSession&) = delete;
  DesignSession& operator=(const DesignSession&) = delete;

  // Shows the form and the property window.
  void Show();

  FormWindow& form() const { return *form_; }
  Fitwell& control() const { return *control_; }
  design::Controls& page() { return page_; }
  QWidget& property_window() const { return *property_window_; }
  fitwell::qt::ControlsView& controls_view() const { return *view_; }
  QPushButton& about_button() const { return *about_button_; }
  // Says, beside "About...", what a save waits for.
  QLabel& status() const { return *status_; }
  fitwell::qt::QtModalHost& modal() { return modal_; }
  fitwell::qt::QtMessageBox& messages() { return messages_; }

  // Writes the form file, holding its lock; while another program holds it, the status says so
  // and the windows keep drawing. A failure, or a file that another program changed since it was
  // opened, is reported in a message box and leaves the file as it was.
  void Save();

 private:
  std::filesystem::path path_;
  FileIdentity read_;         // the file as opened or last saved
  std::optional<UiForm> ui_;  // a .ui as opened or last saved
  // The Fitwell members' bags as the file stored them, by member position: a save keeps their
  // order, and refuses a bag whose rules could not be loaded.
  std::map<std::size_t, BagEntries> stored_bags_;
  fitwell::qt::QtMessageBox messages_;
  fitwell::qt::QtModalHost modal_;
  about::XdgOpenDesktop desktop_;
  about::FrmAbout about_;
  std::unique_ptr<FormWindow> form_;
  Fitwell* control_ = nullptr;
  design::Controls page_;
  std::unique_ptr<QWidget> property_window_;
  fitwell::qt::ControlsView* view_ = nullptr;
  QPushButton* about_button_ = nullptr;
  QLabel* status_ = nullptr;
};

// A picture of the design window with the definition dialog of one rule open.
struct DesignScreenshot {
  std::string path;  // the PNG file to write
  // The rule's key, as the lists show it (cmdGo(2)) or as it is stored (cmdGo.2); absent: the
  // first line.
  std::optional<std::string> line;
};

// Needs a QApplication. Runs the event loop until the property window closes; with a screenshot
// it opens the dialog, writes the picture, closes the dialog with Cancel and returns. Returns the
// process's exit status.
int DesignForm(const std::string& path, const std::optional<DesignScreenshot>& screenshot = {});

}  // namespace fitwell::cli::qt
