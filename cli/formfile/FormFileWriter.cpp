// Writing a form file, printed straight from the form into the output as it goes. What the file
// could not hold is found in the order the format lists its parts: the screen, the host form, the
// members' keys, then each member as it is printed; the count of values after them, and a string
// that is not UTF-8 last.

#include <cli/formfile/FormFileIo.h>

#include <cli/files/TextOutput.h>
#include <cli/formfile/FormReader.h>
#include <cli/formfile/JsonDocument.h>
#include <cli/formfile/JsonNumbers.h>
#include <fitwell/settings/BagText.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::cli {

namespace {

using formfile::CheckMemberKeys;
using formfile::kMaxValues;
using formfile::ReasonOf;
using formfile::TooManyValues;

[[noreturn]] void CannotWrite(const std::string& place, std::string_view reason) {
  throw InvalidFileError(place + ": " + std::string(reason));
}

template <typename PlaceOf>
void CheckFinite(float value, const PlaceOf& place) {
  if (!std::isfinite(value)) CannotWrite(place(), ShortestFloatText(value) + " has no JSON number");
}

bool Had(const KeyOrder& order, std::string_view key) {
  return order.keys && std::find(order.keys->begin(), order.keys->end(), key) != order.keys->end();
}

// One key of an object and what it holds.
struct Field {
  enum class Kind { Integer, Boolean, Length, Text, Bag, Object, Members };
  std::string_view key;
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  float length = 0;
  const std::string* text = nullptr;
  const BagEntries* bag = nullptr;
  const struct FieldList* object = nullptr;
  const KeyOrder* object_order = nullptr;
  const std::vector<MemberSpec>* members = nullptr;
};

// An object's fields in the usual order; no object of the format has more.
struct FieldList {
  static constexpr std::size_t kMost = 12;
  std::array<Field, kMost> fields;
  std::size_t size = 0;

  void Integer(std::string_view key, std::int64_t value) {
    Put({.key = key, .kind = Field::Kind::Integer, .integer = value});
  }
  void Length(std::string_view key, float value) {
    Put({.key = key, .kind = Field::Kind::Length, .length = value});
  }
  void Boolean(std::string_view key, bool value) {
    Put({.key = key, .kind = Field::Kind::Boolean, .integer = value ? 1 : 0});
  }
  void Text(std::string_view key, const std::string& value) {
    Put({.key = key, .kind = Field::Kind::Text, .text = &value});
  }
  void Put(const Field& field) { fields[size++] = field; }
};

// The output as the settings text writes into it.
class SinkOf final : public settings::TextSink {
 public:
  explicit SinkOf(TextOutput& out) : out_(out) {}
  void Append(std::string_view piece) override { out_.Append(piece); }

 private:
  TextOutput& out_;
};

class Printer {
 public:
  explicit Printer(TextOutput& out) : out_(out) {}

  std::size_t values() const { return values_; }
  const std::optional<std::string>& bad_text() const { return bad_text_; }

  // The fields the file had first, in its order, then the others in the usual order.
  void Object(const KeyOrder& order, const FieldList& list, std::size_t depth) {
    ++values_;
    if (list.size == 0) {
      out_.Append("{}");
      return;
    }
    // A copy: the objects within this one have sequences of their own.
    const auto sequence = SequenceOf(order, list).fields;
    for (std::size_t n = 0; n < list.size; ++n) {
      const Field& field = list.fields[sequence[n]];
      out_.Append(n == 0 ? '{' : ',');
      NewLine(depth + 1);
      Key(field.key);
      Value(field, depth + 1);
    }
    NewLine(depth);
    out_.Append('}');
  }

 private:
  // The order an object's fields are printed in, kept for the next object: members that list the
  // same keys, as nearly all do, share one list of them, and have the same fields.
  struct Sequence {
    const std::vector<std::string>* order = nullptr;
    std::size_t size = 0;
    std::array<const char*, FieldList::kMost> keys{};  // the fields' keys, literals of this file
    std::array<std::uint8_t, FieldList::kMost> fields{};
  };

  const Sequence& SequenceOf(const KeyOrder& order, const FieldList& list) {
    Sequence& last = sequence_;
    bool same = last.order == order.keys.get() && last.size == list.size;
    for (std::size_t i = 0; same && i < list.size; ++i) {
      same = last.keys[i] == list.fields[i].key.data();
    }
    if (same) return last;
    last.order = order.keys.get();
    last.size = list.size;
    std::array<bool, FieldList::kMost> placed{};
    std::size_t count = 0;
    const auto place = [&](std::size_t i) {
      placed[i] = true;
      last.fields[count++] = static_cast<std::uint8_t>(i);
    };
    if (order.keys) {
      for (const std::string& key : *order.keys) {
        for (std::size_t i = 0; i < list.size; ++i) {
          if (!placed[i] && list.fields[i].key == key) {
            place(i);
            break;
          }
        }
      }
    }
    for (std::size_t i = 0; i < list.size; ++i) {
      last.keys[i] = list.fields[i].key.data();
      if (!placed[i]) place(i);
    }
    return last;
  }

  void NewLine(std::size_t depth) {
    char* at = out_.Room(1 + 2 * depth);
    *at = '\n';
    std::memset(at + 1, ' ', 2 * depth);
    out_.Advance(at + 1 + 2 * depth);
  }

  // A key of the format, which needs no escape.
  void Key(std::string_view key) {
    char* at = out_.Room(key.size() + 4);
    *at = '"';
    std::memcpy(at + 1, key.data(), key.size());
    std::memcpy(at + 1 + key.size(), "\": ", 3);
    out_.Advance(at + 4 + key.size());
  }

  void Value(const Field& field, std::size_t depth) {
    switch (field.kind) {
      case Field::Kind::Integer:
        ++values_;
        Integer(field.integer);
        break;
      case Field::Kind::Boolean:
        ++values_;
        out_.Append(field.integer != 0 ? std::string_view("true") : std::string_view("false"));
        break;
      case Field::Kind::Length:
        ++values_;
        Length(field.length);
        break;
      case Field::Kind::Text:
        ++values_;
        String(*field.text);
        break;
      case Field::Kind::Bag:
        Bag(*field.bag, depth);
        break;
      case Field::Kind::Object:
        Object(*field.object_order, *field.object, depth);
        break;
      case Field::Kind::Members:
        Members(*field.members, depth);
        break;
    }
  }

  void Integer(std::int64_t value) {
    constexpr std::size_t kDigits = 20;  // and a sign
    char* at = out_.Room(kDigits + 1);
    out_.Advance(std::to_chars(at, at + kDigits + 1, value).ptr);
  }

  // A whole length within 64 bits is an integer (9000), any other its shortest decimal.
  void Length(float value) {
    // 2^63: from here on a whole float no longer fits an int64.
    constexpr float kInt64Limit = 9223372036854775808.0f;
    if (std::trunc(value) == value && value >= -kInt64Limit && value < kInt64Limit) {
      Integer(static_cast<std::int64_t>(value));
    } else {
      Float(value);
    }
  }

  // The float's shortest text, which reads back as the same float32.
  void Float(float value) {
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    double nearest = 0;
    std::from_chars(text, end, nearest);
    if (static_cast<float>(nearest) != value) {
      // The double nearest the text is not this float's: it prints as a double would.
      out_.Append(JsonText(nlohmann::ordered_json(ShortestDouble(value))));
      return;
    }
    out_.Append(std::string_view(text, static_cast<std::size_t>(end - text)));
  }

  // Text that needs no escape is copied; any other is escaped as nlohmann does, which refuses
  // text that is not UTF-8. The first such text is kept for the end, as every other check comes
  // before it.
  void String(std::string_view text) {
    if (settings::PrintsAsItIs(text)) {
      char* at = out_.Room(text.size() + 2);
      *at = '"';
      std::memcpy(at + 1, text.data(), text.size());
      at[text.size() + 1] = '"';
      out_.Advance(at + text.size() + 2);
      return;
    }
    try {
      out_.Append(nlohmann::ordered_json(text).dump());
    } catch (const nlohmann::json::exception& e) {
      if (!bad_text_) bad_text_ = ReasonOf(e.what());
    }
  }

  // The bag's text, an entry a line.
  void Bag(const BagEntries& entries, std::size_t depth) {
    SinkOf sink(out_);
    const settings::BagWritten written =
        settings::WriteBagText(entries, {.indented = true, .depth = depth}, sink);
    if (written.fault) {
      CannotWrite(MemberPlace() + ".properties." + std::string(entries.Key(written.fault->entry)),
                  written.fault->text);
    }
    if (written.bad_text && !bad_text_) bad_text_ = written.bad_text;
    values_ += 1 + entries.size();
  }

  void Members(const std::vector<MemberSpec>& members, std::size_t depth) {
    ++values_;
    if (members.empty()) {
      out_.Append("[]");
      return;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
      member_ = i;
      const FieldList fields = MemberFields(members[i], [&] { return MemberPlace(); });
      out_.Append(i == 0 ? '[' : ',');
      NewLine(depth + 1);
      Object(members[i].key_order, fields, depth + 1);
    }
    NewLine(depth);
    out_.Append(']');
  }

  // The member's fields, checked in the usual order.
  template <typename PlaceOf>
  static FieldList MemberFields(const MemberSpec& member, const PlaceOf& place) {
    using Kind = MemberSpec::Kind;
    FieldList fields;
    const auto put_length = [&](std::string_view key, const std::optional<float>& length) {
      if (!length) return;
      CheckFinite(*length, [&] { return place() + "." + std::string(key); });
      fields.Length(key, *length);
    };
    const auto put_name = [&] {
      if (!member.name) CannotWrite(place() + ".name", "a " + member.type + " member needs a name");
      fields.Text("name", *member.name);
    };
    const auto put_geometry = [&] {
      put_length("left", member.left);
      put_length("top", member.top);
      put_length("width", member.width);
      put_length("height", member.height);
    };
    const auto put_container = [&] {
      if (member.container) fields.Text("container", *member.container);
      if (!member.page) return;
      if (!member.container) CannotWrite(place() + ".page", "a page needs a container");
      if (*member.page < 0) {
        CannotWrite(place() + ".page",
                    "a page's position counts from 0, not " + std::to_string(*member.page));
      }
      fields.Integer("page", *member.page);
    };
    const auto put_contents = [&] {
      if (member.contents_width.has_value() != member.contents_height.has_value()) {
        CannotWrite(place() + (member.contents_width ? ".contentsWidth" : ".contentsHeight"),
                    "the contents' size needs both contentsWidth and contentsHeight");
      }
      put_length("contentsWidth", member.contents_width);
      put_length("contentsHeight", member.contents_height);
    };
    static const std::string kForm = "Form";
    static const std::string kFitwell = "Fitwell";
    switch (member.kind) {
      case Kind::HostForm:
        fields.Text("type", kForm);
        break;
      case Kind::OtherForm:
        // Without any of its keys it would read back as the host form.
        if (!member.name && !member.width && !member.height) {
          CannotWrite(place(),
                      "another form needs a name, width or height to differ from the host form");
        }
        fields.Text("type", kForm);
        if (member.name) fields.Text("name", *member.name);
        put_length("width", member.width);
        put_length("height", member.height);
        break;
      case Kind::Fitwell:
        fields.Text("type", kFitwell);
        put_name();
        put_container();
        put_geometry();
        if (member.properties) {
          fields.Put({.key = "properties", .kind = Field::Kind::Bag, .bag = &*member.properties});
        }
        break;
      case Kind::Control:
        if (member.type.empty() || member.type == "Form" || member.type == "Fitwell") {
          CannotWrite(place() + ".type",
                      "a control's type must be neither empty, Form nor Fitwell");
        }
        fields.Text("type", member.type);
        put_name();
        if (member.index) fields.Integer("index", *member.index);
        put_container();
        put_geometry();
        put_contents();
        if (member.caption) fields.Text("caption", *member.caption);
        break;
    }
    return fields;
  }

  // The member being printed, named only for a fault.
  std::string MemberPlace() const { return "members[" + std::to_string(member_) + "]"; }

  TextOutput& out_;
  std::size_t values_ = 0;
  std::size_t member_ = 0;
  std::optional<std::string> bad_text_;
  Sequence sequence_;
};

// Room for the text, so that it is seldom moved while it grows: about what the usual layout
// takes per member and per bag entry.
std::size_t RoomFor(const FormFile& form) {
  std::size_t room = 512;
  for (const MemberSpec& member : form.members) {
    room += 192;
    if (member.properties) room += 48 * member.properties->size();
  }
  return room;
}

}  // namespace

void PrintFormFile(const FormFile& form, TextOutput& out) {
  // Values that the file did not give keep their defaults without a key; one made in code has
  // every key.
  const ScreenSpec defaults;
  const ScreenSpec& screen = form.screen;
  const auto has = [](const KeyOrder& order, std::string_view key, bool differs) {
    return !order.keys || Had(order, key) || differs;
  };
  FieldList screen_fields;
  const auto put_screen = [&](std::string_view key, float value, float usual) {
    if (!has(screen.key_order, key, value != usual)) return;
    CheckFinite(value, [&] { return "screen." + std::string(key); });
    screen_fields.Length(key, value);
  };
  put_screen("width", screen.width, defaults.width);
  put_screen("height", screen.height, defaults.height);
  put_screen("twipsPerPixelX", screen.twips_per_pixel_x, defaults.twips_per_pixel_x);
  put_screen("twipsPerPixelY", screen.twips_per_pixel_y, defaults.twips_per_pixel_y);
  // Newer than the other keys: written where it is set or the file had it.
  if (screen.whole_pixels || Had(screen.key_order, "wholePixels")) {
    screen_fields.Boolean("wholePixels", screen.whole_pixels);
  }

  FieldList host;
  host.Text("name", form.form.name);
  CheckFinite(form.form.width, [] { return std::string("form.width"); });
  host.Length("width", form.form.width);
  CheckFinite(form.form.height, [] { return std::string("form.height"); });
  host.Length("height", form.form.height);
  if (has(form.form.key_order, "windowState", form.form.window_state != 0)) {
    host.Integer("windowState", form.form.window_state);
  }
  if (form.form.caption) host.Text("caption", *form.form.caption);

  CheckMemberKeys(form.members, "");

  FieldList root;
  if (has(form.key_order, "screen", screen_fields.size != 0)) {
    root.Put({.key = "screen",
              .kind = Field::Kind::Object,
              .object = &screen_fields,
              .object_order = &screen.key_order});
  }
  root.Put({.key = "form",
            .kind = Field::Kind::Object,
            .object = &host,
            .object_order = &form.form.key_order});
  root.Put({.key = "members", .kind = Field::Kind::Members, .members = &form.members});
  Printer printer(out);
  printer.Object(form.key_order, root, 0);
  if (printer.values() > kMaxValues) throw InvalidFileError(TooManyValues());
  if (printer.bad_text()) throw InvalidFileError(*printer.bad_text());
  out.Append('\n');
}

std::string FormFileText(const FormFile& form) {
  StringOutput out(RoomFor(form));
  PrintFormFile(form, out);
  return out.Take();
}

void WriteFormFile(const std::filesystem::path& path, const FormFile& form,
                   const BeforeReplace& before_replace) {
  const auto print = [&](TextOutput& out) {
    try {
      PrintFormFile(form, out);
    } catch (const InvalidFileError& e) {
      throw InvalidFileError(path.string() + ": cannot write: " + e.what());
    }
  };
  WriteFile(path, print, before_replace);
}

}  // namespace fitwell::cli
