#pragma once

#include "core/errors.h"

#include <QByteArray>
#include <QString>
#include <QThread>

namespace vesk {

// A reader that holds no lock (vesk-report) may read while the program changes several
// files; the journal alone cannot show it a change that began or ended during its read. The
// stamp of a session folder is, for each of its session files, the journal and the archive
// folder, whether it is there and its inode, size and change time: two equal stamps around a
// read, with no journal, mean that the read saw one state of the folder.
QByteArray SessionFolderStamp(const QString& sessionFolder);

// Runs `read` until it saw one state of `sessionFolder` (each round waits a little longer
// for a change to finish). A read that failed while the folder changed is tried again; one
// that failed on a folder that stayed as it was fails as it did. After the last round (or
// for a journal that stays, left by a kill) throws Error(`interrupted`).
template <typename Read>
auto ReadSteadily(const QString& sessionFolder, const QString& interrupted, Read read)
    -> decltype(read())
{
    constexpr int Rounds = 8;
    for (int round = 0; round < Rounds; ++round) {
        if (round > 0)
            QThread::msleep(unsigned(10 << round)); // 20 ms … 1.3 s, 2.5 s in all
        const QByteArray before = SessionFolderStamp(sessionFolder);
        if (before.isEmpty())
            continue; // a journal: a change is under way, or a kill left one
        try {
            auto result = read();
            if (SessionFolderStamp(sessionFolder) == before)
                return result;
        } catch (const Error&) {
            if (SessionFolderStamp(sessionFolder) == before)
                throw;
        }
    }
    throw Error(interrupted);
}

} // namespace vesk
