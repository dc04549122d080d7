#pragma once

// Setting an environment variable for the length of a test, on POSIX systems and on Windows alike.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace fitwell::support {

// Sets the variable, or unsets it for std::nullopt; an empty value is a value.
inline void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  // Windows keeps no empty variable: "" removes it.
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
}

inline std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Gives the variable a value until the end of its scope, and then what it had before.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)), saved_(Environment(name_)) {
    SetEnvironment(name_, value);
  }
  ~ScopedEnvironment() { SetEnvironment(name_, saved_); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace fitwell::support
