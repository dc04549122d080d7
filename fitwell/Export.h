#pragma once

// FITWELL_EXPORT marks the classes and functions of the public API of libfitwell and libfitwell_qt.
// Both are compiled with every other symbol hidden, so that a shared library exports only these and
// its internals stay free to change.
#define FITWELL_EXPORT __attribute__((visibility("default")))
