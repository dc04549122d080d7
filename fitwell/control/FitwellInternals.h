#pragma once

// What the system's own code reaches of a control beyond its public surface: the property page's
// notification of changed settings, and the form and engine that the command-line tools, the
// benchmarks and the tests look into. Host programs never need it; it is not installed.

#include <fitwell/control/Fitwell.h>

namespace fitwell {

class FitwellInternals {
 public:
  // Raises the container's property-changed notification, as the property page's Apply does.
  static void MarkPropertiesChanged(Fitwell& control) { control.MarkPropertiesChanged(); }
  // The form whose events the control receives, or null.
  static Form* HostForm(const Fitwell& control) { return control.HostForm(); }
  // The engine, created on first use.
  static DezazeDeposition& Engine(Fitwell& control) { return control.Engine(); }
};

}  // namespace fitwell
