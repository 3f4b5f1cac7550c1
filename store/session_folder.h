#pragma once

#include <QByteArray>
#include <QString>

namespace vesk {

// Where the session lives, and why when it is not the program's own folder: the main
// window shows that reason, so a session never moves elsewhere unnoticed.
struct SessionFolderChoice {
    QString folder; // as file functions take it
    QString note;   // empty for the program's folder; else where the session is, and why
};

// The program's folder; when that folder cannot be written and holds no session file (an
// installed program), or is not known (`programFolder` empty), the per-user data folder,
// created if needed. `shownProgramFolder` names the program's folder in the note.
SessionFolderChoice ChooseSessionFolder(const QString& programFolder, const QString& userDataFolder,
                                        const QString& shownProgramFolder = {});

// A folder given by its bytes, as file functions can reach it. Qt turns a name that is not
// valid UTF-8 (Shift_JIS from a Windows archive) into text it cannot turn back, so such a
// folder is opened once and reached through its descriptor, /proc/<pid>/fd/<n>, for the
// life of the process; another process reaches it that way too while this one runs. Empty
// when the folder cannot be opened.
QString ReachableFolder(const QByteArray& nativeFolder);

// The running program, found from the kernel's link to its file as bytes.
struct ProgramLocation {
    QString folder;      // reachable as ReachableFolder makes it; empty when not found
    QString shownFolder; // the folder's name for a user (Shift_JIS names decoded)
    QString programFile; // a path that starts this program again
};
ProgramLocation LocateThisProgram();

// ChooseSessionFolder for the running program (QCoreApplication must exist).
SessionFolderChoice SessionFolderForThisProgram();

} // namespace vesk
