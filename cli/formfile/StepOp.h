#pragma once

// What one step of a scenario does. The scenario reader resolves a step's op, as the file spells
// it, to one of these once, from its one table of ops and their arguments; the stage dispatches on
// it with switches that name every op, so that an op left out or misspelt does not compile.

#include <string_view>

namespace fitwell::cli {

enum class StepOp {
  // The host program and the platform.
  Open,
  Load,
  Resize,
  Drag,
  Minimize,
  Restore,
  Maximize,
  Unload,
  Terminate,
  Save,
  Reopen,
  Set,
  Get,
  SetRule,
  HostCancels,
  EditMember,
  AddMember,
  RemoveMember,
  SyncRules,
  // The developer at design time: the Controls page, the definition dialog, the About box.
  PageSelect,
  PageSelectLine,
  PageCheck,
  PageCheckAll,
  PageUncheckAll,
  PageDoubleClick,
  PageApply,
  PagePaint,
  DialogPick,
  DialogTick,
  DialogType,
  DialogKey,
  DialogSetText,
  DialogReset,
  DialogOk,
  DialogCancel,
  DialogClose,
  About,
  AboutLogo,
  AboutUpgrade,
  AboutClose,
};

// The op as a scenario file spells it ("dialog.pick").
std::string_view StepOpName(StepOp op);

}  // namespace fitwell::cli
