#include <fitwell/qt/SettingsText.h>

#include <fitwell/host/Conversions.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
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

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

QString SettingsText(const memory::InMemoryPropertyBag& bag) {
  QString text = QStringLiteral("{");
  bool first = true;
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
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string name = it.key().toStdString();
    const QJsonValue value = it.value();
    if (value.isBool()) {
      bag.Write(name, ToBoolean(value.toBool()));
    } else if (value.isString()) {
      bag.Write(name, value.toString().toStdString());
    } else if (value.isDouble()) {
      const double number = value.toDouble();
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
      return std::nullopt;
    }
  }
  return bag;
}

QStringList SettingsTextProblems(const QString& text) {
  QString error;
  if (!ReadSettingsText(text, &error)) return {};
  // The text is a JSON object of plain values: a scan of its keys and literals is enough.
  const std::string bytes = text.toStdString();
  std::size_t at = 0;
  const auto skip_spaces = [&] {
    while (at < bytes.size() && IsSpace(bytes[at])) ++at;
  };
  const auto take_string = [&] {
    const std::size_t start = at++;
    while (at < bytes.size() && bytes[at] != '"') at += bytes[at] == '\\' ? 2 : 1;
    ++at;
    const std::string token = bytes.substr(start, at - start);
    if (token.find('\\') == std::string::npos) return token.substr(1, token.size() - 2);
    const QJsonDocument decoded =
        QJsonDocument::fromJson(QByteArray::fromStdString("[" + token + "]"));
    return decoded.array().at(0).toString().toStdString();
  };
  QStringList problems;
  std::set<std::string> keys;
  std::set<std::string> repeated;
  skip_spaces();
  ++at;  // {
  for (skip_spaces(); at < bytes.size() && bytes[at] == '"'; skip_spaces()) {
    const std::string key = take_string();
    skip_spaces();
    ++at;  // :
    skip_spaces();
    if (at < bytes.size() && bytes[at] == '"') {
      take_string();
    } else {
      const std::size_t start = at;
      while (at < bytes.size() && bytes[at] != ',' && bytes[at] != '}' && !IsSpace(bytes[at])) ++at;
      const std::string literal = bytes.substr(start, at - start);
      const bool integer = literal != "true" && literal != "false" &&
                           literal.find_first_of(".eE") == std::string::npos;
      std::int32_t value = 0;
      const auto [end, failure] =
          std::from_chars(literal.data(), literal.data() + literal.size(), value);
      if (integer && failure != std::errc()) {
        problems << QString::fromStdString(
            key + ": expected an integer within the 32-bit range, found " + literal);
      }
    }
    if (!keys.insert(key).second && repeated.insert(key).second) {
      problems << QString::fromStdString(key + ": appears twice");
    }
    skip_spaces();
    if (at < bytes.size() && bytes[at] == ',') ++at;
  }
  return problems;
}

}  // namespace fitwell::qt
