/*
 * Holds the shared member list and screen given at construction, and the own size in twips as last
 * set.
 */
#include <fitwell/host/memory/InMemoryContainer.h>

namespace fitwell::memory {

InMemoryContainer::InMemoryContainer(std::shared_ptr<Members> members,
                                     std::shared_ptr<InMemoryScreen> screen)
    : members_(std::move(members)), screen_(std::move(screen)) {}

void InMemoryContainer::SetOwnSize(Twips width, Twips height) {
  own_width_ = width;
  own_height_ = height;
}

}  // namespace fitwell::memory
