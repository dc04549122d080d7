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
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

namespace fitwell::cli::qt {

namespace {

constexpr char kFitwellClass[] = "fitwell::qt::FitwellWidget";
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The stored values of a settings string, in their order, with every check a form file's
// "properties" has; raises InvalidFileError naming the place in the string.
BagEntries SettingsEntries(const std::string& text, const std::string& owner) {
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
  return std::move(bag.entries);
}

// The scan of the XML: where each Fitwell's settings string lies.
class Scanner {
 public:
  Scanner(const std::string& bytes, const std::string& file_name)
      : bom_(bytes.rfind(kByteOrderMark, 0) == 0 ? 3 : 0),
        text_(QString::fromUtf8(bytes.data() + bom_, static_cast<qsizetype>(bytes.size() - bom_))),
        file_name_(file_name),
        xml_(text_) {}

  std::vector<UiForm::Fitwell> Run() {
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
        fitwells_.back().settings += xml_.text().toString().toStdString();
      }
    }
    if (xml_.hasError()) Fail("not a well-formed XML file: " + xml_.errorString().toStdString());
    if (root) Fail("no <ui> element: not a Qt Designer form");
    for (UiForm::Fitwell& fitwell : fitwells_) {
      if (!fitwell.settings.empty() &&
          fitwell.settings.find_first_not_of(" \t\r\n") != std::string::npos) {
        fitwell.properties = SettingsEntries(fitwell.settings, file_name_ + ": " + fitwell.name);
      }
    }
    return std::move(fitwells_);
  }

 private:
  struct Open {
    QString name;
    bool fitwell = false;
    bool settings = false;  // the settings property of a Fitwell
  };

  [[noreturn]] void Fail(const std::string& reason) const {
    throw InvalidFileError(file_name_ + ":" + std::to_string(xml_.lineNumber()) + ":" +
                           std::to_string(xml_.columnNumber()) + ": " + reason);
  }

  std::size_t Byte(qsizetype offset) const {
    return bom_ + static_cast<std::size_t>(text_.left(offset).toUtf8().size());
  }

  bool EndsEmpty() const { return text_.mid(xml_.characterOffset() - 2, 2) == QLatin1String("/>"); }

  void StartElement() {
    Open open{xml_.name().toString()};
    const Open* parent = open_.empty() ? nullptr : &open_.back();
    if (open.name == QLatin1String("widget") &&
        xml_.attributes().value(QLatin1String("class")) == QLatin1String(kFitwellClass)) {
      const QString name = xml_.attributes().value(QLatin1String("name")).toString();
      if (name.trimmed().isEmpty()) Fail("a fitwell::qt::FitwellWidget without a name");
      open.fitwell = true;
      UiForm::Fitwell fitwell;
      fitwell.name = name.toStdString();
      const qsizetype tag_start =
          text_.lastIndexOf(QLatin1String("<widget"), xml_.characterOffset());
      const qsizetype line = text_.lastIndexOf(QLatin1Char('\n'), tag_start - 1) + 1;
      const QString indent = text_.mid(line, tag_start - line);
      const std::string own = indent.trimmed().isEmpty() ? indent.toStdString() : std::string();
      const std::string property =
          "\n" + own + " <property name=\"settings\">\n" + own + "  <string notr=\"true\">";
      const std::string closing = "</string>\n" + own + " </property>";
      if (EndsEmpty()) {
        fitwell.begin = Byte(xml_.characterOffset() - 2);
        fitwell.end = Byte(xml_.characterOffset());
        fitwell.prefix = ">" + property;
        fitwell.suffix = closing + "\n" + own + "</widget>";
      } else {
        fitwell.begin = fitwell.end = Byte(xml_.characterOffset());
        fitwell.prefix = property;
        fitwell.suffix = closing;
      }
      fitwells_.push_back(std::move(fitwell));
    } else if (parent != nullptr && parent->fitwell && open.name == QLatin1String("property") &&
               xml_.attributes().value(QLatin1String("name")) == QLatin1String("settings")) {
      open.settings = true;
    } else if (parent != nullptr && parent->settings) {
      if (open.name != QLatin1String("string")) {
        Fail(fitwells_.back().name + ": settings: expected a <string>, not <" +
             open.name.toStdString() + ">");
      }
      UiForm::Fitwell& fitwell = fitwells_.back();
      fitwell.prefix.clear();
      fitwell.suffix.clear();
      if (EndsEmpty()) {
        fitwell.begin = Byte(xml_.characterOffset() - 2);
        fitwell.end = Byte(xml_.characterOffset());
        fitwell.prefix = ">";
        fitwell.suffix = "</string>";
      } else {
        fitwell.begin = Byte(xml_.characterOffset());
        in_settings_string_ = true;
      }
    }
    open_.push_back(std::move(open));
  }

  void EndElement() {
    if (in_settings_string_) {
      in_settings_string_ = false;
      fitwells_.back().end =
          Byte(text_.lastIndexOf(QLatin1String("</"), xml_.characterOffset() - 1));
    }
    if (!open_.empty()) open_.pop_back();
  }

  std::size_t bom_;
  QString text_;
  const std::string& file_name_;
  QXmlStreamReader xml_;
  std::vector<Open> open_;
  std::vector<UiForm::Fitwell> fitwells_;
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

}  // namespace

bool IsUiFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".ui";
}

UiForm::UiForm(std::string bytes, std::string file_name)
    : bytes_(std::move(bytes)), file_name_(std::move(file_name)) {
  fitwells_ = Scanner(bytes_, file_name_).Run();
}

FormFile UiForm::ToFormFile() const {
  fitwell::qt::UiLoader loader;
  // The Fitwells hold their settings and move nothing: the form is read as it was designed.
  loader.setDesignTime(true);
  QByteArray data = QByteArray::fromStdString(bytes_);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  const std::unique_ptr<QWidget> form(loader.load(&buffer));
  if (!form) {
    throw InvalidFileError(file_name_ +
                           ": Qt cannot load the form: " + loader.errorString().toStdString());
  }
  FormFile file;
  // The form's widgets lie on whole pixels, on the screen the form is exported on.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    file.screen.width = PixelsToTwips(screen->geometry().width(), kUiTwipsPerPixel);
    file.screen.height = PixelsToTwips(screen->geometry().height(), kUiTwipsPerPixel);
  }
  file.screen.whole_pixels = true;
  file.form.name = form->objectName().toStdString();
  // The .ui holds the client size; the form file the outer size, with the frame Qt gives the
  // form's window before it is shown.
  form->winId();
  const QSize outer = form->size() + fitwell::qt::FrameExtra(*form);
  file.form.width = Twips(outer.width(), file_name_, *form, "width");
  file.form.height = Twips(outer.height(), file_name_, *form, "height");
  if (!form->windowTitle().isEmpty()) file.form.caption = form->windowTitle().toStdString();
  file.members.push_back(MemberSpec{.kind = MemberSpec::Kind::HostForm, .type = "Form"});

  fitwell::qt::QtFormSite site(*form, fitwell::qt::QtWindowSystem::ForThisThread());
  std::set<const QObject*> listed;
  for (const auto& member : site.Members()) {
    const auto* control = dynamic_cast<const fitwell::qt::QtControl*>(member.get());
    if (control == nullptr) {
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
    if (const QVariant index = object->property(fitwell::qt::kIndexProperty); index.isValid()) {
      described.index = index.toInt();
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr) {
      described.left = Twips(widget->x(), file_name_, *widget, "x");
      described.top = Twips(widget->y(), file_name_, *widget, "y");
      described.width = Twips(widget->width(), file_name_, *widget, "width");
      described.height = Twips(widget->height(), file_name_, *widget, "height");
      for (QWidget* holder = widget->parentWidget(); holder != nullptr && holder != form.get();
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
      described.index.reset();
      const auto found = std::find_if(fitwells_.begin(), fitwells_.end(),
                                      [&](const Fitwell& f) { return f.name == described.name; });
      if (found != fitwells_.end()) described.properties = found->properties;
    } else {
      described.type = fitwell::qt::TypeNameOf(*object);
      if (described.type == "QFrame") described.type = "Frame";
      const QString caption = CaptionOf(*object);
      if (!caption.isEmpty()) described.caption = caption.toStdString();
    }
    file.members.push_back(std::move(described));
  }
  // A Fitwell without settings runs as one placed at design time whose new settings were stored
  // and loaded, holding the form: the form file holds those settings.
  const auto newly_placed = [](const MemberSpec& member) {
    return member.kind == MemberSpec::Kind::Fitwell && !member.properties;
  };
  if (std::none_of(file.members.begin(), file.members.end(), newly_placed)) return file;
  Stage stage(file, true);
  stage.Play(Step{.op = StepOp::Open});
  for (MemberSpec& member : file.members) {
    if (!newly_placed(member)) continue;
    fitwell::Fitwell* placed = stage.InstanceOf(member.name.value_or(""));
    if (placed == nullptr) continue;
    EntriesPropertyBag bag(member.properties.emplace());
    placed->WriteProperties(bag);
  }
  return file;
}

std::string UiForm::WithSettings(const std::map<std::string, std::string>& settings) const {
  std::string out;
  std::size_t at = 0;
  for (const Fitwell& fitwell : fitwells_) {
    const auto found = settings.find(fitwell.name);
    if (found == settings.end()) continue;
    out.append(bytes_, at, fitwell.begin - at);
    try {
      out += fitwell.prefix + XmlEscaped(found->second, XmlForbidden::Refuse) + fitwell.suffix;
    } catch (const InvalidFileError& e) {
      throw InvalidFileError(file_name_ + ": " + fitwell.name +
                             ": cannot store the settings: " + e.what());
    }
    at = fitwell.end;
  }
  out.append(bytes_, at, std::string::npos);
  return out;
}

UiForm ReadUiForm(const std::filesystem::path& path) {
  return UiForm(ReadRegularFile(path), path.string());
}

}  // namespace fitwell::cli::qt
