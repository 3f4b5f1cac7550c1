// Setting a torn last line aside: the session as it was goes into the archive, the file is
// rewritten without that line, and a file with more wrong with it, or an archive that
// cannot be made, leaves everything as it was. The copies of one second keep the order they
// were kept in; a reader without the lock reads one state of the folder. The archive's
// times read as QDateTime::fromString reads them.
#include "store/disk_change.h"
#include "store/night_identity.h"
#include "store/session_archive.h"
#include "store/session_store.h"
#include "store/steady_read.h"
#include "store/time_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <utility>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

const QByteArray SettingsBytes =
    "\"東\",\"南\",\"西\",\"北\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n";
const QByteArray ScoreBytes = "0,0,0,0,0,0,0\r\n1,40000,30000,20000,10000,999,999\r\n"
                              "2,999,25000,25000,999,30000,20000\r\n";

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(QDir(folder).relativeFilePath(path),
                     it.fileInfo().isDir() ? QByteArray("<folder>") : readBytes(path));
    }
    return found;
}

} // namespace

class TestSessionArchive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // vesknight.ini is read leniently, as an INI reader would (comments, spaces, LF line
    // ends), and anything short of a whole identity is none.
    void identityFilesReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("started"); // ISO, when whole
        const QByteArray id = "0123456789abcdef0123456789abcdef";
        QTest::newRow("as written")
            << "[night]\r\nid=" + id +
                   "\r\nstarted=2024-05-06T19:30:00\r\n[kept]\r\nreason=undo\r\n"
                   "at=2024-05-06T22:10:05\r\n"
            << true << u"2024-05-06T19:30:00"_s;
        QTest::newRow("comments, spaces, LF, no last line end")
            << "; kept by hand\n# and so\n [ night ] \n id = " + id +
                   " \n\tstarted =2024-01-31T00:00:59"
            << true << u"2024-01-31T00:00:59"_s;
        QTest::newRow("a line without =")
            << "[night]\nid=" + id + "\nstarted=2024-05-06T19:30:00\nwhat\n"
            << false << QString();
        QTest::newRow("keys of another section")
            << "[nights]\nid=" + id + "\nstarted=2024-05-06T19:30:00\n"
            << false << QString();
        QTest::newRow("an id in capitals")
            << "[night]\nid=" + id.toUpper() + "\nstarted=2024-05-06T19:30:00\n"
            << false << QString();
        QTest::newRow("a start that is no time")
            << "[night]\nid=" + id + "\nstarted=2024-02-30T19:30:00\n"
            << false << QString();
        QTest::newRow("an unknown reason")
            << "[night]\nid=" + id +
                   "\nstarted=2024-05-06T19:30:00\n[kept]\nreason=lost\nat=2024-05-06T22:10:05\n"
            << false << QString();
        QTest::newRow("a reason without its time")
            << "[night]\nid=" + id + "\nstarted=2024-05-06T19:30:00\n[kept]\nreason=undo\n"
            << false << QString();
    }
    void identityFilesReadLeniently()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QFETCH(QString, started);
        const std::optional<NightIdentity> identity = ParseNightIdentity(bytes);
        QCOMPARE(identity.has_value(), whole);
        if (identity) {
            QCOMPARE(identity->id, u"0123456789abcdef0123456789abcdef"_s);
            QCOMPARE(identity->started, QDateTime::fromString(started, Qt::ISODate));
            QCOMPARE(ParseNightIdentity(FormatNightIdentity(*identity)), identity);
        }
    }

    // The quick reading of a folder's name or vesknight.ini's times gives what the general
    // parser gives, for what the program writes and for what it never would.
    void timesReadAsQDateTimeReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("layout");
        const QString folder = u"yyyyMMdd-HHmmss"_s;
        const QString identity = u"yyyy-MM-ddTHH:mm:ss"_s;
        QTest::newRow("folder") << u"20240506-223005"_s << folder;
        QTest::newRow("folder, leap day") << u"20240229-000000"_s << folder;
        QTest::newRow("folder, last second of a year") << u"19991231-235959"_s << folder;
        QTest::newRow("folder, no leap day") << u"20230229-120000"_s << folder;
        QTest::newRow("folder, month 13") << u"20241306-120000"_s << folder;
        QTest::newRow("folder, day 0") << u"20240500-120000"_s << folder;
        QTest::newRow("folder, hour 24") << u"20240506-240000"_s << folder;
        QTest::newRow("folder, second 60") << u"20240506-235960"_s << folder;
        QTest::newRow("folder, year 0") << u"00000506-120000"_s << folder;
        QTest::newRow("folder, letter") << u"2024O506-120000"_s << folder;
        QTest::newRow("folder, underscore") << u"20240506_120000"_s << folder;
        QTest::newRow("folder, short") << u"20240506-12000"_s << folder;
        QTest::newRow("folder, sign") << u"+2024050-120000"_s << folder;
        QTest::newRow("folder, space") << u" 2024050-120000"_s << folder;
        QTest::newRow("folder, wide digits") << u"２０２４０５０６-120000"_s << folder;
        QTest::newRow("folder, empty") << QString() << folder;
        QTest::newRow("identity") << u"2024-05-06T19:30:00"_s << identity;
        QTest::newRow("identity, no leap day") << u"2023-02-29T19:30:00"_s << identity;
        QTest::newRow("identity, one-digit month") << u"2024-5-06T19:30:00"_s << identity;
        QTest::newRow("identity, one-digit hour") << u"2024-05-06T9:30:00"_s << identity;
        QTest::newRow("identity, space for T") << u"2024-05-06 19:30:00"_s << identity;
        QTest::newRow("identity, seconds missing") << u"2024-05-06T19:30"_s << identity;
        QTest::newRow("identity, milliseconds") << u"2024-05-06T19:30:00.5"_s << identity;
    }
    void timesReadAsQDateTimeReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(QString, layout);
        const QDateTime expected = QDateTime::fromString(text, layout);
        const QDateTime read = ReadLocalTime(text, layout);
        QCOMPARE(read.isValid(), expected.isValid());
        QCOMPARE(read, expected);
        QCOMPARE(read.timeSpec(), expected.timeSpec());
        if (layout.contains(u'T')) {
            // vesknight.ini's times, read from its bytes, alone or beside the folder's time
            // (taken as it is only for the same date and clock time).
            const QByteArray file =
                "[night]\nid=0123456789abcdef0123456789abcdef\nstarted=" + text.toUtf8() +
                "\n[kept]\nreason=undo\nat=" + text.toUtf8() + "\n";
            const QDateTime other(QDate(2024, 5, 6), QTime(19, 30, 1));
            for (const QDateTime& stamp : {QDateTime(), expected, other}) {
                const std::optional<NightIdentity> identity = ParseNightIdentity(file, stamp);
                QCOMPARE(identity.has_value(), expected.isValid());
                if (identity) {
                    QCOMPARE(identity->started, expected);
                    QCOMPARE(identity->keptAt, expected);
                    QCOMPARE(identity->keptAt.timeSpec(), expected.timeSpec());
                }
            }
        }
    }

    // A file's path in a folder, as QDir gives it.
    void filesInFoldersNamedAsQDirNamesThem_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << u"/a/b/archive/20240506-223005"_s;
        QTest::newRow("relative") << u"a/b"_s;
        QTest::newRow("a slash at the end") << u"/a/b/"_s;
        QTest::newRow("the root") << u"/"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("dots") << u"../a/./b"_s;
        QTest::newRow("kanji") << u"/セッション/東家"_s;
    }
    void filesInFoldersNamedAsQDirNamesThem()
    {
        QFETCH(QString, folder);
        for (const QString& name : SessionFileNames())
            QCOMPARE(FileInFolder(folder, name), QDir(folder).filePath(name));
    }

    void tornLineSetAside_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("scores");
        QTest::addColumn<bool>("settingsTorn");
        QTest::addColumn<QByteArray>("repaired");

        QTest::newRow("score file cut inside its last number")
            << SettingsBytes << ScoreBytes.chopped(5) << false
            << QByteArray("0,0,0,0,0,0,0\r\n1,40000,30000,20000,10000,999,999\r\n");
        QTest::newRow("score file cut inside the sentinel: the new-session file")
            << SettingsBytes << QByteArray("0,0,0") << false << QByteArray("0,0,0,0,0,0,0\r\n");
        QTest::newRow("settings file cut: the new-session settings")
            << SettingsBytes.chopped(1) << ScoreBytes << true
            << SessionStore::FormatSettings(SessionSettings::NewSession());
    }
    void tornLineSetAside()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, scores);
        QFETCH(bool, settingsTorn);
        QFETCH(QByteArray, repaired);

        QTemporaryDir dir;
        const SessionStore store(dir.path());
        writeBytes(store.settingsFilePath(), settings);
        writeBytes(store.scoreFilePath(), scores);
        const QString torn = settingsTorn ? store.settingsFilePath() : store.scoreFilePath();
        const QString archive = dir.filePath(u"archive"_s);
        const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 9));
        QVERIFY(QDir().mkpath(archive + u"/20240506-070809"_s)); // that second is taken

        const QString kept = SetTornLineAside(store, torn, archive, time);

        QCOMPARE(kept, archive + u"/20240506-070809-2"_s);
        QCOMPARE(readBytes(kept + u"/veskini.qrl"_s), settings);
        QCOMPARE(readBytes(kept + u"/veskten.qrl"_s), scores);
        QCOMPARE(readBytes(torn), repaired);
        store.ReadSettings();
        store.ReadHanchanRecords();
        const QList<ArchivedSession> listed = ListArchivedSessions(archive);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed[0].folder, kept); // listed, newest first, with why it does not open
        QVERIFY2(listed[0].problem.contains(u"途中で切れています"_s),
                 qPrintable(listed[0].problem));
        // A version of the night the repaired session is, which was given its identity.
        const std::optional<NightIdentity> night = ReadNightIdentity(dir.path());
        QVERIFY(night);
        QCOMPARE(listed[0].identity->id, night->id);
        QCOMPARE(listed[0].reason(), KeptReason::TornLine);
    }

    void nothingWrittenWhenItCannotBeSetAside_data()
    {
        QTest::addColumn<QByteArray>("scores");
        QTest::addColumn<bool>("archiveBlocked");
        QTest::newRow("a damaged line before the torn one")
            << QByteArray("0,0,0,0,0,0,0\r\n1,4OOOO,30000,20000,10000,999,999\r\n2,1") << false;
        QTest::newRow("archive blocked by a file") << ScoreBytes.chopped(3) << true;
    }
    void nothingWrittenWhenItCannotBeSetAside()
    {
        QFETCH(QByteArray, scores);
        QFETCH(bool, archiveBlocked);
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        writeBytes(store.settingsFilePath(), SettingsBytes);
        writeBytes(store.scoreFilePath(), scores);
        const QString archive = dir.filePath(u"archive"_s);
        if (archiveBlocked)
            writeBytes(archive, "not a folder");
        const auto before = contents(dir.path());

        QVERIFY_THROWS_EXCEPTION(Error, SetTornLineAside(store, store.scoreFilePath(), archive,
                                                         QDateTime::currentDateTime()));
        QCOMPARE(contents(dir.path()), before);
    }

    // What a change that never reached its journal leaves goes at the next start: files
    // made under the ".new-" name and a journal not yet renamed, folders of the archive being
    // built or dropped. Everything else stays, a file that only bears such a name included.
    void leftoversOfAnUnfinishedChangeGo()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath(u"archive"_s);
        for (const QString& folder :
             {u"20260301-230005"_s, u".tmp-k3x"_s, u".del-9z"_s, u".tmp-k3x/deeper"_s})
            QVERIFY(QDir().mkpath(archive + u'/' + folder));
        writeBytes(archive + u"/.tmp-k3x/deeper/veskten.qrl"_s, ScoreBytes);
        writeBytes(archive + u"/20260301-230005/veskten.qrl"_s, ScoreBytes);
        writeBytes(archive + u"/.tmp-file"_s, "a file, not a folder being built");
        writeBytes(dir.filePath(u".new-veskten.qrl"_s), ScoreBytes);
        writeBytes(dir.filePath(u".vesk.journal.new"_s), "vesk-journal 1\n");
        writeBytes(dir.filePath(u"veskten.qrl"_s), ScoreBytes);

        FinishInterruptedChange(dir.path());
        QCOMPARE(contents(dir.path()).keys(),
                 (QStringList{u"archive"_s, u"archive/.tmp-file"_s, u"archive/20260301-230005"_s,
                              u"archive/20260301-230005/veskten.qrl"_s, u"veskten.qrl"_s}));
    }

    // A copy removed and a new one kept in the same second: the new one is the newest,
    // never a reuse of the freed number that would list it among the older ones.
    void copiesOfOneSecondListInTheOrderKept()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath(u"archive"_s);
        const QDateTime second(QDate(2026, 3, 1), QTime(23, 0, 5));
        const auto keep = [&](const QByteArray& name) {
            const QString folder = NewArchiveFolderPath(archive, second);
            QVERIFY(QDir().mkpath(folder));
            writeBytes(SessionStore(folder).settingsFilePath(),
                       "\"" + name +
                           "\",\"b\",\"c\",\"d\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\","
                           "\"0\"\r\n");
            writeBytes(SessionStore(folder).scoreFilePath(), "0,0,0,0,0,0,0\r\n");
        };
        keep("first");
        keep("second");
        keep("third");
        QVERIFY(QDir(archive + u"/20260301-230005-2"_s).removeRecursively());
        keep("fourth");
        QVERIFY(QDir(archive).exists(u"20260301-230005-4"_s));
        QVERIFY(QDir(archive + u"/20260301-230005"_s).removeRecursively());
        keep("fifth");
        QStringList order;
        for (const ArchivedSession& copy : ListArchivedSessions(archive))
            order << copy.names.constFirst();
        QCOMPARE(order, (QStringList{u"fifth"_s, u"fourth"_s, u"third"_s}));
    }

    // A read that a change overlapped is taken again; a journal left standing stops it.
    void steadyReadSeesOneStateOfTheFolder()
    {
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        writeBytes(store.settingsFilePath(), SettingsBytes);
        writeBytes(store.scoreFilePath(), ScoreBytes);

        // The scores change between the read of the settings and that of the scores, once.
        int reads = 0;
        bool change = true;
        const auto readBoth = [&] {
            ++reads;
            const SessionSettings settings = store.ReadSettings();
            if (std::exchange(change, false))
                writeBytes(store.scoreFilePath(), "0,0,0,0,0,0,0\r\n");
            return std::pair{settings, store.ReadHanchanRecords()};
        };
        const auto [settings, records] = ReadSteadily(dir.path(), u"interrupted"_s, readBoth);
        QCOMPARE(reads, 2);
        QCOMPARE(records.size(), 1);

        // A journal that goes while the reader waits: it reads once it is gone.
        const QString journal = dir.filePath(u"vesk.journal"_s);
        writeBytes(journal, "rename\n");
        std::thread remover([&journal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            QFile::remove(journal);
        });
        reads = 0;
        const auto afterChange = ReadSteadily(dir.path(), u"interrupted"_s, readBoth);
        remover.join();
        QCOMPARE(reads, 1);
        QCOMPARE(afterChange.second.size(), 1);

        // A journal that stays (a kill left it): the reader says so.
        writeBytes(journal, "rename\n");
        try {
            ReadSteadily(dir.path(), u"interrupted"_s, readBoth);
            QFAIL("read past a journal");
        } catch (const Error& e) {
            QCOMPARE(e.message(), u"interrupted"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestSessionArchive)
#include "tst_session_archive.moc"
