#pragma once

#include <QString>

namespace vesk {

// Where the session files live: the program's folder; when that folder cannot be written
// and holds no session file (an installed program), the per-user data folder, created if
// needed.
QString ChooseSessionFolder(const QString& programFolder, const QString& userDataFolder);

// The same for the running program (QCoreApplication must exist).
QString SessionFolderForThisProgram();

} // namespace vesk
