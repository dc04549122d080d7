#pragma once

// Stands in for the desktop's open operation: it keeps every address asked of it and fails when
// told to.

#include <fitwell/Export.h>
#include <fitwell/about/Desktop.h>

#include <vector>

namespace fitwell::about {

class FITWELL_EXPORT RecordingDesktop : public Desktop {
 public:
  bool Open(const std::string& address) override {
    opened_.push_back(address);
    return !fails_;
  }
  void set_fails(bool fails) { fails_ = fails; }
  const std::vector<std::string>& opened() const { return opened_; }
  void Clear() { opened_.clear(); }

 private:
  bool fails_ = false;
  std::vector<std::string> opened_;
};

}  // namespace fitwell::about
