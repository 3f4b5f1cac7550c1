#pragma once

#include <Qt>

class QWidget;

namespace vesk::ui {

// The dialogs are windows of their own, shown without an owner, yet they keep a dialog's
// look: a fixed border with only a close box, and no task-bar entry.
//
// Qt's X11 platform marks every dialog and tool window that has no parent as transient for
// the application's group leader (WM_TRANSIENT_FOR), and the window manager then treats it
// as owned by the program's other windows. On X11 such a window is therefore made an
// ordinary window, and the dialog's kind and the missing task-bar entry are given to the
// window manager through the standard window hints instead, each time the window is shown.
// Elsewhere the window is a plain Qt dialog or tool window, which has no owner there.
enum class DialogKind {
    Tool,   // a tool window: small title bar
    Dialog, // an ordinary dialog
};

// Sets `window`'s flags: title bar and close box only, plus `extraHints`.
void MakeUnownedDialog(QWidget* window, DialogKind kind, Qt::WindowFlags extraHints = {});

} // namespace vesk::ui
