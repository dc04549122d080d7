#pragma once

// A control's stored settings as text: the JSON object that form files hold under "properties",
// one key per stored value in the order written, on one line (fitwell/settings/BagText.h). true
// and false are booleans, an integer literal within 32 bits an int32, any other number a float32,
// a string a string. Loading converts between int32 and float32 where a field needs the other, so
// either spelling of a number loads.

#include <fitwell/Export.h>
#include <fitwell/memory/InMemoryPropertyBag.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace fitwell::qt {

FITWELL_EXPORT QString SettingsText(const memory::InMemoryPropertyBag& bag);

// The bag the text holds; nullopt with *error set (the place in the text and what is wrong) for
// text that is not a JSON object of such values. With problems, also what the text holds but its
// bag cannot show, each "key: what is wrong" in the words the commands refuse it with: a key given
// twice (the bag keeps the last value) and an integer beyond the 32-bit range (the bag holds a
// float32 instead), from the same one reading of the text.
FITWELL_EXPORT std::optional<memory::InMemoryPropertyBag> ReadSettingsText(
    const QString& text, QString* error, QStringList* problems = nullptr);

}  // namespace fitwell::qt
