// Where the session lives: beside the program unless that folder takes no files and holds
// no session, as for an installed program.
#include "store/session_folder.h"
#include "store/session_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace vesk;
using namespace Qt::StringLiterals;

class TestSessionFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chooseSessionFolder_data();
    void chooseSessionFolder();
    void folderNamedInShiftJisIsUsedAsItIs();
};

void TestSessionFolder::chooseSessionFolder_data()
{
    QTest::addColumn<QString>("programFolder"); // empty: a temporary folder
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("sessionFile"); // already in the program folder
    QTest::addColumn<bool>("programFolderChosen");

    QTest::newRow("writable program folder") << QString() << false << QString() << true;
#ifdef Q_OS_LINUX
    QTest::newRow("folder that takes no files: user data folder, created")
        << u"/proc"_s << false << QString() << false;
#endif
    QTest::newRow("read-only folder: user data folder") << QString() << true << QString() << false;
    QTest::newRow("read-only folder holding the settings file")
        << QString() << true << u"veskini.qrl"_s << true;
    QTest::newRow("read-only folder holding the score file")
        << QString() << true << u"veskten.qrl"_s << true;
}

void TestSessionFolder::chooseSessionFolder()
{
    QFETCH(QString, programFolder);
    QFETCH(bool, readOnly);
    QFETCH(QString, sessionFile);
    QFETCH(bool, programFolderChosen);

    if (readOnly && ::geteuid() == 0)
        QSKIP("the superuser writes into read-only folders");

    QTemporaryDir program;
    QTemporaryDir home;
    if (programFolder.isEmpty())
        programFolder = program.path();
    if (!sessionFile.isEmpty()) {
        QFile f(QDir(programFolder).filePath(sessionFile));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList entriesBefore =
        QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden);
    if (readOnly)
        QVERIFY(
            QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString userData = home.filePath(u"data/Vesk"_s);

    const SessionFolderChoice chosen = ChooseSessionFolder(programFolder, userData);
    if (readOnly)
        QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);

    QCOMPARE(chosen.folder, programFolderChosen ? programFolder : userData);
    // Never elsewhere without saying where and why.
    if (programFolderChosen)
        QVERIFY(chosen.note.isEmpty());
    else
        QVERIFY2(chosen.note.contains(programFolder) && chosen.note.contains(userData) &&
                     chosen.note.contains(u"書き込めない"_s),
                 qPrintable(chosen.note));
    QCOMPARE(QFileInfo(userData).isDir(), !programFolderChosen);
    // Trying the folder leaves nothing behind (in /proc processes come and go meanwhile).
    if (programFolder == program.path())
        QCOMPARE(QDir(programFolder).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
}

// A name that is not UTF-8 cannot pass through a QString; the folder is still the one
// written to, and it is chosen as the program's folder, not swapped for another.
void TestSessionFolder::folderNamedInShiftJisIsUsedAsItIs()
{
    QTemporaryDir parent;
    const QByteArray native = QFile::encodeName(parent.path()) + "/\x93\x8c\x89\xc6"; // 東家
    QCOMPARE(::mkdir(native.constData(), 0700), 0);
    const QString folder = ReachableFolder(native);
    QVERIFY(!folder.isEmpty());

    QTemporaryDir home;
    const SessionFolderChoice chosen = ChooseSessionFolder(folder, home.filePath(u"data"_s));
    QCOMPARE(chosen.folder, folder);
    QVERIFY(chosen.note.isEmpty());
    SessionStore(folder).ResetScoreFile();
    struct stat written {};
    QCOMPARE(::stat((native + "/veskten.qrl").constData(), &written), 0);
    QCOMPARE(qint64(written.st_size), qint64(15));
    QVERIFY(!QFileInfo::exists(home.filePath(u"data"_s)));
}

QTEST_GUILESS_MAIN(TestSessionFolder)
#include "tst_session_folder.moc"
