#pragma once

// An invisible store of keyed pictures of one size, named by their artwork.

#include <fitwell/Export.h>
#include <fitwell/host/Failure.h>

#include <map>
#include <string>

namespace fitwell::widgets {

class FITWELL_EXPORT ImageList {
 public:
  std::string name;
  int picture_width = 16;
  int picture_height = 16;

  // A key already present raises.
  void Add(const std::string& key, std::string artwork) {
    if (!pictures_.emplace(key, std::move(artwork)).second)
      Raise("the image key " + key + " is already in " + name);
  }
  bool Has(const std::string& key) const { return pictures_.contains(key); }
  const std::map<std::string, std::string>& pictures() const { return pictures_; }

 private:
  std::map<std::string, std::string> pictures_;
};

}  // namespace fitwell::widgets
