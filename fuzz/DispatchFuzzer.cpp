// Arbitrary calls through the automation layer: any identifier, invoke kind and arguments on
// every automation class, interleaved with the form's events. Each call gives a result or raises
// fitwell::Error; anything else escaping is a crash.

#include "ByteReader.h"

#include <fitwell/control/FitwellInternals.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/control/dispatch/EventForwarder.h>
#include <fitwell/control/dispatch/MemberTable.h>
#include <fitwell/control/dispatch/ResizeObjectDispatch.h>
#include <fitwell/control/dispatch/TrackingDispatch.h>
#include <fitwell/control/dispatch/TrackingsDispatch.h>
#include <fitwell/memory/InMemoryContainer.h>
#include <fitwell/memory/InMemoryForm.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/sizelimit/Globals.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fitwell::dispatch::Dispatch;
using fitwell::dispatch::DispId;
using fitwell::dispatch::InvokeKind;
using fitwell::dispatch::Variant;
using fitwell::fuzz::ByteReader;
using fitwell::memory::Geometry;
using fitwell::memory::InMemoryContainer;
using fitwell::memory::InMemoryControl;
using fitwell::memory::InMemoryForm;

constexpr std::size_t kMostObjects = 64;
constexpr std::size_t kMostArguments = 12;

// Every identifier of every interface, so that most calls reach a member.
std::vector<DispId> KnownIds() {
  std::vector<DispId> ids;
  for (const auto* info : fitwell::dispatch::Interfaces()) {
    for (const auto& slot : info->slots) ids.push_back(slot.id);
  }
  return ids;
}

Variant ReadVariant(ByteReader& in, const std::vector<std::shared_ptr<Dispatch>>& objects) {
  switch (in.Byte() % 9) {
    case 0:
      return {};
    case 1:
      return Variant::OfBoolean(in.Int16());
    case 2:
      return Variant::OfInt16(in.Int16());
    case 3:
      return Variant::OfInt32(in.Int32());
    case 4:
      return Variant::OfFloat(in.Float());
    case 5:
      return Variant::OfDouble(in.Double());
    case 6:
      return Variant::OfString(in.Text());
    case 7:
      return Variant::OfObject(objects[in.Byte() % objects.size()]);
    default:
      return Variant::OfObject(nullptr);
  }
}

// The host program's event sink, played by the input: its answers are calls the input makes.
class ScriptedSink : public Dispatch {
 public:
  explicit ScriptedSink(ByteReader& in) : in_(in) {}
  std::optional<DispId> FindMember(std::string_view name) const override {
    return fitwell::dispatch::FindMemberId(fitwell::dispatch::FitwellEventsInterface(), name);
  }
  Variant Invoke(DispId id, InvokeKind kind, std::span<Variant> arguments) override {
    fitwell::dispatch::ResolveCall(fitwell::dispatch::FitwellEventsInterface(), id, kind,
                                   arguments.size());
    const std::uint8_t answer = in_.Byte();
    if (answer % 5 == 0) fitwell::Raise("the host program's handler failed");
    if (!arguments.empty()) arguments[0] = ReadVariant(in_, {nullptr});
    return {};
  }

 private:
  ByteReader& in_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<DispId> known_ids = KnownIds();
  ByteReader in(data, size);

  auto members = std::make_shared<InMemoryContainer::Members>();
  auto windows = std::make_shared<fitwell::memory::InMemoryWindowSystem>();
  auto form = std::make_shared<InMemoryForm>("frmMain", 9000.0f, 6000.0f, windows->NewWindow());
  members->push_back(form);
  members->push_back(std::make_shared<InMemoryControl>("TextBox", "Text1", std::nullopt,
                                                       Geometry::Of(120, 240, 3000, 375)));
  members->push_back(
      std::make_shared<InMemoryControl>("ListBox", "List1", 2, Geometry::Of(120, 800, 1500, 3000)));
  members->push_back(std::make_shared<InMemoryControl>("Timer", "Timer1"));
  InMemoryContainer container(members, std::make_shared<fitwell::memory::InMemoryScreen>(),
                              windows);
  container.set_user_mode((in.Byte() & 1) == 0);

  {
    auto created = fitwell::dispatch::CreateObject(fitwell::dispatch::kFitwellProgId, container);
    fitwell::Fitwell& control = *created.control;
    // Loaded enabled and enforcing, so that the control holds its form: its events then run
    // passes and its setters hook the form's window.
    fitwell::memory::InMemoryPropertyBag stored;
    stored.Write("Enabled", fitwell::kTrue);
    stored.Write("EnforceFormSize", fitwell::kTrue);
    stored.Write("UseScreenSizeAsMax", fitwell::kTrue);
    control.ReadProperties(stored);
    fitwell::SkipStepOnFailure([&] { control.SyncRules(fitwell::kTrue); });
    fitwell::dispatch::EventForwarder forwarder(control, std::make_shared<ScriptedSink>(in));

    // Every class the layer has: the control, its rules and each rule, the engine's records and
    // each record; enumerators and whatever else a call returns join as they come.
    std::vector<std::shared_ptr<Dispatch>> objects = {created.dispatch};
    objects.push_back(std::make_shared<fitwell::dispatch::TrackingsDispatch>(
        fitwell::FitwellInternals::Engine(control).ControlSizePositions()));
    for (const auto& rule : *control.ResizeObjects()) {
      objects.push_back(std::make_shared<fitwell::dispatch::ResizeObjectDispatch>(rule));
    }
    for (const auto& record : *fitwell::FitwellInternals::Engine(control).ControlSizePositions()) {
      objects.push_back(std::make_shared<fitwell::dispatch::TrackingDispatch>(record));
    }

    while (!in.AtEnd()) {
      const std::uint8_t action = in.Byte();
      if (action % 16 == 0) {
        const float width = static_cast<float>(in.Int16());
        form->SetOuterSize(width, static_cast<float>(in.Int16()));
        fitwell::SkipStepOnFailure([&] { control.FormResize(); });
        continue;
      }
      if (action % 16 == 1) {
        fitwell::SkipStepOnFailure([&] { control.FormLoad(); });
        continue;
      }
      Dispatch& object = *objects[in.Byte() % objects.size()];
      const std::uint8_t pick = in.Byte();
      const DispId id = pick < known_ids.size() ? known_ids[pick] : in.Int32();
      const auto kind = static_cast<InvokeKind>(in.Byte() % 4);
      std::vector<Variant> arguments(in.Byte() % kMostArguments);
      for (Variant& argument : arguments) argument = ReadVariant(in, objects);
      try {
        const Variant result = object.Invoke(id, kind, arguments);
        if (result.Type() == fitwell::dispatch::VariantType::Object && result.AsObject() &&
            objects.size() < kMostObjects) {
          objects.push_back(result.AsObject());
        }
      } catch (const fitwell::Error&) {
        // A refused call is an answer too; anything else that escapes is a fault.
      }
    }
  }
  fitwell::Globals::DropWindowTable();
  return 0;
}
