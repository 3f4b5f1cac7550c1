// The session's operations against real files in temporary folders: what start-up makes
// of the two files, that every command leaves the files and the two tables telling the
// same story (also when a write fails), and that the board built hanchan by hanchan is
// the one a fresh start builds from the file.
#include "../table_view.h"
#include "app/night_export.h"
#include "app/season.h"
#include "app/session.h"
#include "store/disk_change.h"
#include "store/night_identity.h"
#include "store/session_archive.h"
#include "store/session_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

const QByteArray NewSettingsBytes =
    "\"\",\"\",\"\",\"\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n";
const QByteArray NewScoresBytes = "0,0,0,0,0,0,0\r\n";
const QStringList FourNames = {u"東"_s, u"南"_s, u"西"_s, u"北"_s, QString(), QString()};

QByteArray settingsBytes(const QStringList& names, const QString& rate = u"50"_s,
                         const QString& uma1 = u"500"_s, const QString& uma2 = u"250"_s,
                         const QString& tie = u"0"_s)
{
    QStringList fields = names;
    fields << rate << u"25000"_s << uma1 << uma2 << tie;
    return (u'"' + fields.join(u"\",\""_s) + u"\"\r\n"_s).toUtf8();
}

// Four of six players each hanchan, adding up to 100000, with ties, negatives and zeros.
Scores pattern(int hanchan)
{
    static const QList<Scores> patterns = {
        {40000, 30000, 20000, 10000, 999, 999},  {999, 25000, 25000, 999, 30000, 20000},
        {-16800, 999, 56800, 999, 30000, 30000}, {35000, 35000, 999, 15000, 15000, 999},
        {0, 999, 999, 45000, 30000, 25000},      {999, 999, 50000, 30000, 12000, 8000},
        {61200, -5200, 24000, 999, 999, 20000},
    };
    return patterns[(hanchan - 1) % patterns.size()];
}

QByteArray scoreLine(int number, const Scores& scores)
{
    QByteArray line = QByteArray::number(number);
    for (qint32 s : scores)
        line += ',' + QByteArray::number(s);
    return line + "\r\n";
}

QByteArray scoreFile(int hanchans)
{
    QByteArray bytes = NewScoresBytes;
    for (int k = 1; k <= hanchans; ++k)
        bytes += scoreLine(k, pattern(k));
    return bytes;
}

// Hanchans that player 1 wins by 190 thousand points over the return line: at a rate of
// 100000 each is worth 19,000,500 yen to the winner.
QByteArray bigNight(int hanchans)
{
    QByteArray bytes = NewScoresBytes;
    for (int k = 1; k <= hanchans; ++k)
        bytes += scoreLine(k, {200000, 0, -50000, -50000, 999, 999});
    return bytes;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file and folder below `root` with its bytes, sorted by name.
QStringList folderContents(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QByteArray bytes = info.isSymLink() ? "<link>"
                                 : info.isDir()   ? "<dir>"
                                                  : readBytes(info.filePath());
        out << QDir(root).relativeFilePath(info.filePath()) + u" = "_s + QString::fromUtf8(bytes);
    }
    out.sort();
    return out;
}

struct Folder {
    QTemporaryDir dir;
    QString settings() const { return dir.filePath(SessionStore::settingsFileName()); }
    QString scores() const { return dir.filePath(SessionStore::scoreFileName()); }
    void write(const QByteArray& settingsFileBytes, const QByteArray& scoreFileBytes)
    {
        if (!settingsFileBytes.isNull())
            writeBytes(settings(), settingsFileBytes);
        if (!scoreFileBytes.isNull())
            writeBytes(scores(), scoreFileBytes);
    }
};

// A fresh start on `folder`: what the program would show after a restart.
struct Reloaded {
    explicit Reloaded(const QString& folder) : session(folder) { session.LoadSession(); }
    Session session;
};

// Both tables as the main window shows them: compared with a restart on the same folder,
// or with themselves before a change that was refused.
QStringList board(Session& session)
{
    const test::Tables tables(session);
    return tables.money().dump() + tables.scores().dump();
}
QStringList boardAfterRestart(const QString& folder)
{
    Reloaded fresh(folder);
    return board(fresh.session);
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Makes a folder take no new entry (its subfolders still do), or undoes that: permissions
// for a user, the immutable flag for the superuser, whom permissions do not stop. False
// when this machine cannot do it.
bool lockFolder(const QString& path, bool locked)
{
    if (!runningAsRoot()) {
        return QFile::setPermissions(path, locked
                                               ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
    }
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = locked ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
#else
    return false;
#endif
}

// The score file of `hanchans` pattern hanchans with the one at `removed` taken out and the
// later ones numbered one less.
QByteArray scoreFileWithout(int hanchans, int removed)
{
    QByteArray bytes = NewScoresBytes;
    for (int k = 1; k <= hanchans; ++k) {
        if (k != removed)
            bytes += scoreLine(k < removed ? k : k - 1, pattern(k));
    }
    return bytes;
}

// A settings file of the four names in Shift_JIS, as Japanese Windows saves it.
const QByteArray ShiftJisSettingsBytes = "\"\x93\x8c\",\"\x93\xec\",\"\x90\xbc\",\"\x96\x6b\","
                                         "\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n";

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadSession_data();
    void loadSession();
    void loadSession_firstStart_data();
    void loadSession_firstStart();
    void loadSession_refusesBrokenSession_data();
    void loadSession_refusesBrokenSession();

    void startNewSession();
    void startNewSession_failure_data();
    void startNewSession_failure();
    void firstHanchanDatesTheNight();
    void folderFromBeforeIdentitiesIsLeftAsItIs();

    void recordHanchan_typedText_data();
    void recordHanchan_typedText();
    void recordHanchan_matchesFreshStart();
    void recordHanchan_followsFilesChangedOnDisk();
    void appendAndUndo_followAnEditOfTheSameSizeAndTime_data();
    void appendAndUndo_followAnEditOfTheSameSizeAndTime();
    void appendAndUndo_leaveAnotherNameOfTheFileAlone_data();
    void appendAndUndo_leaveAnotherNameOfTheFileAlone();
    void recordHanchan_refused_data();
    void recordHanchan_refused();

    void correctHanchan();
    void correctHanchan_refusesWhenTheFileChanged();
    void correctHanchan_refused_data();
    void correctHanchan_refused();

    void removeHanchan_data();
    void removeHanchan();
    void removeHanchan_refused_data();
    void removeHanchan_refused();
    void changeOfARelativeFolderIsFinished();
    void unfinishedChangeComesFirst_data();
    void unfinishedChangeComesFirst();

    void restoreArchivedSession_data();
    void restoreArchivedSession();
    void restoreArchivedSession_refused_data();
    void restoreArchivedSession_refused();

    void saveSettings_data();
    void saveSettings();
    void saveSettings_refused_data();
    void saveSettings_refused();

    void restartProgram_data();
    void restartProgram();
};

void TestSession::loadSession_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts"); // rate, starting points, uma 1, uma 2
    QTest::addColumn<bool>("umaOn");
    QTest::addColumn<bool>("tieRuleOne");

    const QStringList empty(6);
    const QStringList defaults = {u"50"_s, u"25000"_s, u"500"_s, u"250"_s};
    QTest::newRow("new-session file: no names, defaults, uma on, rule zero")
        << NewSettingsBytes << empty << defaults << true << false;
    const QStringList six = {u"東"_s, u"南"_s, u"西"_s, u"北"_s, u" "_s, u"白"_s};
    QTest::newRow("names as read, a blank one included")
        << settingsBytes(six, u"100"_s) << six
        << QStringList{u"100"_s, u"25000"_s, u"500"_s, u"250"_s} << true << false;
    QTest::newRow("uma 0 and 0: off")
        << settingsBytes(FourNames, u"50"_s, u"0"_s, u"0"_s) << FourNames
        << QStringList{u"50"_s, u"25000"_s, u"0"_s, u"0"_s} << false << false;
    QTest::newRow("uma 0 and 250: on")
        << settingsBytes(FourNames, u"50"_s, u"0"_s, u"250"_s) << FourNames
        << QStringList{u"50"_s, u"25000"_s, u"0"_s, u"250"_s} << true << false;
    QTest::newRow("uma 00 and 0: on, compared as texts")
        << settingsBytes(FourNames, u"50"_s, u"00"_s, u"0"_s) << FourNames
        << QStringList{u"50"_s, u"25000"_s, u"00"_s, u"0"_s} << true << false;
    QTest::newRow("tie rule 1: rule one")
        << settingsBytes(FourNames, u"50"_s, u"500"_s, u"250"_s, u"1"_s) << FourNames << defaults
        << true << true;
    QTest::newRow("tie rule 2: rule zero stays")
        << settingsBytes(FourNames, u"50"_s, u"500"_s, u"250"_s, u"2"_s) << FourNames << defaults
        << true << false;
    QTest::newRow("tie rule empty: rule zero stays")
        << settingsBytes(FourNames, u"50"_s, u"500"_s, u"250"_s, QString()) << FourNames << defaults
        << true << false;
}

void TestSession::loadSession()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    QFETCH(bool, umaOn);
    QFETCH(bool, tieRuleOne);

    Folder folder;
    folder.write(file, NewScoresBytes);
    Session session(folder.dir.path());
    session.LoadSession();

    const InMemorySettings& s = session.settings();
    QCOMPARE((QStringList{s.names().begin(), s.names().end()}), names);
    QCOMPARE((QStringList{s.rate(), s.startingPoints(), s.umaFirst(), s.umaSecond()}), texts);
    QCOMPARE(s.umaOn(), umaOn);
    QCOMPARE(s.tieRuleOne(), tieRuleOne);
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(test::Tables(session).scores().text(i, 0), names[i - 1]);
        QCOMPARE(test::Tables(session).scores().alignment(i, 0), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(test::Tables(session).money().text(0, i), names[i - 1]);
        QCOMPARE(test::Tables(session).money().alignment(0, i), Qt::Alignment(Qt::AlignCenter));
    }
    QCOMPARE(readBytes(folder.settings()), file);
}

void TestSession::loadSession_firstStart_data()
{
    QTest::addColumn<QByteArray>("settingsBefore"); // null: no file
    QTest::addColumn<QByteArray>("scoresBefore");

    QTest::newRow("empty folder: both files created") << QByteArray() << QByteArray();
    QTest::newRow("settings missing: created, scores kept") << QByteArray() << scoreFile(3);
    QTest::newRow("scores missing: created, settings kept")
        << settingsBytes(FourNames, u"20"_s) << QByteArray();
}

void TestSession::loadSession_firstStart()
{
    QFETCH(QByteArray, settingsBefore);
    QFETCH(QByteArray, scoresBefore);

    Folder folder;
    folder.write(settingsBefore, scoresBefore);
    Session session(folder.dir.path());
    session.LoadSession();

    const QByteArray settingsAfter = settingsBefore.isNull() ? NewSettingsBytes : settingsBefore;
    const QByteArray scoresAfter = scoresBefore.isNull() ? NewScoresBytes : scoresBefore;
    QCOMPARE(readBytes(folder.settings()), settingsAfter);
    QCOMPARE(readBytes(folder.scores()), scoresAfter);
    QCOMPARE(test::Tables(session).money().text(1, 1).isEmpty(), scoresBefore.isNull());

    // A second start finds both files and leaves them as they are.
    Reloaded again(folder.dir.path());
    QCOMPARE(readBytes(folder.settings()), settingsAfter);
    QCOMPARE(readBytes(folder.scores()), scoresAfter);
    QCOMPARE(test::Tables(again.session).money().dump(), test::Tables(session).money().dump());
}

void TestSession::loadSession_refusesBrokenSession_data()
{
    QTest::addColumn<QByteArray>("settings"); // null: no file
    QTest::addColumn<QByteArray>("scores");

    QTest::newRow("settings of ten fields, score file missing")
        << QByteArray("\"a\",\"b\",\"c\",\"d\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\"\r\n")
        << QByteArray();
    QTest::newRow("score line with a letter, settings missing")
        << QByteArray() << NewScoresBytes + "1,4OOOO,30000,20000,10000,999,999\r\n";
}

void TestSession::loadSession_refusesBrokenSession()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, scores);

    Folder folder;
    folder.write(settings, scores);
    const QStringList before = folderContents(folder.dir.path());
    Session session(folder.dir.path());
    QVERIFY_THROWS_EXCEPTION(StoreError, session.LoadSession());
    // The broken file reaches the user as it is, and no missing one is made beside it.
    QCOMPARE(folderContents(folder.dir.path()), before);
}

void TestSession::startNewSession()
{
    Folder folder;
    const QByteArray oldSettings = settingsBytes(FourNames, u"100"_s);
    const QByteArray oldScores = scoreFile(13);
    folder.write(oldSettings, oldScores);
    Session session(folder.dir.path());
    session.LoadSession();
    // The tables as the main window holds them, from the start of the program on.
    const test::Tables tables(session);
    const test::GridReader score = tables.scores();
    QCOMPARE(score.columnCount(), 14);
    session.setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    QSignalSpy reset(&session, &Session::nightChanged);

    session.StartNewSession();

    QCOMPARE(score.columnCount(), 14); // the columns of the longer night stay
    for (int c = 0; c < 14; ++c) {
        for (int r = 1; r <= 6; ++r)
            QVERIFY2(score.text(r, c).isEmpty(), qPrintable(score.text(r, c)));
    }
    for (int n = 11; n <= 13; ++n)
        QCOMPARE(score.text(0, n), HanchanHeading(n));
    QCOMPARE(tables.money().text(1, 0), u"金額"_s);
    for (int c = 1; c <= 6; ++c) {
        QCOMPARE(tables.money().text(0, c), QString());
        QCOMPARE(tables.money().text(1, c), QString());
    }
    QVERIFY(!reset.isEmpty());

    // The running program keeps the previous settings; the file holds the new ones.
    QCOMPARE(session.settings().name(1), u"東"_s);
    QCOMPARE(session.settings().rate(), u"100"_s);
    QCOMPARE(readBytes(folder.settings()), NewSettingsBytes);
    QCOMPARE(readBytes(folder.scores()), NewScoresBytes);

    const QDir archive(session.archiveFolder());
    QCOMPARE(readBytes(archive.filePath(u"20240506-070809/veskini.qrl"_s)), oldSettings);
    QCOMPARE(readBytes(archive.filePath(u"20240506-070809/veskten.qrl"_s)), oldScores);

    // The night put away is a night of its own; the new one has a new identity.
    const std::optional<NightIdentity> kept =
        ReadNightIdentity(archive.filePath(u"20240506-070809"_s));
    QVERIFY(kept);
    QCOMPARE(kept->reason, KeptReason::NewSession);
    QVERIFY(session.identity());
    QVERIFY(session.identity()->id != kept->id);
    QCOMPARE(ReadNightIdentity(folder.dir.path()), session.identity());

    // The new night is empty and has no version: a second click puts nothing away.
    QCOMPARE(session.StartNewSession(), QString());
    QCOMPARE(archive.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // One with a hanchan, within the same second, keeps both archives apart.
    session.RecordHanchan({40000, 30000, 20000, 10000, AbsentScore, AbsentScore}, {});
    const QByteArray secondScores = readBytes(folder.scores());
    session.StartNewSession();
    QCOMPARE(readBytes(archive.filePath(u"20240506-070809/veskten.qrl"_s)), oldScores);
    QCOMPARE(readBytes(archive.filePath(u"20240506-070809-2/veskini.qrl"_s)), NewSettingsBytes);
    QCOMPARE(readBytes(archive.filePath(u"20240506-070809-2/veskten.qrl"_s)), secondScores);
}

void TestSession::startNewSession_failure_data()
{
    QTest::addColumn<QString>("obstacle");

    QTest::newRow("archive blocked by a file: nothing changes") << u"archive file"_s;
    QTest::newRow("read-only folder: nothing changes") << u"read-only"_s;
    QTest::newRow("a new file cannot be staged: nothing changes, nothing left")
        << u"staging blocked"_s;
}

void TestSession::startNewSession_failure()
{
    QFETCH(QString, obstacle);

    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(4));
    Session session(folder.dir.path());
    session.LoadSession();
    const QStringList before = board(session);

    if (obstacle == u"archive file") {
        writeBytes(session.archiveFolder(), "not a folder");
    } else if (obstacle == u"read-only") {
        if (runningAsRoot())
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(QFile::setPermissions(folder.dir.path(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        // Where the new settings file would be staged, a folder: no file can be written
        // there, even by the superuser.
        QVERIFY(QDir(folder.dir.path()).mkdir(u".new-veskini.qrl"_s));
    }
    const QStringList filesBefore = folderContents(folder.dir.path());
    const QByteArray settingsBefore = readBytes(folder.settings());
    const QByteArray scoresBefore = readBytes(folder.scores());

    QVERIFY_THROWS_EXCEPTION(Error, session.StartNewSession());
    QFile::setPermissions(folder.dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(readBytes(folder.settings()), settingsBefore);
    // All or nothing: the files, the folder and what is shown are as they were.
    QCOMPARE(folderContents(folder.dir.path()), filesBefore);
    QCOMPARE(readBytes(folder.scores()), scoresBefore);
    QCOMPARE(board(session), before);
}

// "新規開始" at the end of one evening or the start of the next: the night's date is that of
// its first hanchan, and stays so once a copy of the night is kept.
void TestSession::firstHanchanDatesTheNight()
{
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(2));
    Session session(folder.dir.path());
    QDateTime now(QDate(2024, 5, 6), QTime(23, 0));
    session.setClock([&now] { return now; });
    session.LoadSession();
    session.StartNewSession();
    QCOMPARE(session.identity()->started, now);

    const Scores scores{40000, 30000, 20000, 10000, AbsentScore, AbsentScore};
    now = QDateTime(QDate(2024, 5, 13), QTime(19, 30));
    const QDateTime begun = now;
    session.RecordHanchan(scores, {});
    QCOMPARE(session.identity()->started, begun);
    QCOMPARE(ReadNightIdentity(folder.dir.path()), session.identity());

    now = now.addSecs(3600);
    session.RecordHanchan(scores, {});
    session.RemoveHanchan(2, session.night().hanchan(1), KeptReason::Undo);
    session.RemoveHanchan(1, session.night().hanchan(0), KeptReason::Undo);
    session.RecordHanchan(scores, {});
    QCOMPARE(session.identity()->started, begun);
    QCOMPARE(ReadNightIdentity(folder.dir.path())->started, begun);
}

// A folder named relative to the working folder, as a tool may be given it: the change is
// carried out whole, and the next start finds no journal left to finish.
void TestSession::changeOfARelativeFolderIsFinished()
{
    QTemporaryDir parent;
    const QString previous = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    QVERIFY(QDir::setCurrent(parent.path()));
    const QString relative = u"night"_s;
    QVERIFY(QDir().mkdir(relative));
    writeBytes(relative + u"/"_s + SessionStore::settingsFileName(), settingsBytes(FourNames));
    writeBytes(relative + u"/"_s + SessionStore::scoreFileName(), scoreFile(2));

    Session session(relative);
    session.LoadSession();
    session.RemoveHanchan(2, session.night().hanchan(1), KeptReason::Undo);
    QVERIFY(!HasInterruptedChange(relative));
    QVERIFY(session.identity());
    QVERIFY(ArchiveHoldsNight(session.archiveFolder(), session.identity()->id));
    Reloaded fresh(relative);
    QCOMPARE(fresh.session.night().hanchanCount(), 1);
}

// A change whose journal is on disk is made, even when one of its steps cannot be done yet.
// Until that step is done nothing else may change the folder: a hanchan appended to the
// score file, or settings saved, while the journal still replaces them would be undone at
// the next start.
void TestSession::unfinishedChangeComesFirst_data()
{
    QTest::addColumn<QString>("operation");
    for (const char* operation : {"record", "correct", "settings"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

void TestSession::unfinishedChangeComesFirst()
{
    QFETCH(QString, operation);
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(3));
    Session session(folder.dir.path());
    session.LoadSession();

    // A change that replaces the score file after a step that cannot be done: a file to be
    // renamed onto a folder.
    const QString blocker = folder.dir.filePath(u"blocker"_s);
    QVERIFY(QDir().mkdir(blocker));
    {
        DiskChange change(folder.dir.path());
        change.replaceFile(u"blocker"_s, "x");
        change.replaceFile(SessionStore::scoreFileName(), scoreFile(2));
        change.commit();
    }
    QVERIFY(HasInterruptedChange(folder.dir.path()));
    const QByteArray settingsBefore = readBytes(folder.settings());
    QCOMPARE(readBytes(folder.scores()), scoreFile(3));

    SessionSettings next = session.night().settings();
    next.rate = u"100"_s;
    auto act = [&] {
        if (operation == u"record")
            session.RecordHanchan(pattern(4), {});
        else if (operation == u"correct")
            session.CorrectHanchan(2, session.night().hanchan(1), pattern(5));
        else
            session.SaveSettings(next);
    };
    QVERIFY_THROWS_EXCEPTION(Error, act());
    QCOMPARE(readBytes(folder.scores()), scoreFile(3));
    QCOMPARE(readBytes(folder.settings()), settingsBefore);
    QVERIFY(HasInterruptedChange(folder.dir.path()));

    // Once the step can be done, the change is finished first and the operation follows it.
    QVERIFY(QDir().rmdir(blocker));
    act();
    QVERIFY(!HasInterruptedChange(folder.dir.path()));
    QCOMPARE(readBytes(blocker), QByteArray("x"));
    if (operation == u"record")
        QCOMPARE(readBytes(folder.scores()), scoreFile(2) + scoreLine(3, pattern(4)));
    else if (operation == u"correct")
        QCOMPARE(readBytes(folder.scores()), scoreFile(1) + scoreLine(2, pattern(5)));
    else
        QCOMPARE(readBytes(folder.scores()), scoreFile(2));
    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

// A session folder and an archive written before nights had identities: a start reads it
// and writes nothing, and every archived folder is a night of its own.
void TestSession::folderFromBeforeIdentitiesIsLeftAsItIs()
{
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(2));
    for (const QString& name : {u"20240101-200000"_s, u"20240108-200000"_s}) {
        const QString old = folder.dir.filePath(u"archive/"_s + name);
        QVERIFY(QDir().mkpath(old));
        writeBytes(old + u"/veskini.qrl"_s, settingsBytes(FourNames));
        writeBytes(old + u"/veskten.qrl"_s, scoreFile(3));
    }
    const QStringList before = folderContents(folder.dir.path());

    Session session(folder.dir.path());
    session.LoadSession();
    QCOMPARE(session.night().hanchanCount(), 2);
    QVERIFY(!session.identity());
    QCOMPARE(folderContents(folder.dir.path()), before);

    const QList<ArchivedNight> nights =
        ListArchivedNights(session.archiveFolder(), session.currentNightId());
    QCOMPARE(nights.size(), 2);
    for (const ArchivedNight& night : nights) {
        QVERIFY(!night.current);
        QCOMPARE(night.copies.size(), 1);
        QVERIFY(night.versions().isEmpty());
    }
    const Season season = ReadSeason(folder.dir.path(), {}, {}, QDateTime::currentDateTime());
    QCOMPARE(season.nights.size(), 3);
    QCOMPARE(folderContents(folder.dir.path()), before);
}

void TestSession::recordHanchan_typedText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("red");

    QTest::newRow("as typed") << u"40000"_s << 40000 << u"40000"_s << false;
    QTest::newRow("leading zero kept") << u"016800"_s << 16800 << u"016800"_s << false;
    QTest::newRow("negative is red") << u"-16800"_s << -16800 << u"-16800"_s << true;
    QTest::newRow("full-width digits shown in ASCII")
        << u"４００００"_s << 40000 << u"40000"_s << false;
    QTest::newRow("full-width minus still red")
        << u"－１６８００"_s << -16800 << u"-16800"_s << true;
    QTest::newRow("zero took part") << u"0"_s << 0 << u"0"_s << false;
}

void TestSession::recordHanchan_typedText()
{
    QFETCH(QString, typed);
    QFETCH(int, score);
    QFETCH(QString, shown);
    QFETCH(bool, red);

    Folder folder;
    folder.write(settingsBytes(FourNames), NewScoresBytes);
    Session session(folder.dir.path());
    session.LoadSession();

    const Scores scores = {score, 30000, 20000, 50000 - score, AbsentScore, AbsentScore};
    const QStringList texts = {typed,     u"30000"_s, u"20000"_s, QString::number(50000 - score),
                               QString(), QString()};
    const HanchanRecord record = session.RecordHanchan(scores, texts);

    QCOMPARE(record.number, qint16(1));
    QCOMPARE(record.scores, scores);
    QCOMPARE(readBytes(folder.scores()), NewScoresBytes + scoreLine(1, scores));
    QCOMPARE(test::Tables(session).scores().text(1, 1), shown);
    QCOMPARE(test::Tables(session).scores().red(1, 1), red);
    QCOMPARE(test::Tables(session).scores().text(5, 1), QString());
}

void TestSession::recordHanchan_matchesFreshStart()
{
    Folder folder;
    folder.write(settingsBytes(FourNames, u"50"_s, u"500"_s, u"250"_s, u"1"_s), NewScoresBytes);
    Session session(folder.dir.path());
    session.LoadSession();

    for (int k = 1; k <= 13; ++k) {
        const Scores scores = pattern(k);
        QStringList typed;
        for (qint32 s : scores)
            typed << (s == AbsentScore ? QString() : QString::number(s));
        QCOMPARE(session.RecordHanchan(scores, typed).number, qint16(k));
        QCOMPARE(test::Tables(session).scores().columnCount(), qMax(11, k + 1));
    }
    QCOMPARE(test::Tables(session).scores().text(0, 13), u"半荘 13"_s);
    QCOMPARE(test::Tables(session).scores().alignment(0, 11), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(readBytes(folder.scores()), scoreFile(13));

    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

// The files are what the next start shows: a score file that grew, or settings that
// changed, behind the program's back are taken in before the new hanchan is added.
void TestSession::recordHanchan_followsFilesChangedOnDisk()
{
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(3));
    Session session(folder.dir.path());
    session.LoadSession();
    QSignalSpy changed(&session, &Session::nightChanged);
    folder.write(settingsBytes(FourNames, u"100"_s), scoreFile(5));

    QCOMPARE(session.RecordHanchan(pattern(6), {}).number, qint16(6));
    QCOMPARE(readBytes(folder.scores()), scoreFile(6));
    QCOMPARE(session.night().hanchanCount(), 6);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

// A hanchan is appended, and an undo cuts the file, in place only while the file is as the
// program last left it; an edit that keeps its size and sets its time back is still seen,
// and the night is rebuilt from the file first, as after any edit.
void TestSession::appendAndUndo_followAnEditOfTheSameSizeAndTime_data()
{
    QTest::addColumn<bool>("undo");
    QTest::addColumn<int>("line"); // the hanchan edited
    QTest::newRow("record, an early line edited") << false << 2;
    QTest::newRow("record, the last line edited") << false << 40;
    QTest::newRow("undo, an early line edited") << true << 2;
    QTest::newRow("undo, the last line edited") << true << 40;
}

void TestSession::appendAndUndo_followAnEditOfTheSameSizeAndTime()
{
    QFETCH(bool, undo);
    QFETCH(int, line);
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(40));
    Session session(folder.dir.path());
    session.LoadSession();

    // Two scores of one hanchan swapped: the same bytes, in another order.
    QByteArray edited = scoreFile(40);
    const QByteArray before = scoreLine(line, pattern(line));
    Scores swapped = pattern(line);
    std::swap(swapped[0], swapped[2]);
    QVERIFY(before != scoreLine(line, swapped));
    edited.replace(before, scoreLine(line, swapped));
    const QByteArray path = QFile::encodeName(folder.scores());
    struct stat was {};
    QCOMPARE(::stat(path.constData(), &was), 0);
    writeBytes(folder.scores(), edited);
    const timespec times[2] = {was.st_atim, was.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);

    if (undo) {
        const QString archive = session.RemoveHanchan(
            40, Reloaded(folder.dir.path()).session.night().hanchan(39), KeptReason::Undo);
        QCOMPARE(readBytes(archive + u"/veskten.qrl"_s), edited);
        edited.chop(scoreLine(40, line == 40 ? swapped : pattern(40)).size());
    } else {
        session.RecordHanchan(pattern(41), {});
        edited += scoreLine(41, pattern(41));
    }
    QCOMPARE(readBytes(folder.scores()), edited);
    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

// A kept copy that shares the score file's bytes under another name (a hard link) keeps
// them: the current file is written anew rather than changed in place.
void TestSession::appendAndUndo_leaveAnotherNameOfTheFileAlone_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("record") << false;
    QTest::newRow("undo") << true;
}

void TestSession::appendAndUndo_leaveAnotherNameOfTheFileAlone()
{
    QFETCH(bool, undo);
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(5));
    Session session(folder.dir.path());
    session.LoadSession();
    const QString other = folder.dir.filePath(u"kept.qrl"_s);
    QCOMPARE(::link(QFile::encodeName(folder.scores()).constData(),
                    QFile::encodeName(other).constData()),
             0);

    if (undo)
        session.RemoveHanchan(5, session.night().hanchan(4), KeptReason::Undo);
    else
        session.RecordHanchan(pattern(6), {});
    QCOMPARE(readBytes(folder.scores()), undo ? scoreFileWithout(5, 5) : scoreFile(6));
    QCOMPARE(readBytes(other), scoreFile(5));
    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

void TestSession::recordHanchan_refused_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("scores"); // null: the file disappeared
    QTest::addColumn<Scores>("entered");

    const Scores plain = pattern(1);
    QTest::newRow("hanchan number would pass 32767")
        << settingsBytes(FourNames) << scoreFile(2) + scoreLine(32767, plain) << plain;
    QTest::newRow("score file gone") << settingsBytes(FourNames) << QByteArray() << plain;
    QTest::newRow("score file malformed") << settingsBytes(FourNames) << scoreFile(2) + "3,1,2\r\n"
                                          << plain;
    QTest::newRow("rate not a number")
        << settingsBytes(FourNames, u"abc"_s) << scoreFile(2) << plain;
    QTest::newRow("money beyond 32 bits")
        << settingsBytes(FourNames, u"10000"_s) << scoreFile(2)
        << Scores{1000000000, -999900000, 0, 0, AbsentScore, AbsentScore};
}

void TestSession::recordHanchan_refused()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, scores);
    QFETCH(Scores, entered);

    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(2));
    Session session(folder.dir.path());
    session.LoadSession();
    const QStringList before = board(session);
    QFile::remove(folder.scores());
    folder.write(settings, scores);
    const QStringList filesBefore = folderContents(folder.dir.path());

    QVERIFY_THROWS_EXCEPTION(Error, session.RecordHanchan(entered, {}));

    QCOMPARE(folderContents(folder.dir.path()), filesBefore);
    QCOMPARE(board(session), before);
}

void TestSession::correctHanchan()
{
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(5));
    Session session(folder.dir.path());
    session.LoadSession();
    QSignalSpy reset(&session, &Session::nightChanged);

    const Scores corrected = {999, 999, 10000, 20000, 30000, 40000};
    session.CorrectHanchan(2, session.night().hanchan(1), corrected);

    const QList<QByteArray> lines = readBytes(folder.scores()).split('\n');
    const QList<QByteArray> before = scoreFile(5).split('\n');
    QCOMPARE(lines.size(), before.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 2)
            QCOMPARE(lines[i] + '\n', scoreLine(2, corrected));
        else
            QCOMPARE(lines[i], before[i]);
    }
    // The board already shows what the restart would.
    QVERIFY(!reset.isEmpty());
    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

void TestSession::correctHanchan_refusesWhenTheFileChanged()
{
    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(5));
    Session session(folder.dir.path());
    session.LoadSession();
    const HanchanRecord shown = session.night().hanchan(1);
    // Hanchan 2 is corrected on disk by someone else after the editor showed it.
    QByteArray changed = scoreFile(5);
    changed.replace(scoreLine(2, pattern(2)), scoreLine(2, pattern(3)));
    folder.write(QByteArray(), changed);

    try {
        session.CorrectHanchan(2, shown, pattern(4));
        QFAIL("a correction of a hanchan that is no longer on disk was written");
    } catch (const Error& e) {
        QVERIFY2(e.message().contains(u"エディタ"_s), qPrintable(e.message()));
    }
    QCOMPARE(readBytes(folder.scores()), changed);
}

void TestSession::correctHanchan_refused_data()
{
    QTest::addColumn<int>("hanchans");
    QTest::addColumn<int>("index");
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<QByteArray>("file"); // empty: scoreFile(hanchans)

    const Scores fine = pattern(3);
    QTest::newRow("beyond the last hanchan") << 5 << 6 << fine << QByteArray();
    QTest::newRow("the sentinel") << 5 << 0 << fine << QByteArray();
    QTest::newRow("negative index") << 5 << -1 << fine << QByteArray();
    QTest::newRow("file emptied by a new session") << 0 << 1 << fine << QByteArray();
    QTest::newRow("money beyond 32 bits")
        << 5 << 2 << Scores{2000000000, -1999900000, 0, 0, AbsentScore, AbsentScore}
        << QByteArray();
    // At a rate of 100000, 112 hanchans won by player 1 bring the total to 2,128,056,000;
    // the corrected hanchan alone settles, but the night would pass 2^31 - 1.
    QTest::newRow("running total beyond 32 bits")
        << 112 << 5 << Scores{400000, 0, -150000, -150000, AbsentScore, AbsentScore}
        << bigNight(112);
}

void TestSession::correctHanchan_refused()
{
    QFETCH(int, hanchans);
    QFETCH(int, index);
    QFETCH(Scores, scores);
    QFETCH(QByteArray, file);

    Folder folder;
    const QByteArray before = file.isEmpty() ? scoreFile(hanchans) : file;
    folder.write(settingsBytes(FourNames, file.isEmpty() ? u"10000"_s : u"100000"_s), before);
    Session session(folder.dir.path());
    session.LoadSession();
    const QStringList boardBefore = board(session);
    const QByteArray settingsBefore = readBytes(folder.settings());

    const HanchanRecord shown = index >= 1 && index <= session.night().hanchanCount()
                                    ? session.night().hanchan(index - 1)
                                    : HanchanRecord{qint16(index), pattern(qMax(index, 1))};
    QVERIFY_THROWS_EXCEPTION(Error, session.CorrectHanchan(index, shown, scores));
    QCOMPARE(readBytes(folder.scores()), before);
    QCOMPARE(readBytes(folder.settings()), settingsBefore);
    QCOMPARE(board(session), boardBefore);
    // and the next start succeeds, showing the same
    QCOMPARE(boardAfterRestart(folder.dir.path()), boardBefore);
}

void TestSession::removeHanchan_data()
{
    QTest::addColumn<int>("hanchans");
    QTest::addColumn<int>("index");

    QTest::newRow("the last") << 5 << 5;
    QTest::newRow("a middle one: the later ones renumbered") << 5 << 2;
    QTest::newRow("the only one: an empty night") << 1 << 1;
}

void TestSession::removeHanchan()
{
    QFETCH(int, hanchans);
    QFETCH(int, index);

    Folder folder;
    const QByteArray settings = settingsBytes(FourNames, u"100"_s);
    folder.write(settings, scoreFile(hanchans));
    Session session(folder.dir.path());
    session.LoadSession();
    session.setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(23, 59, 1)); });
    QSignalSpy changed(&session, &Session::nightChanged);
    QSignalSpy archived(&session, &Session::archived);

    const QString archive = session.RemoveHanchan(index, session.night().hanchan(index - 1));

    QCOMPARE(readBytes(folder.scores()), scoreFileWithout(hanchans, index));
    QCOMPARE(readBytes(folder.settings()), settings);
    // The session as it was before, where a new session would have put it.
    QCOMPARE(archive, QDir(session.archiveFolder()).filePath(u"20240506-235901"_s));
    QCOMPARE(readBytes(archive + u"/veskten.qrl"_s), scoreFile(hanchans));
    QCOMPARE(readBytes(archive + u"/veskini.qrl"_s), settings);
    QCOMPARE(archived.size(), 1);
    QCOMPARE(archived[0][0].value<Session::ArchiveReason>(),
             Session::ArchiveReason::HanchanRemoved);
    QCOMPARE(archived[0][1].toString(), archive);

    // The board already shows what the next start will.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(session.night().hanchanCount(), hanchans - 1);
    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

void TestSession::removeHanchan_refused_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("index");

    QTest::newRow("the hanchan on disk is not the one shown") << u"changed on disk"_s << 2;
    QTest::newRow("beyond the last hanchan") << QString() << 6;
    QTest::newRow("the sentinel") << QString() << 0;
    QTest::newRow("the archive cannot be made") << u"archive blocked"_s << 5;
    QTest::newRow("the score file cannot be rewritten") << u"folder locked"_s << 5;
}

void TestSession::removeHanchan_refused()
{
    QFETCH(QString, obstacle);
    QFETCH(int, index);

    Folder folder;
    bool locked = false;
    const auto unlock = qScopeGuard([&] {
        if (locked)
            lockFolder(folder.dir.path(), false);
    });
    folder.write(settingsBytes(FourNames), scoreFile(5));
    Session session(folder.dir.path());
    session.LoadSession();
    const HanchanRecord shown = index >= 1 && index <= 5 ? session.night().hanchan(index - 1)
                                                         : HanchanRecord{qint16(index), pattern(1)};
    QByteArray scores = scoreFile(5);
    if (obstacle == u"changed on disk") {
        scores.replace(scoreLine(2, pattern(2)), scoreLine(2, pattern(3)));
        folder.write(QByteArray(), scores);
    } else if (obstacle == u"archive blocked") {
        writeBytes(session.archiveFolder(), "not a folder");
    } else if (obstacle == u"folder locked") {
        // The archive can be made (its folder exists and takes new entries), the score file
        // cannot be replaced.
        QVERIFY(QDir().mkdir(session.archiveFolder()));
        locked = lockFolder(folder.dir.path(), true);
        if (!locked)
            QSKIP("this machine cannot stop writes into a folder");
    }
    const QStringList filesBefore = folderContents(folder.dir.path());
    const QStringList before = board(session);
    QSignalSpy archived(&session, &Session::archived);

    try {
        session.RemoveHanchan(index, shown);
        QFAIL("the hanchan was removed");
    } catch (const Error& e) {
        QVERIFY(!e.message().isEmpty());
        if (obstacle == u"archive blocked")
            QVERIFY2(!e.message().contains(u"新規開始"_s), qPrintable(e.message()));
    }

    // Both files byte for byte, and no archive left of a removal that did not happen.
    QCOMPARE(folderContents(folder.dir.path()), filesBefore);
    QCOMPARE(readBytes(folder.scores()), scores);
    QCOMPARE(board(session), before);
    QVERIFY(archived.isEmpty());
}

void TestSession::restoreArchivedSession_data()
{
    QTest::addColumn<QByteArray>("archivedSettings");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("written by this program") << settingsBytes(FourNames, u"100"_s) << FourNames;
    QTest::newRow("Shift_JIS from Japanese Windows: moved back as it is")
        << ShiftJisSettingsBytes << FourNames;
}

void TestSession::restoreArchivedSession()
{
    QFETCH(QByteArray, archivedSettings);
    QFETCH(QStringList, names);

    Folder folder;
    const QByteArray currentSettings =
        settingsBytes({u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, QString()}, u"20"_s);
    const QByteArray currentScores = scoreFile(2);
    folder.write(currentSettings, currentScores);
    const QString old = folder.dir.filePath(u"archive/20240101-200000"_s);
    QVERIFY(QDir().mkpath(old));
    writeBytes(old + u"/veskini.qrl"_s, archivedSettings);
    writeBytes(old + u"/veskten.qrl"_s, scoreFile(7));

    Session session(folder.dir.path());
    session.LoadSession();
    session.setClock([] { return QDateTime(QDate(2024, 5, 7), QTime(1, 2, 3)); });
    QSignalSpy archived(&session, &Session::archived);

    const QString archive = session.RestoreArchivedSession(old);

    // The current session went into the archive first, as a new session would put it.
    QCOMPARE(archive, QDir(session.archiveFolder()).filePath(u"20240507-010203"_s));
    QCOMPARE(readBytes(archive + u"/veskini.qrl"_s), currentSettings);
    QCOMPARE(readBytes(archive + u"/veskten.qrl"_s), currentScores);
    QCOMPARE(archived.size(), 1);
    QCOMPARE(archived[0][0].value<Session::ArchiveReason>(),
             Session::ArchiveReason::SessionRestored);

    // The archived one is current, byte for byte, and has left the archive: the night was
    // moved back. Put away before identities, it is given one, dated when it was put away.
    SessionSettings expected;
    for (int i = 0; i < 6; ++i)
        expected.names[std::size_t(i)] = names[i];
    if (archivedSettings != ShiftJisSettingsBytes)
        expected.rate = u"100"_s;
    QCOMPARE(readBytes(folder.settings()), archivedSettings);
    QCOMPARE(readBytes(folder.scores()), scoreFile(7));
    QVERIFY(!QFileInfo::exists(old));
    QVERIFY(session.identity());
    QCOMPARE(session.identity()->started, QDateTime(QDate(2024, 1, 1), QTime(20, 0)));
    QCOMPARE(ReadNightIdentity(folder.dir.path()), session.identity());
    QCOMPARE(ReadNightIdentity(archive)->reason, KeptReason::PutAway);

    // The running program holds the restored settings and shows the restored night.
    QCOMPARE(session.settings().names(), expected.names);
    QCOMPARE(session.settings().rate(), expected.rate);
    QCOMPARE(session.night().hanchanCount(), 7);
    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

void TestSession::restoreArchivedSession_refused_data()
{
    QTest::addColumn<QString>("obstacle");

    QTest::newRow("archived settings file missing") << u"no settings"_s;
    QTest::newRow("archived score file malformed") << u"bad scores"_s;
    QTest::newRow("archived rate not a number") << u"bad rate"_s;
    QTest::newRow("the current session cannot be archived") << u"archive blocked"_s;
    QTest::newRow("a new file cannot be staged: nothing changes, nothing left")
        << u"staging blocked"_s;
}

void TestSession::restoreArchivedSession_refused()
{
    QFETCH(QString, obstacle);

    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(3));
    // Outside the archive folder, so that a blocked archive folder does not hide it.
    const QString old = folder.dir.filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkdir(old));
    writeBytes(old + u"/veskini.qrl"_s,
               settingsBytes({u"一"_s, u"二"_s, u"三"_s, u"四"_s, QString(), QString()},
                             obstacle == u"bad rate" ? u"abc"_s : u"50"_s));
    writeBytes(old + u"/veskten.qrl"_s,
               obstacle == u"bad scores" ? NewScoresBytes + "1,40000,30000\r\n" : scoreFile(6));
    if (obstacle == u"no settings")
        QVERIFY(QFile::remove(old + u"/veskini.qrl"_s));

    Session session(folder.dir.path());
    session.LoadSession();
    if (obstacle == u"archive blocked") {
        writeBytes(session.archiveFolder(), "not a folder");
    } else if (obstacle == u"staging blocked") {
        QVERIFY(QDir(folder.dir.path()).mkdir(u".new-veskten.qrl"_s));
    }
    const QStringList filesBefore = folderContents(folder.dir.path());
    const QStringList before = board(session);
    QSignalSpy archived(&session, &Session::archived);

    QVERIFY_THROWS_EXCEPTION(Error, session.RestoreArchivedSession(old));

    QCOMPARE(folderContents(folder.dir.path()), filesBefore);
    QCOMPARE(board(session), before);
    QCOMPARE(session.settings().name(1), u"東"_s);
    QVERIFY(archived.isEmpty());
}

void TestSession::saveSettings_data()
{
    QTest::addColumn<QString>("rate");
    QTest::newRow("same rate: balances not doubled") << u"50"_s;
    QTest::newRow("new rate: balances recomputed") << u"200"_s;
}

void TestSession::saveSettings()
{
    QFETCH(QString, rate);

    Folder folder;
    folder.write(settingsBytes(FourNames), scoreFile(6));
    Session session(folder.dir.path());
    session.LoadSession();
    QSignalSpy reset(&session, &Session::nightChanged);

    SessionSettings next;
    next.names = {u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, QString()};
    next.rate = rate;
    next.umaFirst = next.umaSecond = u"0"_s;
    session.SaveSettings(next);

    const QStringList names(next.names.begin(), next.names.end());
    QCOMPARE(readBytes(folder.settings()), settingsBytes(names, rate, u"0"_s, u"0"_s));
    QCOMPARE(session.settings().names(), next.names);
    QCOMPARE(session.settings().rate(), rate);
    QVERIFY(!session.settings().umaOn());
    QVERIFY(!reset.isEmpty());

    QCOMPARE(board(session), boardAfterRestart(folder.dir.path()));
}

void TestSession::saveSettings_refused_data()
{
    QTest::addColumn<bool>("settingsIsFolder");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QByteArray>("scores");
    QTest::newRow("file cannot be written") << true << u"100"_s << scoreFile(3);
    QTest::newRow("rate not a number") << false << u"abc"_s << scoreFile(3);
    // 120 such hanchans at the new rate of 100000 bring player 1 past 2^31 - 1 yen.
    QTest::newRow("a raised rate takes a total beyond 32 bits")
        << false << u"100000"_s << bigNight(120);
}

void TestSession::saveSettings_refused()
{
    QFETCH(bool, settingsIsFolder);
    QFETCH(QString, rate);
    QFETCH(QByteArray, scores);

    Folder folder;
    folder.write(settingsBytes(FourNames), scores);
    Session session(folder.dir.path());
    session.LoadSession();
    if (settingsIsFolder) {
        QVERIFY(QFile::remove(folder.settings()));
        QVERIFY(QDir().mkdir(folder.settings()));
    }
    const QStringList filesBefore = folderContents(folder.dir.path());
    const QStringList before = board(session);
    const auto memoryBefore = session.settings().names();

    SessionSettings next;
    next.names = {u"一"_s, u"二"_s, u"三"_s, u"四"_s, QString(), QString()};
    next.rate = rate;
    QVERIFY_THROWS_EXCEPTION(Error, session.SaveSettings(next));

    QCOMPARE(folderContents(folder.dir.path()), filesBefore);
    QCOMPARE(board(session), before);
    QCOMPARE(session.settings().names(), memoryBefore);
    QCOMPARE(session.settings().rate(), u"50"_s);
    if (!settingsIsFolder) // and the next start succeeds, showing the same
        QCOMPARE(boardAfterRestart(folder.dir.path()), before);
}

void TestSession::restartProgram_data()
{
    QTest::addColumn<QString>("programFile"); // empty: this process's own file
    QTest::addColumn<bool>("launches");

    QTest::newRow("own program relaunched, this process ends") << QString() << true;
    QTest::newRow("program file elsewhere") << u"/opt/vesk/bin/vesk"_s << true;
    QTest::newRow("launch fails: error, process goes on") << QString() << false;
}

void TestSession::restartProgram()
{
    QFETCH(QString, programFile);
    QFETCH(bool, launches);

    QTemporaryDir dir;
    Session session(dir.path());
    if (!programFile.isEmpty())
        session.setProgramFile(programFile);
    const QString expected =
        programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;

    QList<QStringList> launched;
    int ended = 0;
    session.setLauncher([&](const QString& program, const QStringList& args, const QString& wd) {
        launched << (QStringList{program, wd} + args);
        return launches;
    });
    session.setTerminator([&] { ++ended; });

    if (launches)
        session.RestartProgram();
    else
        QVERIFY_THROWS_EXCEPTION(Error, session.RestartProgram());

    // The program itself with no arguments, started in its own folder: no shell between.
    QCOMPARE(launched, (QList<QStringList>{{expected, QFileInfo(expected).absolutePath()}}));
    QCOMPARE(ended, launches ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
