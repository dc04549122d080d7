/*
 * Finds, without loading anything, what a load of a property bag would pass over, and separately
 * checks the form size limits a live control holds. The bag check lists the stored names once,
 * tries the load's own conversions on the values, and goes from the plain settings to the rule
 * count and then group by group, since a bad count makes the groups moot. Rule keys are built from
 * and matched against the shared field table, so a field added there is checked here too. Both
 * checks return problems in the order found and change neither bag nor control.
 */
#include <fitwell/control/SettingsCheck.h>

#include <fitwell/control/Fitwell.h>
#include <fitwell/control/RuleFields.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/host/TextCase.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace fitwell {

namespace {

constexpr std::string_view kCountKey = "ResizeObjectCount";

// The settings in the order loading reads them.
constexpr std::array<std::pair<std::string_view, StoredType>, 9> kSettings = {{
    {"Enabled", StoredType::Bool},
    {kCountKey, StoredType::Int32},
    {"EnforceFormSize", StoredType::Bool},
    {"UseScreenSizeAsMax", StoredType::Bool},
    {"UseCurrentFormSizeAsMin", StoredType::Bool},
    {"MinFormSizeX", StoredType::Int32},
    {"MinFormSizeY", StoredType::Int32},
    {"MaxFormSizeX", StoredType::Int32},
    {"MaxFormSizeY", StoredType::Int32},
}};

std::string_view Expected(StoredType type) {
  switch (type) {
    case StoredType::Bool:
      return "true, false or a number";
    case StoredType::Int32:
      return "an integer within the 32-bit range";
    case StoredType::Float32:
      return "a number";
    case StoredType::String:
      return "a string";
  }
  return "?";
}

// Tells the alternatives of the bag value apart by type; what remains is a string, whose content
// is deliberately left out of the text.
std::string Describe(const BagValue& value) {
  if (const auto* boolean = std::get_if<Boolean>(&value)) {
    return *boolean == kFalse ? "false" : "true";
  }
  if (const auto* integer = std::get_if<std::int32_t>(&value)) return std::to_string(*integer);
  if (const auto* number = std::get_if<float>(&value)) return ShortestFloatText(*number);
  return "a string";
}

// Runs the conversion only to see whether it raises and discards the result, so a value passes
// here exactly when that conversion accepts it.
bool Converts(const BagValue& value, StoredType type) {
  return SkipStepOnFailure([&] {
    switch (type) {
      case StoredType::Bool:
        BagValueToBoolean(value);
        break;
      case StoredType::Int32:
        BagValueToInt32(value);
        break;
      case StoredType::Float32:
        BagValueToFloat(value);
        break;
      case StoredType::String:
        BagValueToString(value);
        break;
    }
  });
}

// The stored value under key, when the bag holds it.
std::optional<BagValue> Stored(const PropertyBag& bag,
                               const std::set<std::string, std::less<>>& names,
                               std::string_view key) {
  // Looking the name up first keeps an absent key apart from a stored value that happens to be 0,
  // false or empty.
  if (names.find(key) == names.end()) return std::nullopt;
  return bag.Read(key);
}

std::string NotConverted(StoredType type, const BagValue& value) {
  return "expected " + std::string(Expected(type)) + ", found " + Describe(value);
}

// The number of the rule group a key belongs to, for a key made of a group prefix and a field.
std::optional<std::int32_t> GroupOf(std::string_view key) {
  for (const RuleField& field : kRuleFields) {
    // The size test demands at least one character before the field name, so a bare "Active"
    // belongs to no group.
    if (key.size() <= field.name.size() || !key.ends_with(field.name)) continue;
    const std::string_view digits = key.substr(0, key.size() - field.name.size());
    std::int32_t i = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    if (error != std::errc() || end != digits.data() + digits.size()) continue;
    // Formatting the number again accepts only the spelling a prefix really has: "0007Active"
    // gives 7, while "007Active" and "00007Active" parse as 7 too but differ from "0007" and are
    // no group.
    if (i >= 1 && RuleGroupPrefix(i) == digits) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<SettingsProblem> UnloadableSettings(const PropertyBag& bag) {
  std::vector<SettingsProblem> problems;
  const auto unloadable = [&](std::string key, std::string text) {
    problems.push_back({SettingsProblem::Kind::Unloadable, std::move(key), std::move(text)});
  };
  const std::vector<std::string> all = bag.Names();
  const std::set<std::string, std::less<>> names(all.begin(), all.end());

  for (const auto& [key, type] : kSettings) {
    const auto value = Stored(bag, names, key);
    if (value && !Converts(*value, type)) unloadable(std::string(key), NotConverted(type, *value));
  }

  // Ordered and free of duplicates, so the groups are checked in ascending number however the bag
  // lists its names, and each is visited once.
  std::set<std::int32_t> groups;
  // Counts entries, not groups: two groups of three fields each give 6, the number the message on
  // a bad count reports.
  std::size_t group_entries = 0;
  for (const std::string& name : all) {
    if (const auto group = GroupOf(name)) {
      groups.insert(*group);
      ++group_entries;
    }
  }
  // Stays 0 when the conversion raises, which is how the message below tells a count that does not
  // convert from a negative one.
  std::int32_t count = 0;
  const auto stored_count = Stored(bag, names, kCountKey);
  const bool count_loads = stored_count &&
                           SkipStepOnFailure([&] { count = BagValueToInt32(*stored_count); }) &&
                           count >= 0;
  if (!count_loads) {
    // Without rule entries a bad count loses nothing, so it is not reported here.
    if (group_entries > 0) {
      const std::string why = !stored_count ? "is missing"
                              : count < 0   ? "is " + std::to_string(count)
                                            : "does not convert";
      unloadable(std::string(kCountKey), why + ", so none of the " + std::to_string(group_entries) +
                                             " stored rule entries load");
    }
    return problems;
  }

  std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> loaded;
  for (const std::int32_t i : groups) {
    const std::string prefix = RuleGroupPrefix(i);
    // With a count of 2 and groups 1, 2 and 5 stored, group 5 gets a single problem under the key
    // "0005", and its fields are not looked at.
    if (i > count) {
      unloadable(prefix, "rule " + prefix + " lies beyond " + std::string(kCountKey) + " " +
                             std::to_string(count) + " and does not load");
      continue;
    }
    // Cleared rather than left at once, so that every missing or unconvertible field the rule
    // needs is reported, not just the first.
    bool loads = true;
    for (const RuleField& field : kRuleFields) {
      if (!SetWhenAdded(field)) continue;
      const std::string key = prefix + std::string(field.name);
      const auto value = Stored(bag, names, key);
      if (!value) {
        unloadable(key, "missing, so rule " + prefix + " does not load");
        loads = false;
      } else if (!Converts(*value, field.type)) {
        unloadable(key,
                   NotConverted(field.type, *value) + ", so rule " + prefix + " does not load");
        loads = false;
      }
    }
    // Comes before the name is recorded: a group that does not load must not make a later group of
    // the same name look like a duplicate.
    if (!loads) continue;
    const std::string name_key = prefix + std::string(RuleFieldOf(RuleValue::ObjectName).name);
    // Relies on the loop above, which has established that the name is stored and converts.
    const std::string name = BagValueToString(bag.Read(name_key));
    if (!loaded.insert(name).second) {
      unloadable(name_key, name +
                               " names an earlier rule too (names compare without regard to "
                               "letter case), so rule " +
                               prefix + " does not load");
      continue;
    }
    // The remaining fields are optional: a missing one is no problem, and a bad one costs only its
    // own value while the rule still loads.
    for (const RuleField& field : kRuleFields) {
      if (SetWhenAdded(field)) continue;
      const std::string key = prefix + std::string(field.name);
      const auto value = Stored(bag, names, key);
      if (value && !Converts(*value, field.type)) {
        unloadable(key, NotConverted(field.type, *value));
      }
    }
  }
  return problems;
}

std::vector<SettingsProblem> FormSizeLimitProblems(const Fitwell& control) {
  std::vector<SettingsProblem> problems;
  if (control.EnforceFormSize() != kTrue) return problems;
  const struct {
    const char* minimum_key;
    const char* maximum_key;
    Twips minimum;
    Twips maximum;
    const char* length;
  } axes[] = {
      {"MinFormSizeX", "MaxFormSizeX", control.MinFormSizeX(), control.MaxFormSizeX(), "width"},
      {"MinFormSizeY", "MaxFormSizeY", control.MinFormSizeY(), control.MaxFormSizeY(), "height"},
  };
  for (const auto& axis : axes) {
    // Tested first, so an axis yields at most one problem: minimum 100 with maximum 0 reports only
    // the maximum. Equal limits, such as 5000 and 5000, pass, since that one size satisfies both.
    if (axis.maximum <= 0) {
      problems.push_back({SettingsProblem::Kind::NoMaximum, axis.maximum_key,
                          std::to_string(axis.maximum) +
                              " keeps the window from being resized in " + axis.length +
                              " (a maximum of 0 or below)"});
    } else if (axis.minimum > axis.maximum) {
      problems.push_back({SettingsProblem::Kind::MinimumAboveMaximum, axis.minimum_key,
                          std::to_string(axis.minimum) + " lies above " + axis.maximum_key + " " +
                              std::to_string(axis.maximum) + ": no form " + axis.length +
                              " lies between them"});
    }
  }
  return problems;
}

}  // namespace fitwell
