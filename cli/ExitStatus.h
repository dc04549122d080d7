#pragma once

// The statuses the fitwell and fitwell-qt commands end with.

namespace fitwell::cli {

// The command did what it was asked; check found nothing to report.
inline constexpr int kSucceeded = 0;
// check found something to report.
inline constexpr int kFindings = 1;
// Bad arguments, a file that cannot be read or written, or a form the command cannot run.
inline constexpr int kBadInput = 2;

}  // namespace fitwell::cli
