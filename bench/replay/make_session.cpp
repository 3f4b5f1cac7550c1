// Writes a generated session of N hanchans into a folder: for measuring vesk-report's
// memory and the program's start-up on long sessions.
#include "session_files.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const int hanchans = args.size() == 3 ? args[2].toInt(&ok) : 0;
    if (!ok || hanchans < 0 || hanchans > 32767) {
        std::fputs("usage: vesk-make-session FOLDER HANCHANS (0-32767)\n", stderr);
        return 2;
    }
    vesk::bench::WriteSession(args[1], hanchans);
    return 0;
}
