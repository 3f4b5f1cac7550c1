// The program's start as the user meets it. Real processes (the driver runs the program's
// own start with its boxes logged): one writer per folder, with a crashed copy's lock taken
// over and the restart handing the folder to the next copy; the session found beside the
// program even when the folder's name is Shift_JIS, and the status bar saying so whenever
// it lives elsewhere; a session file that would block refused at once. In this process: a
// torn last line at start-up, asked about and set aside or left alone.
#include "app/session.h"
#include "program/start_program.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QMap<QString, QByteArray> folderContent(const QString& folder)
{
    QMap<QString, QByteArray> content;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        content.insert(QDir(folder).relativeFilePath(path),
                       it.fileInfo().isDir() ? QByteArray("<folder>") : readBytes(path));
    }
    return content;
}

bool setImmutable(const QByteArray& folder, bool on)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

struct LogLine {
    QString kind;
    qint64 pid = 0;
    QString text;
};

// A scratch folder beside the driver (so that it can be hard-linked rather than copied),
// a user data folder of its own, and the log every copy started here writes to.
class Place {
public:
    Place() : scratch_(QStringLiteral(VESK_TEST_SCRATCH "/start-XXXXXX"))
    {
        QVERIFY(scratch_.isValid());
        QVERIFY(QDir().mkpath(userData()));
    }
    ~Place()
    {
        for (qint64 pid : pids())
            ::kill(pid_t(pid), SIGKILL); // copies still running, restarted ones included
        for (QProcess* process : std::as_const(processes_)) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
    }

    // Puts the program (the driver) into a folder named by these bytes and returns a path
    // that starts it: through an ASCII link when the name is not UTF-8, as a test cannot
    // pass such a name to QProcess, while the program itself still finds the real folder.
    QString install(const QByteArray& folderName)
    {
        native_ = QFile::encodeName(scratch_.path()) + '/' + folderName;
        if (::mkdir(native_.constData(), 0700) != 0)
            qFatal("cannot make %s", native_.constData());
        const QByteArray program = native_ + "/vesk";
        if (::link(VESK_TEST_DRIVER, program.constData()) != 0 &&
            !QFile::copy(QStringLiteral(VESK_TEST_DRIVER), QFile::decodeName(program)))
            qFatal("cannot put the driver into %s", program.constData());
        ::chmod(program.constData(), 0755);
        reachable_ = scratch_.filePath(u"via-link"_s);
        if (::symlink(native_.constData(), QFile::encodeName(reachable_).constData()) != 0)
            qFatal("cannot link %s", native_.constData());
        return folder();
    }
    // The program's folder, reachable by a text path.
    QString folder() const { return reachable_; }
    const QByteArray& nativeFolder() const { return native_; }
    QString userData() const { return scratch_.filePath(u"data/vesk"_s); }

    QProcess* start(const QStringList& environment = {})
    {
        auto* process = new QProcess;
        processes_ << process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_DATA_HOME"_s, scratch_.filePath(u"data"_s));
        env.insert(u"VESK_DRIVER_LOG"_s, scratch_.filePath(u"log"_s));
        for (const QString& setting : environment)
            env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QDir::tempPath()); // the program's folder is not this
        // Files, not pipes: a restarted copy inherits them, and a pipe closed when the first
        // copy ends would kill it at its first warning.
        process->setStandardOutputFile(scratch_.filePath(u"output"_s), QIODevice::Append);
        process->setStandardErrorFile(scratch_.filePath(u"output"_s), QIODevice::Append);
        process->start(folder() + u"/vesk"_s, {});
        if (!process->waitForStarted())
            qFatal("cannot start the driver: %s", qPrintable(process->errorString()));
        return process;
    }

    QList<LogLine> log() const
    {
        QList<LogLine> lines;
        for (const QByteArray& raw : readBytes(scratch_.filePath(u"log"_s)).split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.isEmpty() || line == u"<none>")
                continue;
            lines.append({line.section(u' ', 0, 0), line.section(u' ', 1, 1).toLongLong(),
                          line.section(u' ', 2)});
        }
        return lines;
    }
    QList<LogLine> log(const QString& kind) const
    {
        QList<LogLine> found;
        for (const LogLine& line : log()) {
            if (line.kind == kind)
                found << line;
        }
        return found;
    }
    QList<qint64> pids() const
    {
        QList<qint64> found;
        for (const LogLine& line : log("SHOWN"_L1)) {
            if (::kill(pid_t(line.pid), 0) == 0)
                found << line.pid;
        }
        return found;
    }

private:
    QTemporaryDir scratch_;
    QByteArray native_;
    QString reachable_;
    QList<QProcess*> processes_;
};

QString logText(const Place& place)
{
    QString text;
    for (const LogLine& line : place.log())
        text += line.kind + u' ' + QString::number(line.pid) + u' ' + line.text + u'\n';
    return text;
}

const QString OpenElsewhere = u"別のウィンドウで開かれています"_s;

} // namespace

class TestStartProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A second copy on the folder says the session is open in another window and ends,
    // writing nothing; once the first copy is gone, even by a crash, a new one opens it.
    void secondCopyOnOneFolder()
    {
        Place place;
        place.install("session");
        QProcess* first = place.start();
        QTRY_COMPARE_WITH_TIMEOUT(place.log("SHOWN"_L1).size(), 1, 30000);
        const auto filesBefore = folderContent(place.folder());

        QProcess* second = place.start();
        const qint64 secondPid = second->processId();
        QVERIFY(second->waitForFinished(30000));
        const QList<LogLine> boxes = place.log("BOX"_L1);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].pid, secondPid);
        QVERIFY2(boxes[0].text.contains(OpenElsewhere), qPrintable(boxes[0].text));
        QCOMPARE(place.log("SHOWN"_L1).size(), 1);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(folderContent(place.folder()), filesBefore);

        // A crash leaves the lock file behind, naming a process that is gone.
        first->kill();
        QVERIFY(first->waitForFinished());
        QVERIFY(QFile::exists(place.folder() + u"/vesk.lock"_s));
        place.start();
        QTRY_COMPARE_WITH_TIMEOUT(place.log("SHOWN"_L1).size(), 2, 30000);
        QCOMPARE(place.log("BOX"_L1).size(), 1);
    }

    // Whatever stands at vesk.lock that is not a lock a running copy holds is never taken
    // for another window: an empty or unreadable lock file is taken over and the session
    // opens; a folder or a symbolic link there stops the start with a message that names
    // the path and says what to do, and nothing is written.
    void lockThatIsNoOtherCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("empty file") << u"empty"_s << true;
        QTest::newRow("file that is no lock") << u"garbage"_s << true;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("symbolic link to a file") << u"link"_s << false;
        QTest::newRow("dangling symbolic link") << u"dangling"_s << false;
    }
    void lockThatIsNoOtherCopy()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        Place place;
        place.install("session");
        // The program names its own folder, not the link the test starts it through.
        const QByteArray native = place.nativeFolder() + "/vesk.lock";
        const QString lock = QFile::decodeName(native);
        if (kind == u"empty")
            writeBytes(lock, {});
        else if (kind == u"garbage")
            writeBytes(lock, "not a lock at all\n");
        else if (kind == u"folder")
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
        else if (kind == u"link") {
            writeBytes(place.folder() + u"/elsewhere"_s, "12345\n");
            QCOMPARE(::symlink("elsewhere", native.constData()), 0);
        } else {
            QCOMPARE(::symlink("nowhere", native.constData()), 0);
        }
        const auto filesBefore = folderContent(place.folder());

        QProcess* program = place.start({u"VESK_DRIVER_LIFETIME=1500"_s});
        QVERIFY(program->waitForFinished(30000));
        const QList<LogLine> boxes = place.log("BOX"_L1);
        if (opens) {
            QVERIFY2(boxes.isEmpty(), qPrintable(logText(place)));
            QCOMPARE(place.log("SHOWN"_L1).size(), 1);
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(!boxes[0].text.contains(OpenElsewhere) &&
                     boxes[0].text.contains(QDir::toNativeSeparators(lock)) &&
                     boxes[0].text.contains(u"削除"_s),
                 qPrintable(boxes[0].text));
        QVERIFY(place.log("SHOWN"_L1).isEmpty());
        QCOMPARE(folderContent(place.folder()), filesBefore);
    }

    // veskini.qrl values the settings dialog would not have written: the start opens the
    // session and notes each (file, setting, value, range); a value the money needs that is
    // no number stops it, naming the file, the setting and the value.
    void settingsValuesAtStart_data()
    {
        QTest::addColumn<QByteArray>("values"); // the last five fields
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("named"); // in the note, or the box
        QTest::newRow("as the dialog writes them")
            << QByteArray("\"50\",\"25000\",\"500\",\"250\",\"0\"") << true << QStringList{};
        QTest::newRow("negative rate, tie rule 2")
            << QByteArray("\"-50\",\"25000\",\"500\",\"250\",\"2\"") << true
            << QStringList{u"veskini.qrl"_s, u"レート「-50」"_s, u"0～100000"_s,
                           u"同点者がいる場合のウマ設定「2」"_s};
        QTest::newRow("uma beyond the range")
            << QByteArray("\"50\",\"25000\",\"-2147483647\",\"250\",\"0\"") << true
            << QStringList{u"veskini.qrl"_s, u"１位のウマ「-2147483647」"_s, u"0～1000000"_s};
        QTest::newRow("rate not a number")
            << QByteArray("\"5O\",\"25000\",\"500\",\"250\",\"0\"") << false
            << QStringList{u"veskini.qrl"_s, u"レート"_s, u"「5O」"_s};
        QTest::newRow("money that does not fit")
            << QByteArray("\"2147483647\",\"25000\",\"500\",\"250\",\"0\"") << false
            << QStringList{u"veskini.qrl"_s, u"レート「2147483647」"_s, u"第1半荘"_s};
    }
    void settingsValuesAtStart()
    {
        QFETCH(QByteArray, values);
        QFETCH(bool, opens);
        QFETCH(QStringList, named);
        Place place;
        place.install("session");
        writeBytes(place.folder() + u"/veskini.qrl"_s,
                   "\"東\",\"南\",\"西\",\"北\",\"\",\"\"," + values + "\r\n");
        writeBytes(place.folder() + u"/veskten.qrl"_s,
                   "0,0,0,0,0,0,0\r\n1,40000,30000,20000,10000,999,999\r\n");
        QProcess* program = place.start({u"VESK_DRIVER_LIFETIME=1500"_s});
        QVERIFY(program->waitForFinished(30000));
        QCOMPARE(place.log("SHOWN"_L1).size(), opens ? 1 : 0);
        const QList<LogLine> said = place.log(opens ? "NOTE"_L1 : "BOX"_L1);
        QCOMPARE(said.size(), named.isEmpty() ? 0 : 1);
        for (const QString& part : named)
            QVERIFY2(said[0].text.contains(part), qPrintable(said[0].text));
    }

    // The session is beside the program whatever the folder is called, and the program
    // restarts from there, handing the folder to the new copy; only when the folder takes
    // no files does the session live in the user data folder, and then the window says so.
    void restartFindsTheSessionAgain_data()
    {
        QTest::addColumn<QByteArray>("folderName");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("plain folder") << QByteArray("session") << false;
        // 東家の記録 in Shift_JIS, as unzipped from a Windows archive: not valid UTF-8.
        QTest::newRow("folder named in Shift_JIS")
            << QByteArray("\x93\x8c\x89\xc6\x82\xcc\x8b\x4c\x98\x5e") << false;
        QTest::newRow("read-only folder: user data folder, said so")
            << QByteArray("session") << true;
    }
    void restartFindsTheSessionAgain()
    {
        QFETCH(QByteArray, folderName);
        QFETCH(bool, readOnly);
        Place place;
        place.install(folderName);
        if (readOnly && !setImmutable(place.nativeFolder(), true))
            QSKIP("cannot make the folder read-only here");
        const auto writable = qScopeGuard([&] {
            if (readOnly)
                setImmutable(place.nativeFolder(), false);
        });
        const QString sessionFolder = readOnly ? place.userData() : place.folder();

        place.start({u"VESK_DRIVER_RESTART=1"_s});
        QTRY_VERIFY2_WITH_TIMEOUT(place.log("SHOWN"_L1).size() >= 2, qPrintable(logText(place)),
                                  30000);
        const QList<LogLine> shown = place.log("SHOWN"_L1);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].pid != shown[1].pid);
        QVERIFY2(place.log("BOX"_L1).isEmpty(), qPrintable(logText(place)));
        for (const LogLine& line : shown) {
            if (readOnly) {
                QVERIFY2(line.text.contains(u"書き込めない"_s) &&
                             line.text.contains(QDir::toNativeSeparators(place.userData())),
                         qPrintable(line.text));
            } else {
                QVERIFY2(line.text.isEmpty(), qPrintable(line.text));
            }
        }
        // The user's start opens at the window's own place; the restart, where the first
        // copy's window stood when it restarted.
        const QList<LogLine> places = place.log("PLACE"_L1);
        QCOMPARE(places.size(), 2);
        QVERIFY(places[0].text != u"333,222,700,400"_s);
        QCOMPARE(places[1].text, u"333,222,700,400"_s);
        // What the first copy saved is where the second one read it.
        QVERIFY(
            readBytes(sessionFolder + u"/veskini.qrl"_s).startsWith("\"東\",\"南\",\"西\",\"北\""));
        QCOMPARE(QFile::exists(place.userData() + u"/veskini.qrl"_s), readOnly);
        QTRY_VERIFY(::kill(pid_t(shown[0].pid), 0) != 0); // the first copy has ended

        // The new copy holds the folder now.
        QProcess* third = place.start();
        QVERIFY(third->waitForFinished(30000));
        QCOMPARE(place.log("BOX"_L1).size(), 1);
        QVERIFY(place.log("BOX"_L1)[0].text.contains(OpenElsewhere));
    }

    // A session file that is not a regular file is refused before any window, at once.
    void specialSessionFileRefusedAtStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("score file is a FIFO") << u"FIFO"_s;
        QTest::newRow("settings file is a link to /dev/zero") << u"/dev/zero"_s;
    }
    void specialSessionFileRefusedAtStart()
    {
        QFETCH(QString, kind);
        Place place;
        place.install("session");
        if (kind == u"FIFO") {
            QCOMPARE(
                ::mkfifo(QFile::encodeName(place.folder() + u"/veskten.qrl"_s).constData(), 0600),
                0);
        } else {
            QVERIFY(QFile::link(u"/dev/zero"_s, place.folder() + u"/veskini.qrl"_s));
        }
        QProcess* program = place.start();
        QVERIFY2(program->waitForFinished(10000), "still running after 10 s");
        const QList<LogLine> boxes = place.log("BOX"_L1);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(u"通常のファイルではなく"_s), qPrintable(boxes[0].text));
        QVERIFY(place.log("SHOWN"_L1).isEmpty());
    }

    // A torn last line at start-up: the question names the file, the line and what it
    // holds; "はい" keeps the session as it was in the archive and opens it without the
    // line, "いいえ" ends the program with nothing written.
    void tornLineAtStart_data()
    {
        QTest::addColumn<bool>("settingsFile");
        QTest::addColumn<bool>("yes");
        QTest::newRow("score file, はい") << false << true;
        QTest::newRow("score file, いいえ") << false << false;
        QTest::newRow("settings file, はい") << true << true;
        QTest::newRow("settings file, いいえ") << true << false;
    }
    void tornLineAtStart()
    {
        QFETCH(bool, settingsFile);
        QFETCH(bool, yes);
        QTemporaryDir dir;
        const SessionStore store(dir.path());
        QByteArray settings =
            "\"東\",\"南\",\"西\",\"北\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n";
        QByteArray scores = "0,0,0,0,0,0,0\r\n1,40000,30000,20000,10000,999,999\r\n"
                            "2,999,16600,54300,999,10000,19100\r\n";
        (settingsFile ? settings : scores).chop(8); // "…,16600,5" for "…,16600,54300"
        writeBytes(store.settingsFilePath(), settings);
        writeBytes(store.scoreFilePath(), scores);
        const auto before = folderContent(dir.path());

        QList<ShownBox> questions, boxes;
        const auto previousBox = SetBoxInterceptorForTesting([&](const ShownBox& box) {
            if (box.icon != BoxIcon::Question) {
                boxes << box;
                return BoxAnswer::Default;
            }
            questions << box;
            return yes ? BoxAnswer::Yes : BoxAnswer::No;
        });
        // exit(), not quit(): quit() closes the main window first, and closing it ends the
        // process at once.
        QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(0); });
        const int status = program::RunProgram(*qApp, dir.path());
        SetBoxInterceptorForTesting(previousBox);

        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions[0].icon, BoxIcon::Question);
        const QString& asked = questions[0].text;
        QVERIFY2(asked.contains(settingsFile ? u"veskini.qrl"_s : u"veskten.qrl"_s) &&
                     asked.contains(settingsFile ? u" 1 行目"_s : u" 3 行目"_s) &&
                     asked.contains(settingsFile ? u"\"東\",\"南\""_s : u"2,999,16600,5"_s),
                 qPrintable(asked));
        QVERIFY(boxes.isEmpty());
        if (!yes) {
            QCOMPARE(status, 1);
            QCOMPARE(folderContent(dir.path()), before);
            return;
        }
        QCOMPARE(status, 0);
        const QStringList archived =
            QDir(dir.filePath(u"archive"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(archived.size(), 1);
        const QString kept = dir.filePath(u"archive/"_s + archived[0]);
        QCOMPARE(readBytes(kept + u"/veskini.qrl"_s), settings);
        QCOMPARE(readBytes(kept + u"/veskten.qrl"_s), scores);
        if (settingsFile)
            QCOMPARE(store.ReadSettings(), SessionSettings::NewSession());
        else
            QCOMPARE(store.ReadHanchanRecords().size(), 2);
    }
};

QTEST_MAIN(TestStartProgram)
#include "tst_start_program.moc"
