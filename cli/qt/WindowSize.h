#pragma once

// What every form fitwell-qt shows does to change its size, a form file's (FormWindow) or a .ui's
// (UiWindow).

#include <fitwell/host/Types.h>

#include <QWidget>

namespace fitwell::cli::qt {

// Resizes the form to this outer size in twips, as the Qt screen converts it, held within its
// limits as the window manager holds it, and lets the events that follow run.
void ResizeWindowTo(QWidget& form, Twips width, Twips height);

}  // namespace fitwell::cli::qt
