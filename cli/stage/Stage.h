#pragma once

// A form of a form file brought to life on the in-memory platform: the host form and its window,
// the container's members, and one Fitwell instance per Fitwell member once the form is opened.
// The stage plays the platform and the host program; each step says what they do.

#include <cli/formfile/FormFile.h>
#include <fitwell/about/FrmAbout.h>
#include <fitwell/about/RecordingDesktop.h>
#include <fitwell/about/RecordingUpdexa.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/design/Controls.h>
#include <fitwell/design/widgets/ModalHost.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/memory/InMemoryWindowSystem.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fitwell::cli {

class Stage {
 public:
  // What the host program saw of one step.
  struct Outcome {
    std::optional<std::string> error;  // the first failure that reached the container
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    std::optional<nlohmann::ordered_json> value;  // get
    std::optional<nlohmann::ordered_json> bag;    // save, reopen
    nlohmann::ordered_json message_boxes = nlohmann::ordered_json::array();
  };
  // Hands over each step's outcome once the step is over, with the stage in the state after it.
  using Report = std::function<void(std::size_t step_number, const Step& step, Outcome& outcome)>;

  // The file outlives the stage, which reads the members' stored bags from it.
  Stage(const FormFile& file, bool user_mode);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Plays one step. A window it shows modally closes at once, as by its close command.
  Outcome Play(const Step& step);
  // Plays the steps in order. A step that shows a window modally is over once the window is open;
  // the steps that follow run inside the modal showing until the window closes, and the rest of
  // the step's handler then belongs to the step that closed it.
  void PlayAll(const std::vector<Step>& steps, const Report& report);
  // The maker's web host the About boxes use.
  void SetWebHost(std::string host) { web_site_.set_host(std::move(host)); }

  // The outer size a user dragging the host form's border to width x height ends at, as the
  // window system holds it now: in whole pixels, within the form's limits and the screen.
  std::pair<float, float> DraggedSize(float width, float height) const;
  // The outer size the host form takes when a program resizes it to width x height on a screen of
  // whole pixels: in whole pixels, within the form's limits but not the screen's.
  std::pair<float, float> HeldSize(float width, float height) const;
  // The outer size the host form is brought to when it is first shown: a form in the normal state
  // whose size, in whole pixels, lies outside the limits its window is held to is resized within
  // them, each axis that is outside to the limit it passed (a first showing is not held to the
  // screen). Empty when the form is within them.
  std::optional<std::pair<float, float>> FirstShowSize() const;

  // The whole state after a step, as the simulate command prints it.
  nlohmann::ordered_json Snapshot() const;
  // Per instance, the property-changed notifications it raised during the last step.
  nlohmann::ordered_json Notifications() const;

  memory::InMemoryForm& host_form() { return *host_form_; }
  const memory::InMemoryContainer::Members& members() const { return *members_; }
  // The instance of a Fitwell member, or null before it is created.
  Fitwell* InstanceOf(const std::string& member_name) const;
  // The instances in member order, with their member names.
  std::vector<std::pair<std::string, Fitwell*>> Instances() const;

 private:
  class HostProgram;
  class SimulatedModal;
  class SimulatedMessageBox;
  // One Fitwell member's instance, with the container it is sited in and its host program.
  struct Instance {
    std::string name;
    std::shared_ptr<memory::InMemoryControl> member;
    std::unique_ptr<memory::InMemoryContainer> container;
    std::unique_ptr<HostProgram> program;
    std::unique_ptr<about::FrmAbout> about;
    std::shared_ptr<Fitwell> control;
    // What the host program reaches the control through.
    std::shared_ptr<dispatch::FitwellDispatch> automation;
  };

  // The platform reports a failure of a call into a control as an error of that control and goes
  // on; the step's error is the first such failure.
  template <class Call>
  static void Deliver(Outcome& outcome, Call&& call);
  void Open(Outcome& outcome);
  // Creates the instance's control: loaded from bag, or newly placed when there is none.
  void Create(Instance& instance, const BagEntries* bag, Outcome& outcome);
  std::shared_ptr<Member> MakeMember(const MemberSpec& described);
  Instance& InstanceFor(const Step& step);
  std::shared_ptr<Member> FindMember(const std::string& name, std::optional<std::int32_t> index);
  // Raises the host form's event at every instance that holds it, in member order.
  void RaiseFormEvent(void (Fitwell::*event)(), Outcome& outcome);
  nlohmann::ordered_json SaveBag(Instance& instance, memory::InMemoryPropertyBag& bag,
                                 Outcome& outcome);
  void PlayOp(const Step& step, Outcome& outcome);
  // Makes outcome the one the next events, notifications and message boxes go to.
  void Begin(Outcome& outcome);
  void PlayInto(const Step& step, Outcome& outcome);
  // Plays the next of the steps PlayAll plays.
  void PlayNext();
  void PlayDesignOp(const Step& step);
  // Runs the steps that follow while window is open.
  void RunModal(widgets::Window& window);
  void ReportCurrent();
  design::FrmDefineResize* OpenDialog() const;
  about::FrmAbout* OpenAbout() const;
  nlohmann::ordered_json PageJson() const;
  nlohmann::ordered_json DialogJson() const;
  nlohmann::ordered_json AboutJson() const;

  bool user_mode_;
  // The form lives on whole pixels (ScreenSpec::whole_pixels).
  bool whole_pixels_;
  std::shared_ptr<memory::InMemoryWindowSystem> windows_;
  std::shared_ptr<memory::InMemoryScreen> screen_;
  std::shared_ptr<memory::InMemoryContainer::Members> members_;
  std::shared_ptr<memory::InMemoryForm> host_form_;
  std::vector<std::unique_ptr<Instance>> instances_;
  // The stored bag of each Fitwell member, as the file gives it (null: none), read in place; those
  // of members added by a step are kept here.
  std::map<const Member*, const BagEntries*> stored_bags_;
  std::deque<BagEntries> added_bags_;
  std::optional<Boolean> host_cancels_;

  // The design-time platform: modal showing, message boxes, the desktop and the upgrade
  // component the next About box gets.
  std::unique_ptr<SimulatedModal> modal_;
  std::unique_ptr<SimulatedMessageBox> messages_;
  about::RecordingDesktop desktop_;
  about::WebSite web_site_;
  std::shared_ptr<about::RecordingUpdexa> next_upgrade_component_;
  // The property page, created by the first page step.
  std::unique_ptr<design::Controls> page_;
  // The window shown modally now, or null.
  widgets::Window* modal_window_ = nullptr;
  // What PlayAll is playing: the steps, the next one's position, and the step whose outcome the
  // platform writes to now.
  const std::vector<Step>* steps_ = nullptr;
  const Report* report_ = nullptr;
  std::size_t next_step_ = 0;
  std::deque<Outcome> outcomes_;
  Outcome* current_ = nullptr;
  const Step* current_step_ = nullptr;
  std::size_t current_number_ = 0;
  bool current_reported_ = false;
};

}  // namespace fitwell::cli
