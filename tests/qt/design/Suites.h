#pragma once

// The test classes of this program, each run by its own function.

namespace fitwell::qt_test {

int RunDefineResizeViewTests(int argc, char** argv);
int RunControlsViewTests(int argc, char** argv);
int RunAboutViewTests(int argc, char** argv);
int RunLivePreviewTests(int argc, char** argv);

}  // namespace fitwell::qt_test
