#pragma once

// The Fitwell control on a Win32 form, for C++ programs, in the platform's own names and types.
// Placed once on a dialog (or any top-level window), it keeps the form's child windows in place by
// their rules as the form changes size, and can hold the form between a minimum and a maximum
// outer size:
//
//   case WM_INITDIALOG: {
//     const FITWELL_NAME names[] = {{IDC_NAME, L"txtName"}, {IDOK, L"cmdOK"}};
//     FITWELL_PLACEMENT placement{};
//     placement.FormName = L"frmAddress";
//     placement.Names = names;
//     placement.NameCount = ARRAYSIZE(names);
//     placement.Module = GetModuleHandleW(nullptr);
//     placement.Resource = MAKEINTRESOURCEW(IDR_RULES);
//     HFITWELL fitwell = nullptr;
//     FitwellPlace(dialog, &placement, &fitwell);
//     return TRUE;
//   }
//
// The settings are the JSON object that form files hold under "properties", as text or as an
// RCDATA resource (UTF-8). A child window's rule is keyed by the name the program gives it, else
// by "ID" and its control identifier (ID1001). The control lives as long as its form's window:
// it ends at WM_NCDESTROY, and its handle is then no longer valid. Failures are HRESULTs; what
// went wrong is also written with OutputDebugString.

#include <fitwell/Export.h>

#include <windows.h>

DECLARE_HANDLE(HFITWELL);

// Lengths as the program asks for them: pixels, dialog units of the form, or twips (1440 to the
// inch), the unit the settings store.
enum FITWELL_UNIT { FITWELL_UNIT_PIXELS = 0, FITWELL_UNIT_DIALOG = 1, FITWELL_UNIT_TWIPS = 2 };

// What an axis does as the form changes size: nothing, follow the whole change, or follow the
// fraction Amount of it (0.5 half).
enum FITWELL_ACTION { FITWELL_FIXED = 0, FITWELL_WITH_FORM = 1, FITWELL_PERCENTAGE = 2 };

struct FITWELL_AXIS {
  INT Action;
  FLOAT Amount;
  // The least the axis may become, in the unit asked for.
  INT Minimum;
  // Take Minimum from the control's place when the rules are brought in step with the form.
  BOOL UseCurrent;
};

struct FITWELL_RULE {
  BOOL Active;
  FITWELL_AXIS Left;
  FITWELL_AXIS Top;
  FITWELL_AXIS Width;
  FITWELL_AXIS Height;
};

struct FITWELL_NAME {
  INT Id;
  LPCWSTR Name;
};

struct FITWELL_PLACEMENT {
  // The form's name, which keys its stored geometry; null: "Form1".
  LPCWSTR FormName;
  // Names for the child windows, by control identifier; may be null.
  const FITWELL_NAME* Names;
  UINT NameCount;
  // The settings text; or, when it is null, the RCDATA resource Resource of Module; or, when both
  // are null, a newly placed control: every window keeps its place, the form's size now is its
  // minimum and the screen's its maximum.
  LPCWSTR Settings;
  HMODULE Module;
  LPCWSTR Resource;
};

struct FITWELL_EVENTS {
  // Before the windows follow a change of the form's size; setting *Cancel to TRUE skips it, and
  // Resized. Either may be null.
  void(CALLBACK* BeforeResize)(HFITWELL fitwell, void* context, BOOL* cancel);
  void(CALLBACK* Resized)(HFITWELL fitwell, void* context);
  void* Context;
};

// Places a control on form, a top-level window that has none yet. E_INVALIDARG for a form that is
// no top-level window or has a control, and for settings that do not read (which the debug output
// says why); HRESULT_FROM_WIN32 of the system's error for a resource that cannot be found.
FITWELL_EXPORT HRESULT FitwellPlace(HWND form, const FITWELL_PLACEMENT* placement,
                                    HFITWELL* fitwell);
// The control on form, or null.
FITWELL_EXPORT HFITWELL FitwellOf(HWND form);

// A child window's rule, by its window or by its name (txtName; cmdGo(2) or cmdGo.2 for a member
// of a control array). HRESULT_FROM_WIN32(ERROR_NOT_FOUND) for a window or name without a rule.
FITWELL_EXPORT HRESULT FitwellGetRule(HFITWELL fitwell, HWND control, FITWELL_UNIT unit,
                                      FITWELL_RULE* rule);
FITWELL_EXPORT HRESULT FitwellGetRuleByName(HFITWELL fitwell, LPCWSTR name, FITWELL_UNIT unit,
                                            FITWELL_RULE* rule);
// A minimum given in the unit it was read in and left as it was keeps its twips.
FITWELL_EXPORT HRESULT FitwellSetRule(HFITWELL fitwell, HWND control, FITWELL_UNIT unit,
                                      const FITWELL_RULE* rule);
FITWELL_EXPORT HRESULT FitwellSetRuleByName(HFITWELL fitwell, LPCWSTR name, FITWELL_UNIT unit,
                                            const FITWELL_RULE* rule);

// The form's least and greatest outer size, frame included. Setting them while the form is held
// applies them at once.
FITWELL_EXPORT HRESULT FitwellGetFormLimits(HFITWELL fitwell, FITWELL_UNIT unit, SIZE* minimum,
                                            SIZE* maximum);
FITWELL_EXPORT HRESULT FitwellSetFormLimits(HFITWELL fitwell, FITWELL_UNIT unit,
                                            const SIZE* minimum, const SIZE* maximum);

// Whether the windows follow the form's size, and whether the form is held within its limits.
FITWELL_EXPORT BOOL FitwellIsEnabled(HFITWELL fitwell);
FITWELL_EXPORT HRESULT FitwellEnable(HFITWELL fitwell, BOOL enable);
FITWELL_EXPORT BOOL FitwellIsEnforcingFormSize(HFITWELL fitwell);
FITWELL_EXPORT HRESULT FitwellEnforceFormSize(HFITWELL fitwell, BOOL enforce);

// Replaces the callbacks; null: none.
FITWELL_EXPORT HRESULT FitwellSetEvents(HFITWELL fitwell, const FITWELL_EVENTS* events);
