#pragma once

namespace fitwell::cli {

// A size of the form in twips, as the commands take it (--size) and step a form to.
struct FormSize {
  float width;
  float height;

  bool operator==(const FormSize&) const = default;
};

}  // namespace fitwell::cli
