/*
 * Converts between a property bag and its one-line text, leaving the grammar to the settings
 * library and doing the Qt string and bag conversions here. Writing wraps the bag in an adapter
 * that the library walks by index. Reading parses to a list of entries, refuses the text on a
 * fault that leaves no usable bag, reports lesser faults if asked, and then writes the entries to
 * a new bag in order.
 */
#include <fitwell/qt/SettingsText.h>

#include <fitwell/settings/BagText.h>

#include <QByteArray>

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace fitwell::qt {

namespace {

// An in-memory bag as the settings text walks it: its names differ, as writing a name again
// replaces its value.
class MemoryEntries {
 public:
  // Keeps a reference to the bag's own sequence, so the bag must outlive this object; SettingsText
  // uses it within a single call.
  explicit MemoryEntries(const memory::InMemoryPropertyBag& bag) : entries_(bag.entries()) {}

  std::size_t size() const { return entries_.size(); }
  bool NamesDistinct() const { return true; }
  std::string_view Key(std::size_t i) const { return entries_[i].name; }
  settings::ValueView View(std::size_t i) const {
    return std::visit(
        [](const auto& value) -> settings::ValueView {
          // A string needs its own branch to become a view of the characters in the bag; the other
          // value types convert as they are.
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            return std::string_view(value);
          } else {
            return value;
          }
        },
        entries_[i].value);
  }

 private:
  const storage::StableSequence<memory::InMemoryPropertyBag::Entry>& entries_;
};

// The byte array is a named local so that the view stays valid throughout the parse. Passing the
// length keeps a zero character within the text from ending it early.
settings::TextRead Read(const QString& text, settings::BagTextReader::Faults faults) {
  const QByteArray utf8 = text.toUtf8();
  return settings::ReadBagText(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), faults);
}

}  // namespace

QString SettingsText(const memory::InMemoryPropertyBag& bag) {
  return QString::fromStdString(settings::BagText(MemoryEntries(bag)));
}

std::optional<memory::InMemoryPropertyBag> ReadSettingsText(const QString& text, QString* error,
                                                            QStringList* problems) {
  // A caller that wants a problem list needs the reader to go on past the first fault; without one
  // the first is enough.
  const settings::TextRead read =
      Read(text, problems != nullptr ? settings::BagTextReader::Faults::Every
                                     : settings::BagTextReader::Faults::First);
  // The message is stored without a null test, so error must point to a string even when the
  // caller ignores it.
  if (!read.bag) {
    *error = QString::fromStdString(read.error);
    return std::nullopt;
  }
  const settings::BagEntries& entries = read.bag->entries;
  // This fault refuses the whole text, while those in loadable are just listed and the bag is
  // still returned.
  if (read.bag->unheld) {
    *error = QString::fromStdString(settings::FaultText(entries, *read.bag->unheld));
    return std::nullopt;
  }
  if (problems != nullptr) {
    // Problems are appended; what the caller's list already held stays.
    for (const settings::EntryFault& fault : read.bag->loadable) {
      *problems << QString::fromStdString(settings::FaultText(entries, fault));
    }
  }
  memory::InMemoryPropertyBag bag;
  // A key given again replaces its value: the last one holds.
  for (std::size_t i = 0; i < entries.size(); ++i) bag.Write(entries.Key(i), entries.Value(i));
  return bag;
}

}  // namespace fitwell::qt
