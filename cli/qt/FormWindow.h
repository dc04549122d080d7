#pragma once

// A form file's form as real widgets: the top-level form, one widget per member placed and
// captioned from the file, and a Fitwell control per Fitwell member, each in a container of its
// own, created and loaded as the in-memory stage does. Lengths go through the Qt screen's twips per
// pixel; the file's screen is not used.

#include <cli/formfile/FormFile.h>
#include <cli/qt/ShownForm.h>
#include <fitwell/control/AboutBox.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/host/QtContainer.h>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fitwell::cli::qt {

class FormWindow : public ShownForm {
 public:
  // Needs a QApplication. The form is not shown yet; each control has been loaded from its stored
  // bag (ReadProperties), or given InitProperties when the file has none, then its own size. While
  // the form runs (user_mode) the form size limits apply once its first showing is over. about is
  // the About box of every control; null: ShowAbout does nothing.
  FormWindow(const FormFile& file, bool user_mode, AboutBox* about = nullptr);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  QWidget& form() const override { return *form_; }
  bool user_mode() const { return user_mode_; }

  // The Fitwell controls in member order, with their member names.
  std::vector<std::pair<std::string, Fitwell*>> Controls() const override;
  // The control of a Fitwell member, or null.
  Fitwell* ControlNamed(const std::string& member_name) const;
  // The container of a Fitwell member's control, or null.
  fitwell::qt::QtContainer* ContainerOf(const std::string& member_name) const;
  // The widget of a member; null for a member without one (a timer) or no such member.
  QWidget* WidgetOf(const std::string& name,
                    std::optional<std::int32_t> index = std::nullopt) const;
  // The container's members as the controls see them, the form first.
  std::span<const std::shared_ptr<Member>> Members() const override;

  void ShowAtOwnSize() override;
  // Resizes the form to this outer size, held within its limits as the window manager holds it,
  // and lets the events that follow run, so that the controls have arranged the form.
  void ResizeTo(Twips width, Twips height) override;

  // The file with each Fitwell member's bag as its control writes it now (WriteProperties).
  FormFile Saved() const;

  // The failures that reached the platform from the controls, oldest first: while they were
  // created and loaded, and from the form's events.
  const std::vector<std::string>& errors() const override { return errors_; }

 private:
  struct Instance {
    std::string name;
    std::size_t member = 0;  // the place of its member in the file
    std::unique_ptr<fitwell::qt::QtContainer> container;
    std::shared_ptr<Fitwell> control;
    // What a host program reaches the control through.
    std::shared_ptr<dispatch::FitwellDispatch> automation;
  };

  void MakeMember(const MemberSpec& described, std::size_t position);
  void Create(Instance& instance, fitwell::qt::FitwellWidget& widget, const MemberSpec& described,
              AboutBox* about);
  template <class Call>
  void Deliver(Call&& call);

  FormFile file_;
  bool user_mode_;
  // Before the form, which reports to it until it is gone.
  std::vector<std::string> errors_;
  std::unique_ptr<QWidget> form_;
  std::vector<std::pair<std::size_t, QPointer<fitwell::qt::FitwellWidget>>> fitwell_widgets_;
  std::vector<std::unique_ptr<Instance>> instances_;
};

}  // namespace fitwell::cli::qt
