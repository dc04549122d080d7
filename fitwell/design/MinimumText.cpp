#include <fitwell/design/MinimumText.h>

#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace fitwell::design {

namespace {

bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The count of digits at the front of text from at.
std::size_t Digits(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - at;
}

// Whether text is an optional sign, digits with an optional decimal point, and an optional
// exponent; scanned by hand so that no length of text can exhaust the stack.
bool IsNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t whole = Digits(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    fraction = Digits(text, at);
    at += fraction;
  }
  if (whole == 0 && fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent = Digits(text, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == text.size();
}

}  // namespace

std::optional<Twips> MinimumFromText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!IsNumber(text)) return std::nullopt;
  const std::string number(text);
  const double value = std::strtod(number.c_str(), nullptr);
  std::optional<Twips> rounded;
  SkipStepOnFailure([&] { rounded = RoundToInt32(value); });
  return rounded;
}

}  // namespace fitwell::design
