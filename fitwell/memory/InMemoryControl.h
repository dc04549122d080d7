#pragma once

// A control of an in-memory form: a type, a name, an optional index in a control array, and the
// lengths it has. Reading or writing a property it lacks fails, as on the platform.

#include <fitwell/Export.h>
#include <fitwell/host/Member.h>
#include <fitwell/memory/Geometry.h>

#include <optional>
#include <set>
#include <string>

namespace fitwell::memory {

class FITWELL_EXPORT InMemoryControl : public Member {
 public:
  InMemoryControl(std::string type_name, std::optional<std::string> name,
                  std::optional<std::int32_t> index = std::nullopt, Geometry geometry = {});

  std::string ReadName() const override;
  std::int32_t ReadIndex() const override;
  std::optional<std::int32_t> ReadIndexIfAny() const override { return index_; }
  float ReadLength(MemberProperty property) const override;
  void WriteLength(MemberProperty property, Twips value) override;
  bool IsFitwell() const override { return type_name_ == "Fitwell"; }
  std::string TypeName() const override { return type_name_; }

  // Direct access for the program that plays the platform.
  const std::optional<std::string>& name() const { return name_; }
  void set_name(std::optional<std::string> name) { name_ = std::move(name); }
  const std::optional<std::int32_t>& index() const { return index_; }
  void set_index(std::optional<std::int32_t> index) { index_ = index; }
  Geometry& geometry() { return geometry_; }
  const Geometry& geometry() const { return geometry_; }
  const std::string& caption() const { return caption_; }
  void set_caption(std::string caption) { caption_ = std::move(caption); }
  // A property the control reports but will not take: writing it fails.
  void RefuseWrites(MemberProperty property) { read_only_.insert(property); }
  // Puts the control on a grid of whole pixels, as a toolkit places its widgets: its lengths and
  // every length written from now on are rounded to pixels (TwipsToPixels) and read back as those
  // pixels in twips (PixelsToTwips), its size held between 0 and kLargestPixels pixels. Fails as
  // RoundToInt32 does for a length beyond 32 bits, changing nothing.
  void PlaceOnPixels(float twips_per_pixel_x, float twips_per_pixel_y);
  // The largest width or height in pixels a widget takes.
  static constexpr std::int32_t kLargestPixels = (1 << 24) - 1;

 private:
  std::string type_name_;
  std::optional<std::string> name_;
  std::optional<std::int32_t> index_;
  Geometry geometry_;
  std::string caption_;
  std::set<MemberProperty> read_only_;
  // Twips per pixel across and down; 0: the control keeps any length.
  float twips_per_pixel_x_ = 0;
  float twips_per_pixel_y_ = 0;

  float OnPixels(MemberProperty property, Twips value) const;
  static float OnPixels(MemberProperty property, Twips value, float twips_per_pixel_x,
                        float twips_per_pixel_y);
};

}  // namespace fitwell::memory
