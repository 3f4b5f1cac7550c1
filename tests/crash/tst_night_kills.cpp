// Every change of the session files, killed at each system call that changes the disk in
// turn: each rename, link, mkdir, write, cut, sync and unlink. strace's fault injection
// kills the driver (night_driver.cpp) at exactly the Nth call of one of those; then a fresh
// driver starts on the folder as the program would. After each kill the folder must hold,
// for every session in it (the current one and each kept copy), settings and scores of one
// and the same night; every hanchan ever confirmed in the current files or a kept copy; the
// score file as it was before the change or as the change leaves it, nothing between (a
// hanchan appended or cut off in place is there or not); no temporary file or folder; and a
// season that reads with each night once.
#include "app/season.h"
#include "app/session.h"
#include "store/night_identity.h"
#include "store/session_archive.h"
#include "store/session_store.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <random>

using namespace vesk;
using namespace Qt::StringLiterals;

namespace {

// The hanchan the record operation adds to the current night.
const QString RecordedScores = u"41000,29000,20000,10000,999,999"_s;

const QString Calls = u"rename,renameat,renameat2,link,linkat,mkdir,mkdirat,write,pwrite64,"
                      "ftruncate,truncate,fsync,fdatasync,unlink,unlinkat"_s;

// One night of the fixture: its names, its id (empty for the one from before identities)
// and every hanchan ever confirmed in it, as its six scores.
struct Facts {
    QStringList names;
    QString id;
    QSet<QString> hanchans;
};

QString scoresKey(const Scores& scores)
{
    QStringList parts;
    for (const qint32 s : scores)
        parts << QString::number(s);
    return parts.join(u',');
}

QStringList namesOf(const SessionSettings& settings)
{
    return QStringList(settings.names.begin(), settings.names.end());
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// The session folders of a folder: itself and each copy in its archive.
QStringList sessionFolders(const QString& folder)
{
    QStringList found{folder};
    const QDir archive(QDir(folder).filePath(u"archive"_s));
    for (const QString& name : archive.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        found << archive.filePath(name);
    return found;
}

struct Operation {
    QString name;
    QString driver;   // the driver's operation
    QStringList args; // folders relative to the session folder
    bool tornLine = false;
    bool newSessionFirst = false; // 元に戻す: a new session made before, its folder the target
    // Calls the operation must make, and ones it must not: the write path it is meant to
    // take (a hanchan appended in place renames nothing, an undo cuts the file).
    QStringList makes = {};
    QStringList avoids = {};
};

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestNightKills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyKillPointLeavesOneNight_data();
    void everyKillPointLeavesOneNight();
    void cleanupTestCase();

private:
    QString prepare(const Operation& op, const QString& root, QStringList& args);
    // `deleted`: the folders the operation deletes, all or none of them. `torn`: the session
    // is as it was before its torn line was repaired, a season of it as unreadable as then.
    // `recorded`: a hanchan of the current night being recorded, there only when confirmed.
    QString checkFolder(const QString& folder, const QStringList& deleted = {}, bool torn = false,
                        const QString& recorded = {}, bool confirmed = false);

    QTemporaryDir dir_;
    QString template_;
    QList<Facts> nights_;
    QString nightA_, versionC_, nightB_, legacy_;
    QStringList copiesOfA_;
    int current_ = -1; // the night of the current session
    int operations_ = 0;
    int killPoints_ = 0;
};

void TestNightKills::initTestCase()
{
    QVERIFY(QFile::exists(u"/usr/bin/strace"_s));
    QVERIFY(dir_.isValid());
    template_ = dir_.filePath(u"template"_s);
    QVERIFY(QDir().mkpath(template_));
    QDateTime now(QDate(2024, 5, 6), QTime(19, 0));
    Session session(template_);
    session.setClock([&now] { return now = now.addSecs(60); });
    session.LoadSession();
    std::mt19937 random(20240506);
    const auto play = [&](const QStringList& names, int hanchans) {
        SessionSettings settings;
        for (int i = 0; i < names.size(); ++i)
            settings.names[std::size_t(i)] = names[i];
        session.SaveSettings(settings);
        Facts facts{namesOf(settings), session.currentNightId(), {}};
        for (int h = 0; h < hanchans; ++h) {
            Scores scores;
            scores.fill(AbsentScore);
            const int first = int(random() % 20) * 100 + 30000;
            const int second = int(random() % 20) * 100 + 25000;
            const int third = int(random() % 20) * 100 + 20000;
            scores[0] = first;
            scores[1] = second;
            scores[2] = third;
            scores[3] = 100000 - first - second - third;
            session.RecordHanchan(scores, {});
            facts.hanchans.insert(scoresKey(scores));
        }
        nights_.append(facts);
    };
    const auto last = [&] {
        const int count = session.night().hanchanCount();
        return std::pair(count, session.night().hanchan(count - 1));
    };

    play({u"赤木"_s, u"青木"_s, u"黄木"_s, u"緑木"_s}, 3);
    auto [count, record] = last();
    session.RemoveHanchan(count, record, KeptReason::Undo);
    nightA_ = QDir(template_).relativeFilePath(session.StartNewSession());

    play({u"一郎"_s, u"二郎"_s, u"三郎"_s, u"四郎"_s}, 2);
    nightB_ = QDir(template_).relativeFilePath(session.StartNewSession());

    play({u"東"_s, u"南"_s, u"西"_s, u"北"_s}, 3);
    Scores corrected = session.night().hanchan(0).scores;
    std::swap(corrected[0], corrected[1]);
    versionC_ = QDir(template_).relativeFilePath(
        session.CorrectHanchan(1, session.night().hanchan(0), corrected));
    nights_.last().hanchans.insert(scoresKey(corrected));
    session.RemoveHanchan(2, session.night().hanchan(1), KeptReason::Delete);
    current_ = int(nights_.size()) - 1;

    // A night put away before identities: its two files and nothing else.
    legacy_ = u"archive/20240101-120000"_s;
    const SessionStore old(QDir(template_).filePath(legacy_));
    QDir().mkpath(old.folder());
    SessionSettings settings;
    settings.names = {u"旧一"_s, u"旧二"_s, u"旧三"_s, u"旧四"_s, {}, {}};
    old.WriteSettings(settings);
    const HanchanRecord legacyHanchan{1, {40000, 30000, 20000, 10000, AbsentScore, AbsentScore}};
    old.RewriteScoreFile({HanchanRecord{}, legacyHanchan});
    nights_.append(Facts{namesOf(settings), {}, {scoresKey(legacyHanchan.scores)}});

    for (const ArchivedNight& night :
         ListArchivedNights(QDir(template_).filePath(u"archive"_s), session.currentNightId())) {
        if (night.key == nights_[0].id) {
            for (const ArchivedSession& copy : night.copies)
                copiesOfA_ << QDir(template_).relativeFilePath(copy.folder);
        }
    }
    QCOMPARE(copiesOfA_.size(), 2); // the night and its undo
}

void TestNightKills::everyKillPointLeavesOneNight_data()
{
    QTest::addColumn<Operation>("op");
    const QList<Operation> ops = {
        {u"new session"_s, u"new-session"_s, {}},
        {u"元に戻す after new session"_s, u"restore"_s, {}, false, true},
        {u"record a hanchan"_s,
         u"record"_s,
         {RecordedScores},
         false,
         false,
         {u"write"_s, u"fsync"_s},
         {u"rename"_s}},
        {u"undo"_s, u"undo"_s, {}, false, false, {u"ftruncate"_s}},
        {u"delete"_s, u"delete"_s, {}},
        {u"correction"_s, u"correct"_s, {}},
        {u"restore a night"_s, u"restore"_s, {nightB_}},
        {u"restore a version of the current night"_s, u"restore"_s, {versionC_}},
        {u"restore a night from before identities"_s, u"restore"_s, {legacy_}},
        {u"torn-line repair"_s, u"torn-line"_s, {}, true},
        {u"delete a night with its version"_s, u"delete-archived"_s, copiesOfA_},
        {u"delete a version"_s, u"delete-archived"_s, {versionC_}},
    };
    for (const Operation& op : ops)
        QTest::newRow(qPrintable(op.name)) << op;
}

QString TestNightKills::prepare(const Operation& op, const QString& root, QStringList& args)
{
    QDir(root).removeRecursively();
    copyTree(template_, root);
    args = op.args;
    if (op.tornLine) {
        QFile scores(QDir(root).filePath(u"veskten.qrl"_s));
        if (!scores.open(QIODevice::Append))
            return u"cannot tear the score file"_s;
        scores.write("9,1000");
    }
    if (op.newSessionFirst) {
        Session session(root);
        session.LoadSession();
        args = {QDir(root).relativeFilePath(session.StartNewSession())};
    }
    return {};
}

// Empty when the folder is sound, else what is wrong.
QString TestNightKills::checkFolder(const QString& folder, const QStringList& deleted, bool torn,
                                    const QString& recorded, bool confirmed)
{
    QList<Facts> nights = nights_;
    if (!recorded.isEmpty())
        nights[current_].hanchans.insert(recorded);
    int gone = 0;
    for (const QString& path : deleted)
        gone += !QFileInfo::exists(QDir(folder).filePath(path));
    if (gone != 0 && gone != deleted.size())
        return u"a deletion half done"_s;
    // What was only in the deleted folders may be gone with them.
    QSet<QString> deletable;
    if (gone != 0) {
        QSet<QString> kept;
        for (const QString& session : sessionFolders(template_)) {
            const bool goes = deleted.contains(QDir(template_).relativeFilePath(session));
            for (const HanchanRecord& record :
                 SessionStore(session).ReadHanchanRecords(SessionStore::TornLine::LeaveOut))
                (goes ? deletable : kept).insert(scoresKey(record.scores));
        }
        deletable.subtract(kept);
    }

    for (const QString& place : {folder, QDir(folder).filePath(u"archive"_s)}) {
        for (const QString& name :
             QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (name.startsWith(u'.') || name == JournalFileName())
                return u"left over: "_s + QDir(place).filePath(name);
        }
    }
    QSet<QString> ids;
    for (const Facts& night : std::as_const(nights))
        ids.insert(night.id);
    QHash<int, QSet<QString>> found; // night → hanchans found in its folders
    for (const QString& session : sessionFolders(folder)) {
        const SessionStore store(session);
        SessionSettings settings;
        QList<HanchanRecord> records;
        try {
            // A torn line (in a copy kept before its repair, or in a session whose repair was
            // killed) was never a confirmed hanchan.
            settings = store.ReadSettings();
            records = store.ReadHanchanRecords(SessionStore::TornLine::LeaveOut);
        } catch (const Error& error) {
            return session + u": "_s + error.message();
        }
        const std::optional<NightIdentity> identity = ReadNightIdentity(session);
        const QStringList names = namesOf(settings);
        int night = -1;
        for (int n = 0; n < nights.size(); ++n) {
            if (nights[n].names == names)
                night = n;
        }
        if (night < 0) {
            // A new night: nothing in it, and an id of its own.
            if (names != namesOf(SessionSettings::NewSession()) || records.size() != 1)
                return session + u": settings of no night"_s;
            if (identity && ids.contains(identity->id))
                return session + u": a new night under an old night's id"_s;
            continue;
        }
        const Facts& facts = nights[night];
        const QString id = identity ? identity->id : QString();
        if (facts.id.isEmpty() ? (!id.isEmpty() && ids.contains(id)) : id != facts.id)
            return session + u": the settings of one night with the identity of another"_s;
        for (const HanchanRecord& record : records) {
            if (record.isSentinel())
                continue;
            if (!facts.hanchans.contains(scoresKey(record.scores)))
                return session + u": a hanchan of another night: "_s + scoresKey(record.scores);
            found[night].insert(scoresKey(record.scores));
        }
    }
    // The hanchan being recorded counts as lost only once it was confirmed.
    if (!recorded.isEmpty() && !confirmed)
        found[current_].insert(recorded);
    for (int n = 0; n < nights.size(); ++n) {
        if (found.value(n) != QSet<QString>(nights[n].hanchans).subtract(deletable))
            return u"hanchans of night %1 lost"_s.arg(nights[n].names.join(u' '));
    }
    if (torn)
        return {};
    try {
        const Season season = ReadSeason(folder, {}, {}, QDateTime::currentDateTime());
        QSet<QString> counted;
        for (const SeasonNight& night : season.nights) {
            if (counted.contains(night.night))
                return u"a night counted twice in the season"_s;
            counted.insert(night.night);
        }
    } catch (const Error& error) {
        return u"the season does not read: "_s + error.message();
    }
    return {};
}

void TestNightKills::everyKillPointLeavesOneNight()
{
    QFETCH(Operation, op);
    const QString root = dir_.filePath(u"run"_s);
    const QString driver = QStringLiteral(NIGHT_DRIVER_PATH);
    const QStringList deleted = op.driver == u"delete-archived" ? op.args : QStringList();
    const QString recorded = op.driver == u"record" ? RecordedScores : QString();
    const QString scoreFile = QDir(root).filePath(u"veskten.qrl"_s);
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // LeakSanitizer cannot run under ptrace: in a sanitizer build the traced driver skips
    // its leak check (the start after it keeps it).
    QProcessEnvironment traced = QProcessEnvironment::systemEnvironment();
    traced.insert(u"ASAN_OPTIONS"_s, traced.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);

    // Once whole, counting the calls of interest.
    QStringList args;
    QString problem = prepare(op, root, args);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QByteArray before = bytesOf(scoreFile);
    const QString trace = dir_.filePath(u"trace"_s);
    QProcess counting;
    counting.setProcessEnvironment(traced);
    counting.start(u"strace"_s, QStringList{u"-f"_s, u"-qq"_s, u"-o"_s, trace, u"-e"_s,
                                            u"trace="_s + Calls, driver, root, op.driver} +
                                    args);
    QVERIFY(counting.waitForFinished(60000));
    QVERIFY2(counting.exitCode() == 0, counting.readAllStandardError().constData());
    problem = checkFolder(root, deleted, false, recorded, true);
    QVERIFY2(problem.isEmpty(), qPrintable(u"without a kill: "_s + problem));
    const QByteArray after = bytesOf(scoreFile);
    QFile calls(trace);
    QVERIFY(calls.open(QIODevice::ReadOnly));
    QHash<QString, int> counts;
    static const QRegularExpression call(u"^(?:\\d+ +)?(\\w+)\\("_s);
    for (const QByteArray& line : calls.readAll().split('\n')) {
        const QRegularExpressionMatch match = call.match(QString::fromUtf8(line));
        if (match.hasMatch())
            ++counts[match.captured(1)];
    }
    int points = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        points += it.value();
    QVERIFY2(points > 0, "the operation changed nothing on disk");
    for (const QString& name : op.makes)
        QVERIFY2(counts.value(name) > 0, qPrintable(u"the operation made no "_s + name));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (const QString& name : op.avoids)
            QVERIFY2(!it.key().startsWith(name), qPrintable(u"the operation made a "_s + it.key()));
    }

    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (int n = 1; n <= it.value(); ++n) {
            const QString at = u"%1 #%2"_s.arg(it.key()).arg(n);
            problem = prepare(op, root, args);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QProcess killed;
            killed.setProcessEnvironment(traced);
            killed.start(u"strace"_s,
                         QStringList{u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s,
                                     u"trace="_s + Calls, u"-e"_s,
                                     u"inject=%1:signal=KILL:when=%2"_s.arg(it.key()).arg(n),
                                     driver, root, op.driver} +
                             args);
            QVERIFY(killed.waitForFinished(60000));
            QVERIFY2(killed.exitStatus() == QProcess::CrashExit,
                     qPrintable(at + u": not killed"_s));

            QProcess start;
            start.start(driver, {root, u"start"_s});
            QVERIFY(start.waitForFinished(60000));
            // Killed before the repair counted, the torn line is still there to be asked about.
            const bool asksAgain = op.tornLine && start.exitCode() == 3;
            QVERIFY2(start.exitStatus() == QProcess::NormalExit &&
                         (start.exitCode() == 0 || asksAgain),
                     qPrintable(at + u": the next start failed: "_s +
                                QString::fromUtf8(start.readAllStandardError())));
            problem = checkFolder(root, deleted, asksAgain, recorded);
            QVERIFY2(problem.isEmpty(), qPrintable(at + u": "_s + problem));
            const QByteArray now = bytesOf(scoreFile);
            QVERIFY2(now == before || now == after,
                     qPrintable(at + u": the score file is neither as before nor as after"_s));
        }
    }
    ++operations_;
    killPoints_ += points;
}

void TestNightKills::cleanupTestCase()
{
    qInfo("%d operations, %d kill points, each followed by a start", operations_, killPoints_);
}

QTEST_GUILESS_MAIN(TestNightKills)
#include "tst_night_kills.moc"
