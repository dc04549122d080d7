#pragma once

// The options of an edit command, shared by fitwell edit and fitwell-qt edit so that both take the
// same options with the same checks and report an edit alike.

#include <cli/Edit.h>

#include <CLI/CLI.hpp>

#include <cstdint>
#include <ostream>
#include <string>

namespace fitwell::cli {

struct EditArguments {
  RuleEdit edit;
  std::string form_min;
  std::string form_max;
  std::string enforce;
  std::string resize;
  std::string active;
};

// Adds CONTROL, RULE and every option to command, to be read into arguments. form_lengths says in
// what --form-min and --form-max are given.
void AddEditOptions(CLI::App& command, EditArguments& arguments, const std::string& form_lengths);

// Reads the parsed options into arguments.edit; lengths in pixels are taken at twips_per_pixel
// (0: refused). Throws CLI::ValidationError for options that edit a rule without one named, or
// for no edit at all.
void FinishEditArguments(const CLI::App& command, EditArguments& arguments,
                         std::int32_t twips_per_pixel);

// Prints what changed to out and, to err after program's name, the stored entries the save left
// out.
void ReportEdit(const EditedForm& edited, const std::string& control, const std::string& program,
                std::ostream& out, std::ostream& err);

}  // namespace fitwell::cli
