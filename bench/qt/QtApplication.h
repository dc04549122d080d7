#pragma once

// The one QApplication of the Qt benchmarks, on Qt's offscreen platform unless another is set.

namespace fitwell::bench {

void EnsureApplication();

}  // namespace fitwell::bench
