#pragma once

// The control's own settings that a form being designed shows beside the settings text: whether
// the widgets follow the form, whether the form is held, and its limits, in twips as stored. The
// design-time widget and the rules editor read and write them inside the settings text, so that a
// .ui holds the one string.

#include <fitwell/Export.h>
#include <fitwell/host/Types.h>

#include <QString>
#include <QWidget>

#include <optional>

namespace fitwell::qt {

struct FITWELL_EXPORT FormSettings {
  bool resize_enabled = false;
  bool enforce = false;
  Twips min_width = 0;
  Twips min_height = 0;
  Twips max_width = 0;
  Twips max_height = 0;

  bool operator==(const FormSettings&) const = default;
};

// The values of a settings text; nullopt for text that does not read. A value the text lacks is
// what a control loading it would keep: false or 0.
FITWELL_EXPORT std::optional<FormSettings> ReadFormSettings(const QString& settings);
// The text with these values in place of its own, every other entry as it was; nullopt for text
// that does not read.
FITWELL_EXPORT std::optional<QString> WithFormSettings(const QString& settings,
                                                       const FormSettings& values);
// What a control newly placed on this form stores: its size the minimum, the screen the maximum.
FITWELL_EXPORT QString NewlyPlacedSettings(QWidget& form);

}  // namespace fitwell::qt
