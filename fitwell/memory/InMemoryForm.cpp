/*
 * Plays a form for its subscribers: the Raise methods pass one event each to Deliver, which hands
 * it to the connected sinks. Changing the size raises nothing by itself, so a caller that wants
 * sinks to react calls RaiseResize afterwards.
 */
#include <fitwell/memory/InMemoryForm.h>

#include <fitwell/host/ConnectedSinks.h>
#include <fitwell/host/Failure.h>

#include <algorithm>

namespace fitwell::memory {

InMemoryForm::InMemoryForm(std::optional<std::string> name, std::optional<float> width,
                           std::optional<float> height, std::intptr_t hwnd)
    : name_(std::move(name)), hwnd_(hwnd) {
  // Left and top are not filled in, so they start as properties the form lacks.
  geometry_.width = width;
  geometry_.height = height;
}

std::string InMemoryForm::ReadName() const {
  if (!name_) Raise("object doesn't support this property: form.Name");
  return *name_;
}

std::int32_t InMemoryForm::ReadIndex() const {
  Raise(name_.value_or("(unnamed form)") + " is not a member of a control array");
}

float InMemoryForm::ReadLength(MemberProperty property) const {
  const auto& length = geometry_[property];
  if (!length) {
    Raise("object doesn't support this property: " + name_.value_or("(unnamed form)") + "." +
          std::string(NameOf(property)));
  }
  return *length;
}

void InMemoryForm::WriteLength(MemberProperty property, Twips value) {
  auto& length = geometry_[property];
  if (!length) {
    Raise("object doesn't support this property: " + name_.value_or("(unnamed form)") + "." +
          std::string(NameOf(property)));
  }
  length = static_cast<float>(value);
}

void InMemoryForm::Subscribe(FormEvents& sink) {
  // Sinks are compared by address, so subscribing twice adds one entry. Only the pointer is kept,
  // so a sink must unsubscribe before it is destroyed.
  if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) sinks_.push_back(&sink);
}

void InMemoryForm::Unsubscribe(FormEvents& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), &sink), sinks_.end());
}

void InMemoryForm::SetOuterSize(float width, float height) {
  // Unlike WriteLength, this keeps fractions of a twip and gives the form a width or height it
  // lacked.
  geometry_.width = width;
  geometry_.height = height;
}

void InMemoryForm::Deliver(void (*event)(FormEvents&)) {
  RaiseAtConnected(sinks_, event);
}

void InMemoryForm::RaiseLoad() {
  // The lambda captures nothing, which lets it convert to the plain function pointer Deliver
  // takes.
  Deliver([](FormEvents& sink) { sink.OnLoad(); });
}

void InMemoryForm::RaiseResize() {
  Deliver([](FormEvents& sink) { sink.OnResize(); });
}

void InMemoryForm::RaiseUnload() {
  Deliver([](FormEvents& sink) { sink.OnUnload(); });
}

}  // namespace fitwell::memory
