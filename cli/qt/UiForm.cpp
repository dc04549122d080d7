/*
 * Reads a Qt Designer form, finds where the settings of its Fitwells lie in the bytes, and from
 * that either describes the form as a FormFile or makes a copy with other settings. ReadUiForm
 * loads the file within the size limit, and the UiForm constructor runs Scanner once, which checks
 * the XML and records for each Fitwell a byte range and the text to put around new settings.
 * ToFormFile has Qt load the form and matches its widgets to the scanned Fitwells by name.
 * WithSettings splices text into the recorded ranges and scans the result again before returning
 * it.
 */
#include <cli/qt/UiForm.h>

#include <cli/XmlText.h>
#include <cli/files/RegularFile.h>
#include <cli/formfile/EntriesPropertyBag.h>
#include <cli/formfile/FormFileIo.h>
#include <cli/stage/Stage.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/qt/FitwellWidget.h>
#include <fitwell/qt/UiLoader.h>
#include <fitwell/qt/host/QtContainer.h>
#include <fitwell/qt/host/QtWindowSystem.h>
#include <fitwell/settings/BagText.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

namespace fitwell::cli::qt {

// The commands refuse what a program's UiLoader refuses.
static_assert(kUiMaxDepth == fitwell::qt::kUiMostDepth &&
              kUiMaxWidgets == fitwell::qt::kUiMostWidgets &&
              kUiMaxFitwells == fitwell::qt::kUiMostFitwells &&
              kUiMaxBytes == static_cast<std::uintmax_t>(fitwell::qt::kUiMostBytes));

namespace {

constexpr char kFitwellClass[] = "fitwell::qt::FitwellWidget";

// The stored values of a settings string, in their order, with every check a form file's
// "properties" has; raises InvalidFileError naming the place in the string.
BagEntries SettingsEntries(const std::string& text, const std::string& owner) {
  // Refuses in order: text that cannot be read at all, a key given twice, then a value that is not
  // accepted. The later two checks need the bag the first one guarantees.
  settings::TextRead read = settings::ReadBagText(text);
  if (!read.bag) throw InvalidFileError(owner + ": settings: " + read.error);
  settings::BagRead& bag = *read.bag;
  if (bag.repeated) {
    throw InvalidFileError(owner + ": settings: " + std::string(bag.entries.Key(*bag.repeated)) +
                           ": " + std::string(settings::kAppearsTwice));
  }
  if (bag.refused) {
    throw InvalidFileError(owner + ": settings: " + settings::FaultText(bag.entries, *bag.refused));
  }
  // The explicit move is needed because bag is a reference into read; returning its entries
  // plainly would copy them.
  return std::move(bag.entries);
}

// What the scan of the XML found.
struct Scanned {
  UiEncoding encoding = UiEncoding::Utf8;
  std::string line_end = "\n";
  std::uint64_t widgets_hash = 0;
  std::vector<UiForm::Fitwell> fitwells;
};

// The scan of the XML: where each Fitwell's settings string lies, and the limits.
class Scanner {
 public:
  // Keeps a reference to file_name, which must outlive the scanner; bytes are needed only while
  // the constructor decodes them.
  Scanner(const std::string& bytes, const std::string& file_name)
      : decoded_(DecodeUi(bytes, file_name)),
        offsets_(decoded_.text, decoded_.encoding),
        file_name_(file_name),
        xml_(decoded_.text) {}

  // Makes one pass over the tokens, then the checks that need the complete list. It moves its
  // result out, so it can run once per Scanner.
  Scanned Run() {
    const QString& text = decoded_.text;
    // The first line decides the line end for the whole file, and inserted markup uses it. Without
    // any newline the default "\n" stays.
    const qsizetype first_line_end = text.indexOf(QLatin1Char('\n'));
    if (first_line_end > 0 && text[first_line_end - 1] == QLatin1Char('\r')) {
      scanned_.line_end = "\r\n";
    }
    scanned_.encoding = decoded_.encoding;
    bool root = true;
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::StartElement) {
        if (root && xml_.name() != QLatin1String("ui")) {
          Fail("the root element is <" + xml_.name().toString().toStdString() +
               ">: a Qt Designer form has <ui>");
        }
        root = false;
        StartElement();
      } else if (token == QXmlStreamReader::EndElement) {
        EndElement();
      } else if (token == QXmlStreamReader::Characters && in_settings_string_) {
        // Appended, not assigned: the reader can deliver one string as several tokens, for example
        // around a CDATA section.
        scanned_.fitwells.back().settings += xml_.text().toString().toStdString();
      } else if (token == QXmlStreamReader::DTD && !xml_.entityDeclarations().isEmpty()) {
        // An entity's text can hold a Fitwell or its settings, which no edit of the file's own
        // text could change.
        Fail("the form declares entities: fitwell-qt reads only forms written out in full");
      } else if (token == QXmlStreamReader::EntityReference) {
        Fail("the entity &" + xml_.name().toString().toStdString() + "; is not declared");
      }
    }
    // atEnd is also true after an error, so a broken file leaves the loop early and is told apart
    // only here.
    if (xml_.hasError()) Fail("not a well-formed XML file: " + xml_.errorString().toStdString());
    if (root) Fail("no <ui> element: not a Qt Designer form");
    std::vector<UiForm::Fitwell>& fitwells = scanned_.fitwells;
    // Names must be unique because WithSettings and ReadLoaded find a Fitwell by its name alone.
    for (std::size_t i = 0; i < fitwells.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (fitwells[j].name == fitwells[i].name) {
          throw InvalidFileError(file_name_ + ": two fitwell::qt::FitwellWidget are named " +
                                 fitwells[i].name + ": rename one in Qt Designer");
        }
      }
    }
    for (UiForm::Fitwell& fitwell : fitwells) {
      // An empty or blank string leaves properties unset, so ToFormFile treats that Fitwell like
      // one with no settings at all.
      if (!fitwell.settings.empty() &&
          fitwell.settings.find_first_not_of(" \t\r\n") != std::string::npos) {
        fitwell.properties = SettingsEntries(fitwell.settings, file_name_ + ": " + fitwell.name);
      }
    }
    return std::move(scanned_);
  }

 private:
  // One entry of the stack open_ for an element still open. StartElement looks at the innermost
  // entry only, so a settings property counts just as a direct child of its Fitwell, and a string
  // just as a direct child of that property.
  struct Open {
    bool fitwell = false;
    bool settings = false;         // the settings property of a Fitwell
    bool settings_string = false;  // its string
  };

  // The place reported is where the reader stands, which for a refused element is after its start
  // tag.
  [[noreturn]] void Fail(const std::string& reason) const {
    throw InvalidFileError(file_name_ + ":" + std::to_string(xml_.lineNumber()) + ":" +
                           std::to_string(xml_.columnNumber()) + ": " + reason);
  }

  // Turns an offset in the decoded text into one in the file's bytes. In UTF-16, offset 10 gives 2
  // + 20 = 22. Calls must go forward through the text, because offsets_ cannot count back.
  std::size_t Byte(qsizetype offset) { return decoded_.byte_order_mark + offsets_.At(offset); }

  // Meaningful right after a start tag was read, when the character offset stands just past its
  // ">". The reader reports an empty element as a start and an end like any other, so the text
  // itself has to be looked at.
  bool EndsEmpty() const {
    return decoded_.text.mid(xml_.characterOffset() - 2, 2) == QLatin1String("/>");
  }

  // Of each widget's depth, class and name, FNV-1a.
  void HashWidget(const QString& class_name, const QString& name) {
    const auto mix = [&](const QString& part) {
      for (const QChar c : part) {
        scanned_.widgets_hash = (scanned_.widgets_hash ^ c.unicode()) * 0x100000001B3ULL;
      }
      // Mixes in a separator after each part, so that class "ab" with name "c" does not hash like
      // class "a" with name "bc".
      scanned_.widgets_hash = (scanned_.widgets_hash ^ 0xFFFFu) * 0x100000001B3ULL;
    };
    // The depth is the number of elements open around the widget, as its own entry is pushed
    // later. It makes the hash change when a widget moves to another level, which WithSettings
    // relies on to compare two scans.
    mix(QString::number(open_.size()));
    mix(class_name);
    mix(name);
  }

  void StartElement() {
    if (open_.size() >= kUiMaxDepth) {
      Fail("elements nested more than " + std::to_string(kUiMaxDepth) +
           " levels deep, the most a .ui may have");
    }
    Open open;
    const Open* parent = open_.empty() ? nullptr : &open_.back();
    const QStringView name = xml_.name();
    // Must come before the other cases: the settings are replaced as one byte range, and an
    // element inside that range would be lost.
    if (parent != nullptr && parent->settings_string) {
      Fail(scanned_.fitwells.back().name + ": settings: the string holds an element <" +
           name.toString().toStdString() + ">, where it may hold only text");
    }
    if (name == QLatin1String("widget")) {
      if (++widgets_ > kUiMaxWidgets) {
        Fail("more than " + std::to_string(kUiMaxWidgets) + " widgets, the most a .ui may have");
      }
      HashWidget(xml_.attributes().value(QLatin1String("class")).toString(),
                 xml_.attributes().value(QLatin1String("name")).toString());
    }
    if (name == QLatin1String("widget") &&
        xml_.attributes().value(QLatin1String("class")) == QLatin1String(kFitwellClass)) {
      StartFitwell();
      open.fitwell = true;
    } else if (parent != nullptr && parent->fitwell && name == QLatin1String("property") &&
               xml_.attributes().value(QLatin1String("name")) == QLatin1String("settings")) {
      StartSettings();
      open.settings = true;
    } else if (parent != nullptr && parent->settings) {
      StartSettingsString(name);
      open.settings_string = true;
    }
    open_.push_back(open);
  }

  // Records the place for settings as if the Fitwell had none: a new property right after its
  // start tag. StartSettings and then StartSettingsString replace this with a closer place when
  // the file has one.
  void StartFitwell() {
    if (scanned_.fitwells.size() >= kUiMaxFitwells) {
      Fail("more than " + std::to_string(kUiMaxFitwells) +
           " fitwell::qt::FitwellWidget, the most one form may have");
    }
    const QString& text = decoded_.text;
    const QString name = xml_.attributes().value(QLatin1String("name")).toString();
    if (name.trimmed().isEmpty()) Fail("a fitwell::qt::FitwellWidget without a name");
    UiForm::Fitwell fitwell;
    fitwell.name = name.toStdString();
    // A "<" cannot stand in an attribute value, so the last "<widget" before the reader's offset
    // is the start of this very tag.
    const qsizetype tag_start = text.lastIndexOf(QLatin1String("<widget"), xml_.characterOffset());
    // lastIndexOf gives -1 when no newline comes before the tag, and adding 1 turns that into the
    // start of the text.
    const qsizetype line = text.lastIndexOf(QLatin1Char('\n'), tag_start - 1) + 1;
    const QString indent = text.mid(line, tag_start - line);
    // The indent is used only if nothing but white space stands before the tag on its line. With
    // two spaces there, the new property is indented by three and its string by four.
    own_indent_ = indent.trimmed().isEmpty() ? indent.toStdString() : std::string();
    const std::string& end = scanned_.line_end;
    const std::string property = end + own_indent_ + " <property name=\"settings\">" + end +
                                 own_indent_ + "  <string notr=\"true\">";
    const std::string closing = "</string>" + end + own_indent_ + " </property>";
    if (EndsEmpty()) {
      // An empty tag has no inside, so the range covers its "/>" and the prefix starts with ">" to
      // open it; the suffix then has to close the widget as well.
      fitwell.begin = Byte(xml_.characterOffset() - 2);
      fitwell.end = Byte(xml_.characterOffset());
      fitwell.prefix = ">" + property;
      fitwell.suffix = closing + end + own_indent_ + "</widget>";
    } else {
      // An empty range: the new text is inserted and no byte is replaced.
      fitwell.begin = fitwell.end = Byte(xml_.characterOffset());
      fitwell.prefix = property;
      fitwell.suffix = closing;
    }
    // Starts afresh for each Fitwell, so that a second settings property is refused within one
    // Fitwell but not across two.
    settings_seen_ = false;
    scanned_.fitwells.push_back(std::move(fitwell));
  }

  // The place of a string in the property until its string is found: an empty property is
  // filled in place.
  void StartSettings() {
    UiForm::Fitwell& fitwell = scanned_.fitwells.back();
    if (settings_seen_) Fail(fitwell.name + ": two settings properties");
    settings_seen_ = true;
    string_seen_ = false;
    if (EndsEmpty()) {
      fitwell.begin = Byte(xml_.characterOffset() - 2);
      fitwell.end = Byte(xml_.characterOffset());
      fitwell.prefix = "><string notr=\"true\">";
      fitwell.suffix = "</string></property>";
    } else {
      fitwell.begin = fitwell.end = Byte(xml_.characterOffset());
      fitwell.prefix = "<string notr=\"true\">";
      fitwell.suffix = "</string>";
    }
  }

  // Narrows the range to the content of the string itself. The prefix and suffix are cleared since
  // the tags already in the file are kept.
  void StartSettingsString(QStringView name) {
    UiForm::Fitwell& fitwell = scanned_.fitwells.back();
    if (name != QLatin1String("string")) {
      Fail(fitwell.name + ": settings: expected a <string>, not <" + name.toString().toStdString() +
           ">");
    }
    if (string_seen_) Fail(fitwell.name + ": settings: two strings in one property");
    string_seen_ = true;
    fitwell.prefix.clear();
    fitwell.suffix.clear();
    if (EndsEmpty()) {
      fitwell.begin = Byte(xml_.characterOffset() - 2);
      fitwell.end = Byte(xml_.characterOffset());
      fitwell.prefix = ">";
      fitwell.suffix = "</string>";
    } else {
      // The range's end is not known yet; in_settings_string_ makes the next end tag set it, and
      // makes Run collect the text until then.
      fitwell.begin = Byte(xml_.characterOffset());
      in_settings_string_ = true;
    }
  }

  void EndElement() {
    // Elements inside the string are refused, so the first end tag met while the flag is set is
    // the string's own. The range ends at its "</", and begin to end covers the escaped text as it
    // stands in the file.
    if (in_settings_string_) {
      in_settings_string_ = false;
      scanned_.fitwells.back().end =
          Byte(decoded_.text.lastIndexOf(QLatin1String("</"), xml_.characterOffset() - 1));
    }
    if (!open_.empty()) open_.pop_back();
  }

  // The order of these members matters: offsets_ and xml_ are built from decoded_, and offsets_
  // keeps a reference to its text.
  DecodedUi decoded_;
  UiByteOffsets offsets_;
  const std::string& file_name_;
  QXmlStreamReader xml_;
  std::vector<Open> open_;
  Scanned scanned_;
  std::size_t widgets_ = 0;
  std::string own_indent_;
  bool settings_seen_ = false;
  bool string_seen_ = false;
  bool in_settings_string_ = false;
};

// A length in Designer's pixels as twips. Raises InvalidFileError naming the widget, the
// property and the value when no 32-bit integer holds the twips.
float Twips(int pixels, const std::string& file_name, const QObject& widget, const char* property) {
  const float twips = static_cast<float>(pixels) * kUiTwipsPerPixel;
  if (!FitsTwips(twips)) {
    throw InvalidFileError(
        file_name + ": " + widget.objectName().toStdString() + ": " + property + " is " +
        std::to_string(pixels) + " pixels, " + ShortestFloatText(twips) + " twips, beyond the " +
        ShortestFloatText(kLongestTwips) + " twips either way that a 32-bit integer holds");
  }
  return twips;
}

QString Joined(const QStringList& items) {
  return items.join(QLatin1Char('\n'));
}

// The caption of a member from its text, as the form file's caption holds it.
QString CaptionOf(const QObject& object) {
  // Item widgets give their texts one per line, so a list of "a" and "b" gives "a\nb". A class not
  // handled here gives an empty string, for which ReadLoaded sets no caption.
  if (const auto* button = qobject_cast<const QAbstractButton*>(&object)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&object)) return label->text();
  if (const auto* line = qobject_cast<const QLineEdit*>(&object)) return line->text();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&object)) {
    return plain->toPlainText();
  }
  if (const auto* edit = qobject_cast<const QTextEdit*>(&object)) return edit->toPlainText();
  if (const auto* group = qobject_cast<const QGroupBox*>(&object)) return group->title();
  if (const auto* list = qobject_cast<const QListWidget*>(&object)) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
    return Joined(items);
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&object)) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return Joined(items);
  }
  return {};
}

// Destroys a loaded form that was never shown. Qt posts each new widget a polish request, and a
// widget destroyed with one pending has Qt search the thread's whole list of posted events for it,
// so the widgets of a large form would go in a time that grows with their square. Dropping the
// requests in one pass first keeps it linear; a widget shown later is polished as it shows.
struct UnshownFormDeleter {
  void operator()(QWidget* form) const {
    // The null receiver drops the pending polish requests of all objects, not just those of this
    // form.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    delete form;
  }
};

[[noreturn]] void RefuseSize(const std::string& file_name) {
  throw InvalidFileError(file_name + ": larger than the " + std::to_string(kUiMaxBytes) +
                         " bytes a .ui may have");
}

}  // namespace

// Ignores case, so Main.UI counts. A file called just ".ui" does not: std::filesystem takes that
// as a name without an extension.
bool IsUiFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ui";
}

UiForm::UiForm(std::string bytes, std::string file_name)
    : bytes_(std::move(bytes)), file_name_(std::move(file_name)) {
  // The size is checked before the scan, which decodes the whole text into memory.
  if (bytes_.size() > kUiMaxBytes) RefuseSize(file_name_);
  Scanned scanned = Scanner(bytes_, file_name_).Run();
  encoding_ = scanned.encoding;
  line_end_ = std::move(scanned.line_end);
  widgets_hash_ = scanned.widgets_hash;
  fitwells_ = std::move(scanned.fitwells);
}

// For UTF-8 the array shares the memory of bytes_ without a copy, so it must not be used after
// this UiForm is gone or changed. Other encodings are converted to UTF-8, and their declaration is
// removed because it would name an encoding the new bytes do not have.
QByteArray UiForm::LoaderBytes() const {
  if (encoding_ == UiEncoding::Utf8) {
    return QByteArray::fromRawData(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
  }
  // Without its declaration the text is UTF-8 to the loader.
  QString text = DecodeUi(bytes_, file_name_).text;
  if (text.startsWith(QLatin1String("<?xml")))
    text.remove(0, text.indexOf(QLatin1String("?>")) + 2);
  return text.toUtf8();
}

// Lists the form itself first, then the site's members in their order, with positions and sizes
// from the loaded widgets and Fitwell settings from the scan. Any length Twips refuses raises
// InvalidFileError.
FormFile UiForm::ReadLoaded(QWidget& form, fitwell::qt::QtFormSite& site) const {
  FormFile file;
  // The form's widgets lie on whole pixels, on the screen the form is exported on.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    file.screen.width = PixelsToTwips(screen->geometry().width(), kUiTwipsPerPixel);
    file.screen.height = PixelsToTwips(screen->geometry().height(), kUiTwipsPerPixel);
  }
  file.screen.whole_pixels = true;
  file.form.name = form.objectName().toStdString();
  // The .ui holds the client size; the form file the outer size, with the frame Qt gives the
  // form's window before it is shown.
  form.winId();
  // The winId call before this makes Qt create the native window without showing it.
  const QSize outer = form.size() + fitwell::qt::FrameExtra(form);
  file.form.width = Twips(outer.width(), file_name_, form, "width");
  file.form.height = Twips(outer.height(), file_name_, form, "height");
  if (!form.windowTitle().isEmpty()) file.form.caption = form.windowTitle().toStdString();
  file.members.push_back(MemberSpec{.kind = MemberSpec::Kind::HostForm, .type = "Form"});

  // Holds the objects described so far. The container search looks in it, so a container is found
  // only if the site lists it before the widgets it holds.
  std::set<const QObject*> listed;
  for (const auto& member : site.Members()) {
    const auto* control = dynamic_cast<const fitwell::qt::QtControl*>(member.get());
    if (control == nullptr) {
      // The form was already added as the HostForm entry above.
      if (member.get() == site.form().get()) continue;
      // Another window of the form: another form of the program.
      const auto* other = dynamic_cast<const fitwell::qt::QtForm*>(member.get());
      if (other == nullptr || other->widget() == nullptr) continue;
      file.members.push_back(MemberSpec{
          .kind = MemberSpec::Kind::OtherForm,
          .type = "Form",
          .name = other->widget()->objectName().toStdString(),
          .width = Twips(other->widget()->width(), file_name_, *other->widget(), "width"),
          .height = Twips(other->widget()->height(), file_name_, *other->widget(), "height")});
      continue;
    }
    QObject* object = control->object();
    if (object == nullptr) continue;
    listed.insert(object);
    MemberSpec described;
    described.name = object->objectName().toStdString();
    // An absent dynamic property reads as an invalid QVariant, which leaves the index unset,
    // distinct from an index of 0.
    if (const QVariant index = object->property(fitwell::qt::kIndexProperty); index.isValid()) {
      described.index = index.toInt();
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr) {
      described.left = Twips(widget->x(), file_name_, *widget, "x");
      described.top = Twips(widget->y(), file_name_, *widget, "y");
      described.width = Twips(widget->width(), file_name_, *widget, "width");
      described.height = Twips(widget->height(), file_name_, *widget, "height");
      // Climbs to the nearest ancestor already listed, passing over holders that are not members,
      // such as a plain page widget. Reaching the form without a match leaves the container unset.
      for (QWidget* holder = widget->parentWidget(); holder != nullptr && holder != &form;
           holder = holder->parentWidget()) {
        if (listed.count(holder) != 0) {
          described.container = holder->objectName().toStdString();
          described.page = fitwell::qt::PageOf(*holder, *widget);
          break;
        }
      }
      if (const QWidget* contents = fitwell::qt::FixedContentsOf(*widget)) {
        described.contents_width = Twips(contents->width(), file_name_, *contents, "width");
        described.contents_height = Twips(contents->height(), file_name_, *contents, "height");
      }
    }
    if (qobject_cast<fitwell::qt::FitwellWidget*>(object) != nullptr) {
      described.kind = MemberSpec::Kind::Fitwell;
      described.type = "Fitwell";
      // Undoes the index read above: a Fitwell is described by its name alone.
      described.index.reset();
      const auto found = std::find_if(fitwells_.begin(), fitwells_.end(),
                                      [&](const Fitwell& f) { return f.name == described.name; });
      // Stays unset for a Fitwell with no settings in the file, which is the mark ToFormFile looks
      // for.
      if (found != fitwells_.end()) described.properties = found->properties;
    } else {
      described.type = fitwell::qt::TypeNameOf(*object);
      if (described.type == "QFrame") described.type = "Frame";
      const QString caption = CaptionOf(*object);
      if (!caption.isEmpty()) described.caption = caption.toStdString();
    }
    file.members.push_back(std::move(described));
  }
  return file;
}

// Runs the full reading only for the InvalidFileError that Twips raises and drops the result. The
// loaded form must already have a QtFormSite.
void UiForm::RefuseLengthsBeyondTwips(QWidget& loaded) const {
  ReadLoaded(loaded, *fitwell::qt::QtFormSite::Of(loaded));
}

// Design time is set before loading, as the widgets are made during the load. The form is declared
// before the site so that it is destroyed after it.
FormFile UiForm::ToFormFile() const {
  fitwell::qt::UiLoader loader;
  // The Fitwells hold their settings and move nothing: the form is read as it was designed.
  loader.setDesignTime(true);
  QByteArray data = LoaderBytes();
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  const std::unique_ptr<QWidget, UnshownFormDeleter> form(loader.load(&buffer));
  if (!form) {
    throw InvalidFileError(file_name_ +
                           ": Qt cannot load the form: " + loader.errorString().toStdString());
  }
  fitwell::qt::QtFormSite site(*form, fitwell::qt::QtWindowSystem::ForThisThread());
  FormFile file = ReadLoaded(*form, site);
  // A Fitwell without settings runs as one placed at design time whose new settings were stored
  // and loaded, holding the form: the form file holds those settings.
  const auto newly_placed = [](const MemberSpec& member) {
    return member.kind == MemberSpec::Kind::Fitwell && !member.properties;
  };
  // Returns before a Stage is built when all Fitwells have settings, since the stage serves only
  // to produce the missing ones.
  if (std::none_of(file.members.begin(), file.members.end(), newly_placed)) return file;
  Stage stage(file, true);
  stage.Play(Step{.op = StepOp::Open});
  for (MemberSpec& member : file.members) {
    if (!newly_placed(member)) continue;
    fitwell::Fitwell* placed = stage.InstanceOf(member.name.value_or(""));
    if (placed == nullptr) continue;
    // emplace gives the member an empty set of entries, and the placed Fitwell writes its
    // properties into it.
    EntriesPropertyBag bag(member.properties.emplace());
    placed->WriteProperties(bag);
  }
  return file;
}

// Copies the file's bytes outside the replaced ranges unchanged, then proves the result by reading
// it. It returns the new text and writes no file.
std::string UiForm::WithSettings(const std::map<std::string, std::string>& settings) const {
  const std::string not_saved = file_name_ + ": not saved: ";
  // All names are checked first, since the loop below goes over the form's Fitwells and would
  // silently pass over a name it does not have.
  for (const auto& [name, text] : settings) {
    if (std::none_of(fitwells_.begin(), fitwells_.end(),
                     [&](const Fitwell& f) { return f.name == name; })) {
      throw InvalidFileError(not_saved + name + " names no fitwell::qt::FitwellWidget");
    }
  }
  std::string out;
  // The first byte of the file not yet copied. With a range of 40 to 50, bytes 0 to 39 are copied,
  // the new text follows, and at becomes 50. This relies on fitwells_ being in file order.
  std::size_t at = 0;
  for (const Fitwell& fitwell : fitwells_) {
    const auto found = settings.find(fitwell.name);
    if (found == settings.end()) continue;
    out.append(bytes_, at, fitwell.begin - at);
    std::string escaped;
    try {
      escaped = XmlEscaped(found->second, XmlForbidden::Refuse);
    } catch (const InvalidFileError& e) {
      throw InvalidFileError(file_name_ + ": " + fitwell.name +
                             ": cannot store the settings: " + e.what());
    }
    out += EncodeUi(QString::fromStdString(fitwell.prefix + escaped + fitwell.suffix), encoding_);
    at = fitwell.end;
  }
  out.append(bytes_, at, std::string::npos);

  // Read back as it will be read, so that a fault of this writer never replaces the file.
  std::optional<UiForm> after;
  try {
    // The constructor applies the same limits and checks as for any file, so a text grown past the
    // size limit, or settings that do not parse, are refused here.
    after.emplace(out, file_name_);
  } catch (const InvalidFileError& error) {
    throw InvalidFileError(not_saved + "the new text would not read: " + error.what());
  }
  // Equal hashes and counts show that the splice did not add, drop, rename or move a widget to
  // another depth.
  if (after->encoding_ != encoding_ || after->widgets_hash_ != widgets_hash_ ||
      after->fitwells_.size() != fitwells_.size()) {
    throw InvalidFileError(not_saved + "the new text would not hold the same widgets");
  }
  for (std::size_t i = 0; i < fitwells_.size(); ++i) {
    const auto found = settings.find(fitwells_[i].name);
    // A Fitwell not named in the call must read back with its old settings, so damage to a
    // neighbour is caught too.
    const std::string& expected = found == settings.end() ? fitwells_[i].settings : found->second;
    if (after->fitwells_[i].name != fitwells_[i].name || after->fitwells_[i].settings != expected) {
      throw InvalidFileError(not_saved + fitwells_[i].name +
                             ": the new text would not hold exactly the new settings");
    }
  }
  return out;
}

// Looks at the size without opening the file. If the size cannot be found out, nothing is raised
// here.
void RefuseOversizedUi(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kUiMaxBytes) RefuseSize(path.string());
}

UiForm ReadUiForm(const std::filesystem::path& path) {
  const int descriptor = OpenRegularFile(path);
  std::string bytes;
  try {
    // Read in steps, so that a file beyond the limit, or one growing while it is read, is refused
    // once the limit is passed, not once it is all in memory.
    constexpr std::size_t kStep = std::size_t{1} << 16;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0) {
      // Refuses a file already too large before any memory is reserved for it.
      if (static_cast<std::uintmax_t>(status.st_size) > kUiMaxBytes) RefuseSize(path.string());
      // Room for the file and the read that finds its end, so that the text is never copied to
      // grow.
      bytes.reserve(static_cast<std::size_t>(status.st_size) + kStep);
    }
    while (true) {
      const std::size_t filled = bytes.size();
      // Grows the buffer by a full step, then trims it to what was read. A file of 70000 bytes
      // read in full steps takes 65536, then 4464, then 0, which ends the loop.
      bytes.resize(filled + kStep);
      const ssize_t got = ::read(descriptor, bytes.data() + filled, kStep);
      // A read interrupted by a signal has delivered nothing, so the step just added is taken off
      // and the read repeated.
      if (got < 0 && errno == EINTR) {
        bytes.resize(filled);
        continue;
      }
      if (got < 0) {
        throw InvalidFileError(path.string() + ": cannot read: " + std::strerror(errno));
      }
      bytes.resize(filled + static_cast<std::size_t>(got));
      if (got == 0) break;
      // Checked after every read, so the buffer never grows beyond the limit plus one step,
      // whatever size fstat reported.
      if (bytes.size() > kUiMaxBytes) RefuseSize(path.string());
    }
  } catch (...) {
    ::close(descriptor);
    // Rethrown after the descriptor is closed, so that a refusal does not leak it.
    throw;
  }
  ::close(descriptor);
  return UiForm(std::move(bytes), path.string());
}

}  // namespace fitwell::cli::qt
