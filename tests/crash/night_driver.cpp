// A child for the kill test of the changes that touch several files: it starts on a session
// folder as the program does (finishing whatever a kill left) and then makes one change,
// or, with "start", only starts. Run under strace, which kills it at a chosen system call
// that changes the disk (a rename, link, mkdir, write, cut, sync or unlink).
//
//   night_driver <folder> start
//   night_driver <folder> <operation> [<archived folder>]
//   night_driver <folder> record <s1,s2,s3,s4,s5,s6>
//
// Exit code 0 when everything it was asked to do was done, 3 when a start finds a torn last
// line (the program would ask again whether to leave it out), 1 with the message on stderr.
#include "app/session.h"
#include "store/session_archive.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace vesk;

namespace {

int run(const QStringList& args)
{
    const QString folder = args.value(1);
    const QString operation = args.value(2);
    const QString target = args.size() > 3 ? QDir(folder).filePath(args[3]) : QString();
    Session session(folder);
    try {
        session.LoadSession();
    } catch (const StoreError& error) {
        if (error.kind() == StoreError::Kind::TornLine && operation == u"start")
            return 3;
        // As the program does when the user agrees to leave the torn line out.
        if (error.kind() != StoreError::Kind::TornLine || operation != u"torn-line")
            throw;
        SetTornLineAside(session.store(), error.file(), session.archiveFolder(),
                         QDateTime::currentDateTime());
        return 0;
    }
    const Night& night = session.night();
    const int count = night.hanchanCount();
    if (operation == u"start") {
        return 0;
    } else if (operation == u"record") {
        // The six scores come as one argument, "41000,29000,20000,10000,999,999".
        Scores scores;
        const QStringList texts = args.value(3).split(u',');
        if (texts.size() != PlayerCount)
            return 1;
        for (int i = 0; i < PlayerCount; ++i)
            scores[std::size_t(i)] = texts[i].toInt();
        session.RecordHanchan(scores, {});
    } else if (operation == u"new-session") {
        session.StartNewSession();
    } else if (operation == u"restore") {
        session.RestoreArchivedSession(target);
    } else if (operation == u"undo") {
        session.RemoveHanchan(count, night.hanchan(count - 1), KeptReason::Undo);
    } else if (operation == u"delete") {
        session.RemoveHanchan(1, night.hanchan(0), KeptReason::Delete);
    } else if (operation == u"correct") {
        Scores scores = night.hanchan(0).scores;
        std::swap(scores[0], scores[1]);
        session.CorrectHanchan(1, night.hanchan(0), scores);
    } else if (operation == u"delete-archived") {
        QStringList folders;
        for (qsizetype i = 3; i < args.size(); ++i)
            folders << QDir(folder).filePath(args[i]);
        session.DeleteArchived(folders);
    } else {
        std::fprintf(stderr, "unknown operation\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return run(QCoreApplication::arguments());
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
