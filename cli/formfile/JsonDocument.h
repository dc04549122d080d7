#pragma once

// A form or scenario file's JSON document as nlohmann's SAX reader gives it: every value as a node,
// except the members of the top-level members array, which are handed on as each one ends from one
// reused node, and the "properties" objects, read entry by entry into bags by the settings text's
// reader. Numbers keep their literal text where it matters: nlohmann reads an integer literal too
// long for 64 bits as a double, and only the text still shows that it was written as an integer.
// Faults are reported at a Place, whose path is spelled out only for a fault.

#include <cli/formfile/FormFileIo.h>
#include <fitwell/settings/BagText.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fitwell::cli::formfile {

struct Node {
  enum class Kind { Null, Boolean, Integer, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  // An integer nlohmann read exactly is in integer; any other number's literal is in text.
  bool exact = false;
  std::int64_t integer = 0;
  double number = 0;              // a number's value as nlohmann read it
  std::string text;               // a string's value, or an inexact number's literal
  std::vector<Node> items;        // an array's elements, or an object's values
  std::vector<std::string> keys;  // an object's keys, in file order, one per item
  // A "properties" object, read as a bag; the member that reads it takes its entries.
  mutable std::unique_ptr<settings::BagRead> bag;
};

// Beyond this depth no form or scenario nests; the limit keeps a hostile file from exhausting the
// stack when the document is destroyed.
inline constexpr std::size_t kMaxDepth = 64;
// The most values the largest supported form holds: kLargestFormControls controls with every key
// a control may have, except that the first, which holds the others, has no index or container;
// and one Fitwell, held by it too, with a rule for each control. Its root, screen, form, members
// array, host form and Fitwell member with its settings take 33, the first control 8 and each
// other 10, and each rule 18. The limit keeps a huge file of small values from taking gigabytes of
// memory before its first fault is reported, and the writer keeps to it, so that every file
// written can be read.
inline constexpr std::size_t kMaxValues = 31 + 28 * static_cast<std::size_t>(kLargestFormControls);

// The fault of a file or form beyond kMaxValues.
std::string TooManyValues();
// Text as a JSON string in a message, cut after 40 bytes.
std::string Quoted(std::string_view text);
// A node as a message names what was found.
std::string Describe(const Node& node);
// Numbers are typed as a stored bag types them.
using settings::FloatOfText;
using settings::Int32Of;
using settings::Int32OfText;

// A place in the file, as a JSON path (members[3].properties.0001Active); faults are reported
// there. A place refers to the one it is in, and its path is only spelled out for a fault.
class Place {
 public:
  Place(const std::string& file_name, std::string_view path) : file_name_(&file_name), key_(path) {}

  Place Key(std::string_view key) const { return {this, key, kNoIndex}; }
  Place Index(std::size_t index) const { return {this, {}, index}; }

  [[noreturn]] void Fail(std::string_view detail) const {
    const std::string path = Path();
    throw InvalidFileError((file_name_->empty() ? "" : *file_name_ + ": ") +
                           (path.empty() ? "" : path + ": ") + std::string(detail));
  }
  [[noreturn]] void Expected(std::string_view what, const Node& found) const {
    Fail("expected " + std::string(what) + ", found " + Describe(found));
  }

 private:
  static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

  Place(const Place* outer, std::string_view key, std::size_t index)
      : file_name_(outer->file_name_), outer_(outer), key_(key), index_(index) {}

  std::string Path() const {
    if (!outer_) return std::string(key_);
    std::string path = outer_->Path();
    if (index_ != kNoIndex) return path + "[" + std::to_string(index_) + "]";
    return path.empty() ? std::string(key_) : path + "." + std::string(key_);
  }

  const std::string* file_name_;
  const Place* outer_ = nullptr;
  std::string_view key_;  // the key within outer_, or the whole path when there is none
  std::size_t index_ = kNoIndex;
};

using settings::kBagValueExpected;
using settings::kInt32Expected;
using settings::kLengthExpected;

// A member of the top-level members array, at index, once it has ended; it raises
// InvalidFileError for a fault, which is kept and reported once the whole text has parsed.
using MemberEnds = std::function<void(const Node& member, std::size_t index)>;

struct Document {
  Node root;
  // The first fault of a member, from MemberEnds.
  std::optional<std::string> member_fault;
};

// Parses the whole text; a fault in the JSON itself comes before any in what it says.
Document ParseDocument(std::string_view text, const std::string& file_name,
                       const MemberEnds& member_ends);

// nlohmann's message without its "[json.exception.parse_error.101] " tag and its own place.
std::string ReasonOf(std::string message);

}  // namespace fitwell::cli::formfile
