/*
 * Keeps the control's size twice when an own member is set: in its own fields and in that member's
 * geometry.
 */
#include <fitwell/memory/InMemoryContainer.h>

namespace fitwell::memory {

InMemoryContainer::InMemoryContainer(std::shared_ptr<Members> members,
                                     std::shared_ptr<InMemoryScreen> screen,
                                     std::shared_ptr<InMemoryWindowSystem> windows)
    : members_(std::move(members)), screen_(std::move(screen)), windows_(std::move(windows)) {}

void InMemoryContainer::SetOwnSize(Twips width, Twips height) {
  own_width_ = width;
  own_height_ = height;
  if (own_member_) {
    // Written straight to the geometry, past WriteLength, so neither pixel rounding nor refused
    // writes apply.
    own_member_->geometry().width = static_cast<float>(width);
    own_member_->geometry().height = static_cast<float>(height);
  }
}

}  // namespace fitwell::memory
