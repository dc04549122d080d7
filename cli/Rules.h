#pragma once

#include <cli/formfile/FormFile.h>

#include <ostream>

namespace fitwell::cli {

// Lists the rules of every Fitwell member as the design-time list shows them: the form opened for
// design, the rules brought in step with its controls, one line per rule.
void PrintRules(const FormFile& form, std::ostream& out);

}  // namespace fitwell::cli
