// The built program, copied into an empty folder and started there, creates both session
// files in their new-session state, byte for byte.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartCreatesNewSessionFiles();
};

void TestProgramStart::firstStartCreatesNewSessionFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("vesk"));
    QVERIFY(QFile::copy(QStringLiteral(VESK_PROGRAM_FILE), program));
    QFile(program).setPermissions(QFile::permissions(QStringLiteral(VESK_PROGRAM_FILE)));

    const QString settingsFile = dir.filePath(QStringLiteral("veskini.qrl"));
    const QString scoreFile = dir.filePath(QStringLiteral("veskten.qrl"));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // Elsewhere on purpose: the session folder is the program's, not the working folder.
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, {});
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsFile) && QFile::exists(scoreFile), 30000);
    QCOMPARE(process.state(), QProcess::Running);

    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    QCOMPARE(
        contents(settingsFile),
        QByteArray("\"\",\"\",\"\",\"\",\"\",\"\",\"50\",\"25000\",\"500\",\"250\",\"0\"\r\n"));
    QCOMPARE(contents(scoreFile), QByteArray("0,0,0,0,0,0,0\r\n"));

    process.kill();
    QVERIFY(process.waitForFinished());
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_program_start.moc"
