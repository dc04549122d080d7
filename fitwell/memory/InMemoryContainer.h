#pragma once

// The container of one control on an in-memory form: its members in container order, the run
// mode, the screen, and a record of what the control asked of it.

#include <fitwell/Export.h>
#include <fitwell/host/Container.h>
#include <fitwell/memory/InMemoryControl.h>
#include <fitwell/memory/InMemoryScreen.h>
#include <fitwell/memory/InMemoryWindowSystem.h>

#include <memory>
#include <vector>

namespace fitwell::memory {

class FITWELL_EXPORT InMemoryContainer : public Container {
 public:
  // Members shared between the containers of several controls on one form.
  using Members = std::vector<std::shared_ptr<Member>>;

  explicit InMemoryContainer(
      std::shared_ptr<Members> members = std::make_shared<Members>(),
      std::shared_ptr<InMemoryScreen> screen = std::make_shared<InMemoryScreen>(),
      std::shared_ptr<InMemoryWindowSystem> windows = std::make_shared<InMemoryWindowSystem>());

  bool UserMode() const override { return user_mode_; }
  std::span<const std::shared_ptr<Member>> ParentControls() const override { return *members_; }
  void PropertyChanged() override { ++property_changed_count_; }
  void SetOwnSize(Twips width, Twips height) override;
  const Screen& TheScreen() const override { return *screen_; }
  WindowSystem& Windows() override { return *windows_; }
  // Every write reaches its control at once.
  void BeginResizePass() override {}
  void EndResizePass() override {}

  void set_user_mode(bool user_mode) { user_mode_ = user_mode; }
  Members& members() { return *members_; }
  const std::shared_ptr<Members>& shared_members() const { return members_; }
  InMemoryScreen& screen() { return *screen_; }
  InMemoryWindowSystem& windows() { return *windows_; }
  const std::shared_ptr<InMemoryWindowSystem>& shared_windows() const { return windows_; }
  int property_changed_count() const { return property_changed_count_; }
  void reset_property_changed_count() { property_changed_count_ = 0; }
  // The member that stands for the control on its form; its size follows SetOwnSize.
  void set_own_member(std::shared_ptr<InMemoryControl> member) { own_member_ = std::move(member); }
  Twips own_width() const { return own_width_; }
  Twips own_height() const { return own_height_; }

 private:
  std::shared_ptr<Members> members_;
  std::shared_ptr<InMemoryScreen> screen_;
  std::shared_ptr<InMemoryWindowSystem> windows_;
  bool user_mode_ = true;
  int property_changed_count_ = 0;
  std::shared_ptr<InMemoryControl> own_member_;
  Twips own_width_ = 0;
  Twips own_height_ = 0;
};

}  // namespace fitwell::memory
