/*
 * Puts the Fitwell control behind a flat set of Win32 functions. Placing one reads settings from
 * text or a resource, names the form's child windows, then creates, loads and starts a control,
 * which goes into a per-thread map keyed by the form's window. A handle is the address of the
 * map's object; the functions that take one look it up in that map first, then do their work, so a
 * handle must be used on the thread that placed it. Lengths cross the surface in the caller's unit
 * and are held as twips. When the form ends, a listener erases the entry, and that destroys the
 * control.
 */
#include <fitwell/win32/FitwellWin32.h>

#include <fitwell/control/ControlKey.h>
#include <fitwell/control/Fitwell.h>
#include <fitwell/control/FitwellEvents.h>
#include <fitwell/control/dispatch/ClassFactory.h>
#include <fitwell/host/Conversions.h>
#include <fitwell/host/Failure.h>
#include <fitwell/memory/InMemoryPropertyBag.h>
#include <fitwell/model/ModelInternals.h>
#include <fitwell/settings/BagText.h>
#include <fitwell/win32/Win32Container.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fitwell::win32 {

namespace {

WindowHandle Handle(HWND window) {
  return reinterpret_cast<WindowHandle>(window);
}

void Tell(const std::string& message) {
  OutputDebugStringA(("fitwell: " + message + "\n").c_str());
}

// Converts in two passes: the first call only measures, the second writes into a string of that
// size. The length is passed explicitly, so no terminator is counted. Empty text returns early
// because WideCharToMultiByte fails on a length of zero. Callers test for a null pointer before
// they make the view.
std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// The first window at any depth inside form with this control identifier.
HWND ControlWithId(HWND form, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  // EnumChildWindows also visits the children of children. The callback captures nothing, so the
  // search travels through the LPARAM; returning FALSE ends the walk at the first match, and found
  // stays null if there is none.
  EnumChildWindows(
      form,
      [](HWND child, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != wanted.id) return TRUE;
        wanted.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The settings text of a resource, UTF-8 as the file it was made from holds it.
std::optional<std::string> ResourceText(HMODULE module, LPCWSTR name, HRESULT& result) {
  const HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    result = HRESULT_FROM_WIN32(GetLastError());
    // The caller returns this result as its failure, so it must not be a success code. If the last
    // error is 0, HRESULT_FROM_WIN32 gives S_OK, which is replaced here.
    if (SUCCEEDED(result)) result = HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  // The data has no terminator of its own, so its length comes from SizeofResource. The erase
  // below cuts after the last non-zero byte: "{}" followed by two zeros has it at index 1 and
  // keeps 2 bytes. For data that is all zeros, npos + 1 wraps to 0 and the text becomes empty.
  std::string text(static_cast<const char*>(bytes), SizeofResource(module, found));
  // A resource compiler may pad the data with zeros.
  text.erase(text.find_last_not_of('\0') + 1);
  return text;
}

// Gives nothing both for text that does not read and for text with an entry reported as unheld.
// The reason goes to the debug output, since the caller can only answer E_INVALIDARG.
std::optional<memory::InMemoryPropertyBag> ReadSettings(std::string_view text) {
  const settings::TextRead read = settings::ReadBagText(text);
  if (!read.bag) {
    Tell("settings " + read.error);
    return std::nullopt;
  }
  const settings::BagEntries& entries = read.bag->entries;
  if (read.bag->unheld) {
    Tell("settings " + settings::FaultText(entries, *read.bag->unheld));
    return std::nullopt;
  }
  memory::InMemoryPropertyBag bag;
  // A key given again replaces its value: the last one holds.
  for (std::size_t i = 0; i < entries.size(); ++i) bag.Write(entries.Key(i), entries.Value(i));
  return bag;
}

// cmdGo(2) as the lists show a control array's member, or cmdGo.2 as its key is written.
std::string KeyOf(std::string name) {
  const std::size_t open = name.rfind('(');
  // At least one character must stand between the parentheses. For cmdGo(2) the size is 8 and open
  // is 5, so 7 > 7 is false and the name goes on; for cmdGo() the size is 7, 7 > 6 holds, and the
  // name is returned as it is. The npos test comes before the sum, which would wrap.
  if (name.size() < 3 || name.back() != ')' || open == std::string::npos ||
      open + 2 > name.size() - 1) {
    return name;
  }
  // For cmdGo(2) this takes 8 - 5 - 2 = 1 character from index 6, the "2", and the key becomes
  // cmdGo.2. Anything but decimal digits leaves the name unchanged.
  const std::string digits = name.substr(open + 1, name.size() - open - 2);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return name;
  return name.substr(0, open) + "." + digits;
}

}  // namespace

// One control on its form, with the program's callbacks.
class Placed : private FitwellEvents {
 public:
  // The container is built first because the control is created on it. Connecting comes last, when
  // there is a control to send its events here.
  explicit Placed(std::shared_ptr<Win32FormSite> site) : container(std::move(site), true) {
    control = dispatch::CreateObject(dispatch::kFitwellProgId, container).control;
    control->Connect(*this);
  }
  // Disconnects before terminating, so that ending the control calls no callback of the program
  // through this object. Terminate runs as a step that may fail, because an exception leaving a
  // destructor would end the process.
  ~Placed() override {
    control->Disconnect(*this);
    SkipStepOnFailure([&] { control->Terminate(); });
  }
  // The handle is this object's address and the control is connected to this very object, so it
  // must stay where it was made. The map therefore holds it through a unique_ptr.
  Placed(const Placed&) = delete;
  Placed& operator=(const Placed&) = delete;

  HFITWELL handle() { return reinterpret_cast<HFITWELL>(this); }

  // Declared before the control so that it is destroyed after it: members go in reverse order, and
  // the control was created on this container.
  Win32Container container;
  std::shared_ptr<Fitwell> control;
  FITWELL_EVENTS events{};
  int listener = 0;

 private:
  void BeforeResize(Boolean& cancel) override {
    if (events.BeforeResize == nullptr) return;
    // The program's callback sees the cancel value as it stands now, so one that does not write to
    // it changes nothing. The result is converted back because the control's Boolean is a type
    // apart from BOOL.
    BOOL cancelled = cancel != kFalse ? TRUE : FALSE;
    events.BeforeResize(handle(), events.Context, &cancelled);
    cancel = ToBoolean(cancelled != FALSE);
  }
  void Resized() override {
    if (events.Resized != nullptr) events.Resized(handle(), events.Context);
  }
};

namespace {

// Never destroyed, as the sites of the forms (Win32FormSite): a control goes with its form's
// window.
std::map<HWND, std::unique_ptr<Placed>>& PlacedControls() {
  // One map for each thread. Only the pointer is thread_local, so a thread's exit runs no
  // destructors on the controls; an entry leaves when its form ends.
  thread_local auto* placed = new std::map<HWND, std::unique_ptr<Placed>>();
  return *placed;
}

// Compares the handle with the address of each control held and never dereferences it, so a handle
// whose control is gone gives null unless a later control has the same address.
Placed* Find(HFITWELL fitwell) {
  for (auto& [form, placed] : PlacedControls()) {
    if (placed->handle() == fitwell) return placed.get();
  }
  return nullptr;
}

// Runs a call of the surface: a failure is its HRESULT, and the debug output says what it was.
template <class Call>
HRESULT Guarded(Call&& call) {
  try {
    return call();
  } catch (const Error& error) {
    // E_FAIL carries no cause, so the message is kept in the debug output.
    Tell(error.what());
    return E_FAIL;
  } catch (const std::bad_alloc&) {
    // Nothing is written here: building the message would itself need memory.
    return E_OUTOFMEMORY;
  }
}

// Converts between twips and the unit a program asks for, on one axis of the form.
class Lengths {
 public:
  Lengths(const Placed& placed, FITWELL_UNIT unit) : unit_(unit) {
    const Screen& screen = placed.container.TheScreen();
    per_pixel_x_ = screen.TwipsPerPixelX();
    per_pixel_y_ = screen.TwipsPerPixelY();
    if (unit_ != FITWELL_UNIT_DIALOG) return;
    // Four horizontal and eight vertical dialog units make one base unit, so mapping this
    // rectangle leaves the base width and height in pixels in right and bottom.
    RECT base{0, 0, 4, 8};
    const auto form = reinterpret_cast<HWND>(placed.container.site().form()->window());
    // A window that is no dialog from a template has no font of its own: the system's units.
    if (!MapDialogRect(form, &base) || base.right <= 0 || base.bottom <= 0) {
      // The low word is the horizontal base unit and the high word the vertical one.
      const LONG units = GetDialogBaseUnits();
      base = RECT{0, 0, LOWORD(units), HIWORD(units)};
    }
    base_x_ = base.right;
    base_y_ = base.bottom;
  }

  // Must be checked before a length is converted. It turns away unit values outside the enum, and
  // dialog units whose base is zero, by which Out would divide.
  bool valid() const {
    return unit_ == FITWELL_UNIT_PIXELS || unit_ == FITWELL_UNIT_TWIPS ||
           (unit_ == FITWELL_UNIT_DIALOG && base_x_ > 0 && base_y_ > 0);
  }

  // Goes from twips to pixels to dialog units. With 15 twips to the pixel and a base width of 6,
  // 1500 twips are 100 pixels, and 100 * 4 / 6 is rounded by MulDiv to 67 units.
  INT Out(Twips twips, bool across) const {
    if (unit_ == FITWELL_UNIT_TWIPS) return twips;
    const std::int32_t pixels = TwipsToPixels(twips, across ? per_pixel_x_ : per_pixel_y_);
    if (unit_ == FITWELL_UNIT_PIXELS) return pixels;
    return across ? MulDiv(pixels, 4, base_x_) : MulDiv(pixels, 8, base_y_);
  }

  // A length given as it was read keeps its twips.
  Twips In(INT length, Twips kept, bool across) const {
    if (unit_ == FITWELL_UNIT_TWIPS) return length;
    // Rounding makes the way back inexact, so a length that still reads the same returns the
    // stored twips. In the example of 1500 twips, 67 units would come back as 67 * 6 / 4, rounded
    // to 101 pixels or 1515 twips; without this test, reading a rule and writing it back would
    // shift it.
    if (Out(kept, across) == length) return kept;
    const std::int32_t pixels =
        unit_ == FITWELL_UNIT_PIXELS
            ? length
            : (across ? MulDiv(length, base_x_, 4) : MulDiv(length, base_y_, 8));
    return PixelsToTwipsKeeping(pixels, kept, across ? per_pixel_x_ : per_pixel_y_);
  }

 private:
  FITWELL_UNIT unit_;
  float per_pixel_x_ = 15;
  float per_pixel_y_ = 15;
  // Zero until measured, which happens for dialog units only.
  int base_x_ = 0;
  int base_y_ = 0;
};

// Checks the form, reads the settings, names the windows, then builds and loads the control, and
// only at the end enters it in the map. Settings that cannot be read therefore return before the
// form's site is asked for.
HRESULT Place(HWND form, const FITWELL_PLACEMENT& placement, HFITWELL* fitwell) {
  if (!IsWindow(form) || (GetWindowLongW(form, GWL_STYLE) & WS_CHILD) != 0 ||
      PlacedControls().contains(form)) {
    return E_INVALIDARG;
  }
  // Stays empty when neither text nor resource is given; that later selects the path of a newly
  // placed control.
  std::optional<memory::InMemoryPropertyBag> stored;
  if (placement.Settings != nullptr || placement.Resource != nullptr) {
    std::optional<std::string> text;
    if (placement.Settings != nullptr) {
      text = Utf8(placement.Settings);
    } else {
      HRESULT result = S_OK;
      text = ResourceText(placement.Module, placement.Resource, result);
      if (!text) return result;
    }
    stored = ReadSettings(*text);
    if (!stored) return E_INVALIDARG;
  }
  const auto site = Win32FormSite::Of(
      Handle(form), placement.FormName != nullptr ? Utf8(placement.FormName) : "Form1");
  // Names are set before the control loads, since rules are keyed by them. An entry without a
  // name, or whose identifier matches no window, is passed over.
  for (UINT i = 0; i < placement.NameCount && placement.Names != nullptr; ++i) {
    const FITWELL_NAME& name = placement.Names[i];
    if (const HWND control = ControlWithId(form, name.Id); control != nullptr && name.Name) {
      site->SetNaming(Handle(control), Naming{Utf8(name.Name), std::nullopt, ""});
    }
  }
  // Kept only once it has loaded: a control that fails on the way leaves the form without one.
  auto placed = std::make_unique<Placed>(site);
  Fitwell& control = *placed->control;
  if (stored) {
    control.ReadProperties(*stored);
  } else {
    // Its new settings, stored and loaded, so that it holds the form as a stored control does.
    control.InitProperties();
    memory::InMemoryPropertyBag settings;
    control.WriteProperties(settings);
    control.ReadProperties(settings);
  }
  control.Resize();
  control.UpdateRuleList(!stored);
  // A form shown already loads the control at once; one outside its limits is then brought
  // within them, as its first showing would.
  if (site->loaded()) {
    control.FormLoad();
    site->HoldWithinLimits();
  }
  // Added after the loading steps, so a control that fails in them leaves no listener behind. It
  // captures the window rather than the object, and erasing the entry runs the destructor of
  // Placed.
  placed->listener = site->AddEndListener([form] { PlacedControls().erase(form); });
  // Taken before the move, which leaves placed null.
  const HFITWELL handle = placed->handle();
  PlacedControls()[form] = std::move(placed);
  if (fitwell != nullptr) *fitwell = handle;
  return S_OK;
}

// Goes from window to member, from member to key and from key to rule; a miss at any step gives
// null, which GetRule and SetRule report as ERROR_NOT_FOUND.
std::shared_ptr<ResizeObject> RuleOfWindow(Placed& placed, HWND window) {
  const std::shared_ptr<Member> member = placed.container.site().MemberOf(Handle(window));
  if (!member) return nullptr;
  std::string key;
  if (!SkipStepOnFailure([&] { key = ControlKey(*member); })) return nullptr;
  const auto& rules = *placed.control->ResizeObjects();
  // A window left out of the members (its name is taken) has no rule of its own under its key.
  const ResizeObject* found = rules.Find(kInternal, key);
  // The rule under this key may belong to another window of the same name, so its target must be
  // this very member.
  if (found == nullptr || found->TargetControl(kInternal) != member) return nullptr;
  // Find gave a plain pointer to look at; the shared pointer from Item keeps the rule alive while
  // the caller works on it.
  return rules.Item(key);
}

// Accepts both spellings of a control array's member, since KeyOf turns cmdGo(2) into cmdGo.2.
// Find is asked first so that an unknown name ends as null.
std::shared_ptr<ResizeObject> RuleNamed(Placed& placed, LPCWSTR name) {
  if (name == nullptr) return nullptr;
  const std::string key = KeyOf(Utf8(name));
  const auto& rules = *placed.control->ResizeObjects();
  if (rules.Find(kInternal, key) == nullptr) return nullptr;
  return rules.Item(key);
}

// Writes to rule only after the pointer, the rule and the unit have passed, so those failures
// leave the caller's structure untouched. Left and Width convert with the horizontal scale, Top
// and Height with the vertical one.
HRESULT GetRule(Placed* placed, const std::shared_ptr<ResizeObject>& found, FITWELL_UNIT unit,
                FITWELL_RULE* rule) {
  if (rule == nullptr) return E_POINTER;
  if (!found) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  const Lengths lengths(*placed, unit);
  if (!lengths.valid()) return E_INVALIDARG;
  const ResizeObject& r = *found;
  rule->Active = r.Active() != kFalse;
  rule->Left = {r.LeftPositionAction(), r.LeftPercentageAmount(),
                lengths.Out(r.MinLeftTwips(), true), r.UseCurrentLeft() != kFalse};
  rule->Top = {r.TopPositionAction(), r.TopPercentageAmount(), lengths.Out(r.MinTopTwips(), false),
               r.UseCurrentTop() != kFalse};
  rule->Width = {r.WidthResizeAction(), r.WidthPercentageAmount(),
                 lengths.Out(r.MinimumWidthTwips(), true), r.UseCurrentWidth() != kFalse};
  rule->Height = {r.HeightResizeAction(), r.HeightPercentageAmount(),
                  lengths.Out(r.MinimumHeightTwips(), false), r.UseCurrentHeight() != kFalse};
  return S_OK;
}

// Replaces the whole rule, so a program that wants to change one field reads the rule first and
// passes the rest back.
HRESULT SetRule(Placed* placed, const std::shared_ptr<ResizeObject>& found, FITWELL_UNIT unit,
                const FITWELL_RULE* rule) {
  if (rule == nullptr) return E_POINTER;
  if (!found) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  const Lengths lengths(*placed, unit);
  if (!lengths.valid()) return E_INVALIDARG;
  ResizeObject& r = *found;
  r.SetActive(rule->Active != FALSE);
  r.SetLeftPositionAction(static_cast<LeftPositionActions>(rule->Left.Action));
  r.SetLeftPercentageAmount(rule->Left.Amount);
  // The present minimum goes in as the value to keep, so that one passed back unchanged in the
  // same unit is stored to the same twip. The other three axes do likewise.
  r.SetMinLeftTwips(lengths.In(rule->Left.Minimum, r.MinLeftTwips(), true));
  r.SetUseCurrentLeft(rule->Left.UseCurrent != FALSE);
  r.SetTopPositionAction(static_cast<TopPositionActions>(rule->Top.Action));
  r.SetTopPercentageAmount(rule->Top.Amount);
  r.SetMinTopTwips(lengths.In(rule->Top.Minimum, r.MinTopTwips(), false));
  r.SetUseCurrentTop(rule->Top.UseCurrent != FALSE);
  r.SetWidthResizeAction(static_cast<WidthResizeActions>(rule->Width.Action));
  r.SetWidthPercentageAmount(rule->Width.Amount);
  r.SetMinimumWidthTwips(lengths.In(rule->Width.Minimum, r.MinimumWidthTwips(), true));
  r.SetUseCurrentWidth(rule->Width.UseCurrent != FALSE);
  r.SetHeightResizeAction(static_cast<HeightResizeActions>(rule->Height.Action));
  r.SetHeightPercentageAmount(rule->Height.Amount);
  r.SetMinimumHeightTwips(lengths.In(rule->Height.Minimum, r.MinimumHeightTwips(), false));
  r.SetUseCurrentHeight(rule->Height.UseCurrent != FALSE);
  return S_OK;
}

}  // namespace

}  // namespace fitwell::win32

using fitwell::win32::Find;
using fitwell::win32::GetRule;
using fitwell::win32::Guarded;
using fitwell::win32::Placed;
using fitwell::win32::SetRule;

HRESULT FitwellPlace(HWND form, const FITWELL_PLACEMENT* placement, HFITWELL* fitwell) {
  // Stands in for a null placement: with every pointer null, it asks for a new control on a form
  // named Form1.
  const FITWELL_PLACEMENT none{};
  return Guarded([&] {
    const HRESULT result =
        fitwell::win32::Place(form, placement != nullptr ? *placement : none, fitwell);
    return result;
  });
}

// Looks only in the calling thread's map, and gives null for a window that has no control there.
HFITWELL FitwellOf(HWND form) {
  auto& placed = fitwell::win32::PlacedControls();
  const auto found = placed.find(form);
  return found == placed.end() ? nullptr : found->second->handle();
}

HRESULT FitwellGetRule(HFITWELL fitwell, HWND control, FITWELL_UNIT unit, FITWELL_RULE* rule) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  // The lookup of the rule runs inside the guard as well, so an Error thrown while the key is
  // formed also becomes an HRESULT.
  return Guarded(
      [&] { return GetRule(placed, fitwell::win32::RuleOfWindow(*placed, control), unit, rule); });
}

HRESULT FitwellGetRuleByName(HFITWELL fitwell, LPCWSTR name, FITWELL_UNIT unit,
                             FITWELL_RULE* rule) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  // A null name counts as a name without a rule and gives ERROR_NOT_FOUND, while a null rule gives
  // E_POINTER.
  return Guarded(
      [&] { return GetRule(placed, fitwell::win32::RuleNamed(*placed, name), unit, rule); });
}

HRESULT FitwellSetRule(HFITWELL fitwell, HWND control, FITWELL_UNIT unit,
                       const FITWELL_RULE* rule) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  return Guarded(
      [&] { return SetRule(placed, fitwell::win32::RuleOfWindow(*placed, control), unit, rule); });
}

HRESULT FitwellSetRuleByName(HFITWELL fitwell, LPCWSTR name, FITWELL_UNIT unit,
                             const FITWELL_RULE* rule) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  return Guarded(
      [&] { return SetRule(placed, fitwell::win32::RuleNamed(*placed, name), unit, rule); });
}

HRESULT FitwellGetFormLimits(HFITWELL fitwell, FITWELL_UNIT unit, SIZE* minimum, SIZE* maximum) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  return Guarded([&] {
    const fitwell::win32::Lengths lengths(*placed, unit);
    if (!lengths.valid()) return E_INVALIDARG;
    const fitwell::Fitwell& control = *placed->control;
    // Either pointer may be null, and that limit is then not reported.
    if (minimum != nullptr) {
      *minimum = SIZE{lengths.Out(control.MinFormSizeX(), true),
                      lengths.Out(control.MinFormSizeY(), false)};
    }
    if (maximum != nullptr) {
      *maximum = SIZE{lengths.Out(control.MaxFormSizeX(), true),
                      lengths.Out(control.MaxFormSizeY(), false)};
    }
    return S_OK;
  });
}

HRESULT FitwellSetFormLimits(HFITWELL fitwell, FITWELL_UNIT unit, const SIZE* minimum,
                             const SIZE* maximum) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  return Guarded([&] {
    const fitwell::win32::Lengths lengths(*placed, unit);
    if (!lengths.valid()) return E_INVALIDARG;
    fitwell::Fitwell& control = *placed->control;
    if (minimum != nullptr) {
      // Each limit is converted against its own present value, so one read in this unit and passed
      // back unchanged does not drift through rounding.
      control.SetMinFormSizeX(lengths.In(minimum->cx, control.MinFormSizeX(), true));
      control.SetMinFormSizeY(lengths.In(minimum->cy, control.MinFormSizeY(), false));
    }
    if (maximum != nullptr) {
      control.SetMaxFormSizeX(lengths.In(maximum->cx, control.MaxFormSizeX(), true));
      control.SetMaxFormSizeY(lengths.In(maximum->cy, control.MaxFormSizeY(), false));
    }
    // The control keeps enforcing the limits it started with until it starts again.
    if (control.EnforceFormSize() == fitwell::kTrue) {
      // Enforcement is switched on again to take up the new limits. A loaded form is then brought
      // within them right away; with enforcement off, the limits are only stored.
      control.SetEnforceFormSize(true);
      if (placed->container.site().loaded()) placed->container.site().HoldWithinLimits();
    }
    return S_OK;
  });
}

BOOL FitwellIsEnabled(HFITWELL fitwell) {
  const Placed* placed = Find(fitwell);
  // An unknown handle also answers FALSE, so the result does not tell it apart from a disabled
  // control.
  return placed != nullptr && placed->control->Enabled() == fitwell::kTrue;
}

HRESULT FitwellEnable(HFITWELL fitwell, BOOL enable) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  return Guarded([&] {
    placed->control->SetEnabled(enable != FALSE);
    return S_OK;
  });
}

BOOL FitwellIsEnforcingFormSize(HFITWELL fitwell) {
  const Placed* placed = Find(fitwell);
  return placed != nullptr && placed->control->EnforceFormSize() == fitwell::kTrue;
}

HRESULT FitwellEnforceFormSize(HFITWELL fitwell, BOOL enforce) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  return Guarded([&] {
    placed->control->SetEnforceFormSize(enforce != FALSE);
    // Turning enforcement on fits a loaded form to its limits at once; turning it off leaves the
    // size as it is.
    if (enforce != FALSE && placed->container.site().loaded()) {
      placed->container.site().HoldWithinLimits();
    }
    return S_OK;
  });
}

HRESULT FitwellSetEvents(HFITWELL fitwell, const FITWELL_EVENTS* events) {
  Placed* placed = Find(fitwell);
  if (placed == nullptr) return E_HANDLE;
  // The structure is copied, so the caller's may go away after the call. Context is copied as a
  // pointer only: what it points to must last as long as the callbacks use it.
  placed->events = events != nullptr ? *events : FITWELL_EVENTS{};
  return S_OK;
}
