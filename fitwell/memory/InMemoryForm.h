#pragma once

// A form of the in-memory platform. Its name and size may be absent (reading them then fails);
// the program that plays the platform changes its size and window state and raises its events.
// As on the platform every form has a window, which that program creates for it in the window
// system; a form made without one has the handle 0, and hooking it reaches no window.

#include <fitwell/Export.h>
#include <fitwell/host/Form.h>
#include <fitwell/memory/Geometry.h>

#include <optional>
#include <string>
#include <vector>

namespace fitwell::memory {

class FITWELL_EXPORT InMemoryForm : public Form {
 public:
  InMemoryForm(std::optional<std::string> name, std::optional<float> width,
               std::optional<float> height, std::intptr_t hwnd = 0);

  std::string ReadName() const override;
  std::int32_t ReadIndex() const override;
  std::optional<std::int32_t> ReadIndexIfAny() const override { return std::nullopt; }
  float ReadLength(MemberProperty property) const override;
  void WriteLength(MemberProperty property, Twips value) override;
  bool IsFitwell() const override { return false; }
  std::string TypeName() const override { return "Form"; }
  std::intptr_t ReadHwnd() const override { return hwnd_; }
  std::int32_t ReadWindowState() const override { return window_state_; }
  void Subscribe(FormEvents& sink) override;
  void Unsubscribe(FormEvents& sink) override;

  const std::optional<std::string>& name() const { return name_; }
  Geometry& geometry() { return geometry_; }
  const Geometry& geometry() const { return geometry_; }
  void SetOuterSize(float width, float height);
  std::int32_t window_state() const { return window_state_; }
  void set_window_state(std::int32_t state) { window_state_ = state; }
  std::intptr_t hwnd() const { return hwnd_; }
  const std::string& caption() const { return caption_; }
  void set_caption(std::string caption) { caption_ = std::move(caption); }
  std::size_t subscriber_count() const { return sinks_.size(); }

  // The events reach the subscribers in the order they subscribed. A sink that subscribes while
  // an event is delivered gets the next one; one that unsubscribes gets no more.
  void RaiseLoad();
  void RaiseResize();
  void RaiseUnload();

 private:
  void Deliver(void (*event)(FormEvents&));

  std::optional<std::string> name_;
  Geometry geometry_;
  std::intptr_t hwnd_;
  std::int32_t window_state_ = kWindowStateNormal;
  std::string caption_;
  std::vector<FormEvents*> sinks_;
};

}  // namespace fitwell::memory
