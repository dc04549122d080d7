#pragma once

// A form of a form file brought to life on the in-memory platform: the host form and its window,
// the container's members, and one Fitwell instance per Fitwell member once the form is opened.
// The stage plays the platform and the host program; each step says what they do.

#include <cli/FormFile.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/dispatch/FitwellDispatch.h>
#include <fitwell/host/memory/InMemoryContainer.h>
#include <fitwell/host/memory/InMemoryControl.h>
#include <fitwell/host/memory/InMemoryForm.h>
#include <fitwell/host/memory/InMemoryPropertyBag.h>
#include <fitwell/host/memory/InMemoryWindowSystem.h>

#include <nlohmann/json.hpp>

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
  };

  Stage(const FormFile& file, bool user_mode);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Outcome Play(const Step& step);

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
  // One Fitwell member's instance, with the container it is sited in and its host program.
  struct Instance {
    std::string name;
    std::shared_ptr<memory::InMemoryControl> member;
    std::unique_ptr<memory::InMemoryContainer> container;
    std::unique_ptr<HostProgram> program;
    RecordingAboutBox about;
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
  void Create(Instance& instance, const std::vector<BagEntry>* bag, Outcome& outcome);
  std::shared_ptr<Member> MakeMember(const MemberSpec& spec);
  Instance& InstanceFor(const Step& step);
  std::shared_ptr<Member> FindMember(const std::string& name, std::optional<std::int32_t> index);
  // Raises the host form's event at every instance that holds it, in member order.
  void RaiseFormEvent(void (Fitwell::*event)(), Outcome& outcome);
  nlohmann::ordered_json SaveBag(Instance& instance, memory::InMemoryPropertyBag& bag,
                                 Outcome& outcome);
  void PlayOp(const Step& step, Outcome& outcome);

  FormFile file_;
  bool user_mode_;
  std::shared_ptr<memory::InMemoryWindowSystem> windows_;
  std::shared_ptr<memory::InMemoryScreen> screen_;
  std::shared_ptr<memory::InMemoryContainer::Members> members_;
  std::shared_ptr<memory::InMemoryForm> host_form_;
  std::vector<std::unique_ptr<Instance>> instances_;
  // The stored bag of each Fitwell member, as the file gives it.
  std::map<const Member*, std::optional<std::vector<BagEntry>>> stored_bags_;
  std::optional<Boolean> host_cancels_;
};

}  // namespace fitwell::cli
