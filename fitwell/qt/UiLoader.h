#pragma once

// Loading a Qt Designer form that holds a Fitwell with QUiLoader, without the Designer plugin in a
// plugin folder: UiLoader creates the Fitwell itself, and everything else as QUiLoader does.
//
//   fitwell::qt::UiLoader loader;
//   QFile file("customer.ui");
//   QWidget* form = loader.load(&file);
//
// A form beyond what a .ui may hold is refused with a warning before Qt reads it (load returns
// nullptr, as QUiLoader does on failure): Qt's loader recurses once an element, and a deep file
// would overflow the stack. A form with more Fitwells than one form may have is loaded, with
// Fitwells that hold no rules.
//
// Only this header needs Qt's UiTools module (link Qt6::UiTools); the library does not.

#include <fitwell/qt/FitwellWidget.h>

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QUiLoader>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

namespace fitwell::qt {

// The class name a .ui file gives the Fitwell.
inline constexpr char kFitwellClassName[] = "fitwell::qt::FitwellWidget";

// What a .ui may hold: element levels, widgets, Fitwells and bytes.
inline constexpr std::size_t kUiMostDepth = 256;
inline constexpr std::size_t kUiMostWidgets = 100000;
inline constexpr std::size_t kUiMostFitwells = 16;
inline constexpr std::int64_t kUiMostBytes = std::int64_t{256} << 20;

class UiLoader : public QUiLoader {
 public:
  using QUiLoader::QUiLoader;

  // QUiLoader's load, after a scan of the form against the limits above.
  QWidget* load(QIODevice* device, QWidget* parent_widget = nullptr) {
    if (device == nullptr) return nullptr;
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly)) {
      qWarning("fitwell: cannot open the form: %s", qUtf8Printable(device->errorString()));
      return nullptr;
    }
    const QByteArray bytes = ReadUpToLimit(*device);
    if (bytes.size() > kUiMostBytes) {
      qWarning("fitwell: the form is larger than %lld bytes, the most a .ui may have: not loaded",
               static_cast<long long>(kUiMostBytes));
      return nullptr;
    }
    const Scan scan = ScanForm(bytes);
    if (!scan.refusal.isEmpty()) {
      qWarning("fitwell: the form %s: not loaded", qUtf8Printable(scan.refusal));
      return nullptr;
    }
    const bool ruleless = scan.fitwells > kUiMostFitwells;
    if (ruleless) {
      qWarning(
          "fitwell: the form has %zu fitwell::qt::FitwellWidget, more than the %zu one form "
          "may have: they hold no rules",
          scan.fitwells, kUiMostFitwells);
    }
    // Shares the bytes: a buffer opened for reading never writes to them.
    QByteArray shared = bytes;
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    QWidget* form = QUiLoader::load(&buffer, parent_widget);
    // Each is placed as a newly placed one: its stored rules are dropped.
    if (form != nullptr && ruleless) {
      for (auto* fitwell : form->findChildren<FitwellWidget*>()) fitwell->setSettings(QString());
    }
    return form;
  }

  QWidget* createWidget(const QString& class_name, QWidget* parent = nullptr,
                        const QString& name = QString()) override {
    if (class_name != QLatin1String(kFitwellClassName)) {
      return QUiLoader::createWidget(class_name, parent, name);
    }
    auto* fitwell = design_time_ ? new FitwellWidget(parent, FitwellWidget::DesignTime{})
                                 : new FitwellWidget(parent);
    fitwell->setObjectName(name);
    return fitwell;
  }

  // Design-time Fitwells hold their settings as text and move nothing, for tools that read or
  // edit a form without running it.
  void setDesignTime(bool design_time) { design_time_ = design_time; }

 private:
  struct Scan {
    QString refusal;  // why the form is not loaded; empty when it may be
    std::size_t fitwells = 0;
  };

  // The device's bytes from its place, at most one beyond the limit. A buffer's are shared, not
  // copied; others are read in steps, so that the memory taken follows the form, not the limit.
  static QByteArray ReadUpToLimit(QIODevice& device) {
    if (auto* buffer = qobject_cast<QBuffer*>(&device);
        buffer != nullptr && buffer->pos() == 0 && buffer->size() <= kUiMostBytes) {
      buffer->seek(buffer->size());
      return buffer->data();
    }
    constexpr qint64 kStep = qint64{1} << 16;
    QByteArray bytes;
    if (!device.isSequential()) {
      // A step beyond the rest, for the read that finds the end.
      bytes.reserve(static_cast<qsizetype>(
          qBound(qint64{0}, device.size() - device.pos() + kStep, kUiMostBytes + 1)));
    }
    while (bytes.size() <= kUiMostBytes) {
      const qsizetype filled = bytes.size();
      bytes.resize(filled + static_cast<qsizetype>(qMin(kStep, kUiMostBytes + 1 - filled)));
      const qint64 got = device.read(bytes.data() + filled, bytes.size() - filled);
      bytes.resize(filled + static_cast<qsizetype>(qMax(got, qint64{0})));
      if (got <= 0) break;
    }
    return bytes;
  }

  // A streaming read of the elements alone, which holds no more than the open elements' count.
  static Scan ScanForm(const QByteArray& bytes) {
    Scan scan;
    QXmlStreamReader xml(bytes);
    std::size_t depth = 0;
    std::size_t widgets = 0;
    while (!xml.atEnd()) {
      const auto token = xml.readNext();
      if (token == QXmlStreamReader::EndElement) {
        --depth;
        continue;
      }
      if (token != QXmlStreamReader::StartElement) continue;
      if (++depth > kUiMostDepth) {
        scan.refusal = QStringLiteral(
                           "nests elements more than %1 levels deep, the most a .ui may "
                           "have")
                           .arg(kUiMostDepth);
        return scan;
      }
      if (xml.name() != QLatin1String("widget")) continue;
      if (++widgets > kUiMostWidgets) {
        scan.refusal =
            QStringLiteral("has more than %1 widgets, the most a .ui may have").arg(kUiMostWidgets);
        return scan;
      }
      if (xml.attributes().value(QLatin1String("class")) == QLatin1String(kFitwellClassName)) {
        ++scan.fitwells;
      }
    }
    // A form that is not well-formed XML is QUiLoader's to refuse, as it does.
    return scan;
  }

  bool design_time_ = false;
};

}  // namespace fitwell::qt
