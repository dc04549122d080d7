/*
 * Moves the form-level values between a settings text and a struct, and makes the text that a
 * fresh control would store. Both text functions parse the text into an in-memory bag first, so
 * entries they do not name pass through WithFormSettings in the bag. Text that does not parse ends
 * either one before a value is read or written. NewlyPlacedSettings takes its values from a
 * short-lived real control instead of a table of defaults here.
 */
#include <fitwell/qt/FormSettings.h>

#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Failure.h>
#include <fitwell/qt/SettingsText.h>
#include <fitwell/qt/host/QtContainer.h>

#include <memory>

namespace fitwell::qt {

std::optional<FormSettings> ReadFormSettings(const QString& settings) {
  QString error;
  // ReadSettingsText needs somewhere to write its message; the message is dropped here and the
  // caller sees just nullopt.
  const std::optional<memory::InMemoryPropertyBag> bag = ReadSettingsText(settings, &error);
  if (!bag) return std::nullopt;
  // As loading reads them: a value missing or of no such type leaves the field as it starts.
  FormSettings values;
  const auto boolean = [&](const char* name, bool& field) {
    // Each field has its own guarded step, so a value that fails to convert leaves that one field
    // at its default and the later ones are still read.
    SkipStepOnFailure([&] { field = BagValueToBoolean(bag->Read(name)) == kTrue; });
  };
  const auto length = [&](const char* name, Twips& field) {
    SkipStepOnFailure([&] { field = BagValueToInt32(bag->Read(name)); });
  };
  boolean("Enabled", values.resize_enabled);
  boolean("EnforceFormSize", values.enforce);
  length("MinFormSizeX", values.min_width);
  length("MinFormSizeY", values.min_height);
  length("MaxFormSizeX", values.max_width);
  length("MaxFormSizeY", values.max_height);
  return values;
}

std::optional<QString> WithFormSettings(const QString& settings, const FormSettings& values) {
  QString error;
  std::optional<memory::InMemoryPropertyBag> bag = ReadSettingsText(settings, &error);
  if (!bag) return std::nullopt;
  // The bag replaces the value of a name it already holds, so no key comes out twice.
  bag->Write("Enabled", ToBoolean(values.resize_enabled));
  bag->Write("EnforceFormSize", ToBoolean(values.enforce));
  bag->Write("MinFormSizeX", values.min_width);
  bag->Write("MinFormSizeY", values.min_height);
  bag->Write("MaxFormSizeX", values.max_width);
  bag->Write("MaxFormSizeY", values.max_height);
  return SettingsText(*bag);
}

QString NewlyPlacedSettings(QWidget& form) {
  // A control in design mode over the form, as the rules editor makes one: it sizes nothing.
  auto site = std::make_shared<QtFormSite>(form, QtWindowSystem::ForThisThread());
  QtContainer container(std::move(site), nullptr, false);
  // Declared after the container, so this reference is released before the container it was
  // created in is destroyed.
  const std::shared_ptr<Fitwell> control =
      dispatch::CreateObject(dispatch::kFitwellProgId, container).control;
  memory::InMemoryPropertyBag bag;
  // If InitProperties fails, WriteProperties is skipped and the text is made from whatever the bag
  // holds by then.
  SkipStepOnFailure([&] {
    control->InitProperties();
    control->WriteProperties(bag);
  });
  // A step of its own, so that Terminate runs even when the step above failed.
  SkipStepOnFailure([&] { control->Terminate(); });
  return SettingsText(bag);
}

}  // namespace fitwell::qt
