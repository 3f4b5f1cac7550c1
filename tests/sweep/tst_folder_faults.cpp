// Faults of the session folder met through the windows: a folder that cannot be written, a
// session file that is a folder, a full disk (a small tmpfs where the machine lets a test
// mount one) and a write refused by the file-size limit (everywhere). Each window action
// then shows an error box naming the folder, and keeps the files, the tables and what the
// user typed; once the fault is gone the same action succeeds. Starting the program in such
// a folder explains why it cannot start and leaves the folder as it was.
#include "program/start_program.h"
#include "session_harness.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace sweep;

namespace {

enum class Fault { ReadOnlyFolder, ScoreFileIsFolder, SettingsFileIsFolder, FullDisk, WriteFails };
enum class Action { RecordHanchan, CorrectHanchan, SaveSettings, NewSession };

// One fault, put on a folder and taken off again (also when the test fails half-way, so
// that no folder is left read-only and no tmpfs mounted).
class FolderFault {
public:
    FolderFault(Fault fault, QString folder) : fault_(fault), folder_(std::move(folder)) {}
    ~FolderFault() { undo(); }

    // A folder to hold the session: for a full disk a small tmpfs mounted inside `parent`.
    // Empty when the machine does not allow it (the reason in `why`).
    static QString prepare(Fault fault, const QString& parent, QString* why)
    {
        if (fault != Fault::FullDisk)
            return parent;
        const QString mountPoint = QDir(parent).filePath(QStringLiteral("tmpfs"));
        QDir().mkpath(mountPoint);
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            *why = QStringLiteral("cannot mount a tmpfs here: %1").arg(qt_error_string(errno));
            return {};
        }
        return mountPoint;
    }
    static void release(Fault fault, const QString& folder)
    {
        if (fault == Fault::FullDisk && !folder.isEmpty())
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }

    // False, with the reason, when the fault cannot be made on this machine.
    bool apply(QString* why)
    {
        applied_ = true;
        switch (fault_) {
        case Fault::ReadOnlyFolder:
            // Permissions do not stop root; the immutable flag does.
            if (::geteuid() != 0)
                return ::chmod(path(folder_), 0555) == 0;
            if (!setImmutable(true)) {
                *why = QStringLiteral("cannot make the folder immutable: %1")
                           .arg(qt_error_string(errno));
                applied_ = false;
                return false;
            }
            return true;
        case Fault::ScoreFileIsFolder:
        case Fault::SettingsFileIsFolder:
            saved_ = QFile::exists(file()) ? ReadFile(file()) : QByteArray();
            QFile::remove(file());
            return QDir().mkdir(file());
        case Fault::FullDisk: {
            // Unbuffered and down to single bytes, so that not one byte is left free.
            const int fd =
                ::open(path(QDir(folder_).filePath(QStringLiteral("filler"))).constData(),
                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0)
                return false;
            const QByteArray block(65536, 'x');
            for (qsizetype size = block.size(); size >= 1; size /= 8) {
                while (::write(fd, block.constData(), size_t(size)) == size) {
                }
            }
            ::close(fd);
            return true;
        }
        case Fault::WriteFails:
            previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &previousLimit_);
            {
                rlimit none = previousLimit_;
                none.rlim_cur = 0;
                return ::setrlimit(RLIMIT_FSIZE, &none) == 0;
            }
        }
        return false;
    }

    void undo()
    {
        if (!applied_)
            return;
        applied_ = false;
        switch (fault_) {
        case Fault::ReadOnlyFolder:
            if (::geteuid() != 0)
                ::chmod(path(folder_), 0700);
            else
                setImmutable(false);
            break;
        case Fault::ScoreFileIsFolder:
        case Fault::SettingsFileIsFolder:
            QDir().rmdir(file());
            if (QFile out(file()); out.open(QIODevice::WriteOnly))
                out.write(saved_);
            break;
        case Fault::FullDisk:
            QFile::remove(QDir(folder_).filePath(QStringLiteral("filler")));
            break;
        case Fault::WriteFails:
            ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
            std::signal(SIGXFSZ, previousHandler_);
            break;
        }
    }

private:
    static QByteArray path(const QString& p) { return QFile::encodeName(p); }
    static QByteArray ReadFile(const QString& p)
    {
        QFile in(p);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    QString file() const
    {
        const SessionStore store(folder_);
        return fault_ == Fault::ScoreFileIsFolder ? store.scoreFilePath()
                                                  : store.settingsFilePath();
    }
    bool setImmutable(bool on)
    {
        const int fd = ::open(path(folder_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    Fault fault_;
    QString folder_;
    bool applied_ = false;
    QByteArray saved_;
    rlimit previousLimit_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// What the box says the system gave as the cause, in Japanese (never the C library's
// English); nothing for a fault that the program finds before it asks the system.
QString CauseOf(Fault fault)
{
    switch (fault) {
    case Fault::ReadOnlyFolder:
        return QStringLiteral("アクセスが許可されていません"); // EPERM (immutable) or EACCES
    case Fault::FullDisk:
        return QStringLiteral("ディスクの空きがありません");
    case Fault::WriteFails:
        return QStringLiteral("ファイルが大きすぎます"); // EFBIG past the size limit
    case Fault::ScoreFileIsFolder:
    case Fault::SettingsFileIsFolder:
        break;
    }
    return {};
}

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::ReadOnlyFolder:
        return "read-only folder";
    case Fault::ScoreFileIsFolder:
        return "score file is a folder";
    case Fault::SettingsFileIsFolder:
        return "settings file is a folder";
    case Fault::FullDisk:
        return "full disk";
    case Fault::WriteFails:
        return "write fails";
    }
    return "";
}

// The user's side of an action: a window opened and filled in, then its button pressed.
struct ActionRun {
    Harness& h;
    Action action;
    QWidget* window = nullptr;

    void prepare()
    {
        switch (action) {
        case Action::RecordHanchan:
        case Action::CorrectHanchan: {
            window =
                h.open(action == Action::RecordHanchan ? WindowId::ScoreEntry : WindowId::Editor);
            const QStringList scores = {"40000", "30000", "20000", "10000", "", ""};
            for (int p = 1; p <= PlayerCount; ++p)
                Harness::type(Harness::edit(window, QStringLiteral("Text1(%1)").arg(p)),
                              action == Action::RecordHanchan ? scores[p - 1]
                                                              : scores[PlayerCount - p]);
            break;
        }
        case Action::SaveSettings:
            window = h.open(WindowId::Settings);
            Harness::type(Harness::edit(window, QStringLiteral("Text1(1)")), QStringLiteral("新"));
            break;
        case Action::NewSession:
            window = h.windows.window(WindowId::Main);
            break;
        }
    }
    void press()
    {
        if (action == Action::NewSession)
            window->findChild<QAction*>(QStringLiteral("new"))->trigger();
        else
            Harness::click(window, QStringLiteral("Command1"));
    }
    QStringList typed() const
    {
        QStringList texts;
        if (action != Action::NewSession)
            for (QLineEdit* edit : window->findChildren<QLineEdit*>())
                texts << edit->text();
        return texts;
    }
};

} // namespace

class TestFolderFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowActionReportsAndKeepsEverything_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Action>("action");
        const std::pair<Action, const char*> actions[] = {
            {Action::RecordHanchan, "record a hanchan"},
            {Action::CorrectHanchan, "correct a hanchan"},
            {Action::SaveSettings, "save settings"},
            {Action::NewSession, "new session"},
        };
        for (Fault fault : {Fault::ReadOnlyFolder, Fault::ScoreFileIsFolder,
                            Fault::SettingsFileIsFolder, Fault::FullDisk, Fault::WriteFails})
            for (const auto& [action, name] : actions)
                QTest::addRow("%s, %s", FaultName(fault), name) << fault << action;
    }

    void windowActionReportsAndKeepsEverything()
    {
        QFETCH(Fault, fault);
        QFETCH(Action, action);
        QTemporaryDir parent;
        QString why;
        const QString folder = FolderFault::prepare(fault, parent.path(), &why);
        if (folder.isEmpty())
            QSKIP(qPrintable(why));
        const auto releaseFolder = qScopeGuard([&] { FolderFault::release(fault, folder); });
        {
            Harness h(folder);
            ActionRun run{h, action};
            run.prepare();
            const auto filesBefore = FolderContent(folder);
            const QStringList tablesBefore = TableCells(*h.session);
            const QStringList typedBefore = run.typed();

            FolderFault faulty(fault, folder);
            if (!faulty.apply(&why))
                QSKIP(qPrintable(why));
            const auto filesFaulty = FolderContent(folder);
            run.press();

            QCOMPARE(h.boxes.size(), 1);
            QCOMPARE(h.boxes[0].icon, BoxIcon::Error);
            QVERIFY2(h.boxes[0].text.contains(QDir::toNativeSeparators(folder)),
                     qPrintable(h.boxes[0].text));
            QVERIFY2(h.boxes[0].text.contains(CauseOf(fault)), qPrintable(h.boxes[0].text));
            QCOMPARE(FolderContent(folder), filesFaulty);
            QCOMPARE(TableCells(*h.session), tablesBefore);
            QCOMPARE(run.typed(), typedBefore);
            QVERIFY(run.window->isVisible());
            QVERIFY(h.launched.isEmpty());

            // Once the fault is gone, the same press goes through.
            faulty.undo();
            QCOMPARE(FolderContent(folder), filesBefore);
            h.boxes.clear();
            run.press();
            QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.value(0).text));
            QCOMPARE(FolderContent(folder) == filesBefore, false);
            QCOMPARE(h.launched.size(),
                     action == Action::CorrectHanchan || action == Action::SaveSettings ? 1 : 0);
            QCOMPARE(TableCells(*h.session), TablesFromFiles(folder));
        }
    }

    void startUpInFaultyFolderExplainsAndWritesNothing_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("withFiles");
        QTest::newRow("score file is a folder") << Fault::ScoreFileIsFolder << true;
        QTest::newRow("settings file is a folder") << Fault::SettingsFileIsFolder << true;
        QTest::newRow("read-only folder, first start") << Fault::ReadOnlyFolder << false;
        QTest::newRow("full disk, first start") << Fault::FullDisk << false;
        QTest::newRow("write fails, first start") << Fault::WriteFails << false;
    }

    void startUpInFaultyFolderExplainsAndWritesNothing()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, withFiles);
        QTemporaryDir parent;
        QString why;
        const QString folder = FolderFault::prepare(fault, parent.path(), &why);
        if (folder.isEmpty())
            QSKIP(qPrintable(why));
        const auto releaseFolder = qScopeGuard([&] { FolderFault::release(fault, folder); });
        if (withFiles) {
            SessionStore store(folder);
            store.WriteSettings(SixPlayers());
            store.RewriteScoreFile(TwoHanchans());
        }
        FolderFault faulty(fault, folder);
        if (!faulty.apply(&why))
            QSKIP(qPrintable(why));
        const auto filesBefore = FolderContent(folder);

        QList<ShownBox> boxes;
        const BoxInterceptor previous =
            SetBoxInterceptorForTesting([&boxes](const ShownBox& box) { boxes << box; });
        // Should the start succeed after all, its event loop must not hold the test.
        QTimer::singleShot(2000, qApp, &QCoreApplication::quit);
        const int status = vesk::program::RunProgram(*qApp, folder);
        SetBoxInterceptorForTesting(previous);

        QCOMPARE(status, 1);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, BoxIcon::Error);
        QVERIFY2(boxes[0].text.contains(QDir::toNativeSeparators(folder)),
                 qPrintable(boxes[0].text));
        QCOMPARE(FolderContent(folder), filesBefore);
    }
};

QTEST_MAIN(TestFolderFaults)
#include "tst_folder_faults.moc"
