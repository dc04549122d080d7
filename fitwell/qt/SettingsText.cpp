/*
 * Turns a property bag into one JSON object and back. SettingsText walks the bag's entries and
 * writes each by its stored type, with FloatJson and Quoted making the spellings that need care.
 * ReadSettingsText goes the other way: it parses the text, then picks a bag type from each JSON
 * value, and stops at the first one it can't take. The functions share no state.
 */
#include <fitwell/qt/SettingsText.h>

#include <fitwell/host/Conversions.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace fitwell::qt {

namespace {

std::string FloatJson(float value) {
  // JSON has no number for NaN or the infinities: null, which reading refuses.
  if (!std::isfinite(value)) return "null";
  std::string text = ShortestFloatText(value);
  // Keeps the value a float32 when read back.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as it is (UTF-8).
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace

QString SettingsText(const memory::InMemoryPropertyBag& bag) {
  QString text = QStringLiteral("{");
  bool first = true;
  // Writing the text by hand keeps the order of the entries; a QJsonObject would sort them by key.
  for (const auto& entry : bag.entries()) {
    if (!first) text += QLatin1Char(',');
    first = false;
    text += QString::fromStdString(Quoted(entry.name));
    text += QLatin1Char(':');
    std::visit(
        [&](const auto& value) {
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, Boolean>) {
            text += value != kFalse ? QStringLiteral("true") : QStringLiteral("false");
          } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            text += QString::number(value);
          } else if constexpr (std::is_same_v<Value, float>) {
            text += QString::fromStdString(FloatJson(value));
          } else {
            text += QString::fromStdString(Quoted(value));
          }
        },
        entry.value);
  }
  text += QLatin1Char('}');
  return text;
}

// Writes *error just before a nullopt return and leaves it alone on success, so the pointer must
// be valid.
std::optional<memory::InMemoryPropertyBag> ReadSettingsText(const QString& text, QString* error) {
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parse);
  if (parse.error != QJsonParseError::NoError) {
    *error = QStringLiteral("at character %1: %2").arg(parse.offset).arg(parse.errorString());
    return std::nullopt;
  }
  if (!document.isObject()) {
    *error = QStringLiteral("expected an object of stored values");
    return std::nullopt;
  }
  memory::InMemoryPropertyBag bag;
  const QJsonObject object = document.object();
  // The bag is filled in sorted key order, whatever the order in the text. A failure part way
  // drops the whole bag, so the caller gets no half-read settings.
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string name = it.key().toStdString();
    const QJsonValue value = it.value();
    if (value.isBool()) {
      bag.Write(name, ToBoolean(value.toBool()));
    } else if (value.isString()) {
      bag.Write(name, value.toString().toStdString());
    } else if (value.isDouble()) {
      const double number = value.toDouble();
      // The value decides, not its spelling: 3 and 3.0 both become int32 3, 2.5 a float32, and
      // 3000000000, whole but too large for an int32, a float32 too. The limits are tested before
      // the casts because converting an out-of-range double is undefined.
      if (std::trunc(number) == number && number >= std::numeric_limits<std::int32_t>::min() &&
          number <= std::numeric_limits<std::int32_t>::max()) {
        bag.Write(name, static_cast<std::int32_t>(number));
      } else if (std::fabs(number) <= std::numeric_limits<float>::max()) {
        bag.Write(name, static_cast<float>(number));
      } else {
        *error =
            QStringLiteral("%1: %2 is beyond the range of a float32").arg(it.key()).arg(number);
        return std::nullopt;
      }
    } else {
      *error = QStringLiteral("%1: expected a boolean, a number or a string").arg(it.key());
      // Null, arrays and nested objects end here.
      return std::nullopt;
    }
  }
  return bag;
}

}  // namespace fitwell::qt
