// The two CSV flavours, through the controls a user presses: 書き出し's items and the season
// window's buttons, over the six-player sample. The Excel flavour is the plain file behind a
// UTF-8 byte-order mark (the sample's names need no defusing, which tst_csv shows), and the
// plain one, which scripts read, starts with the header itself.
#include "app/session.h"
#include "formats/csv.h"
#include "store/session_store.h"
#include "ui/common/window_registry.h"
#include "ui/summary/season_window.h"
#include "ui/summary/summary_hub.h"
#include "ui/summary/summary_menu.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

namespace {

// Prefixed to the plain bytes in the marked rows.
const QByteArray Bom = "\xEF\xBB\xBF";

// The exact bytes expected, with CRLF line ends. There is one column per hanchan, and a cell is
// empty where that player sat out.
const QByteArray ScoreboardFile =
    "player,name,balance,1,2,3,4,5,6,7,8,9,10,11,12,13,14\r\n"
    "1,佐藤,1050,,71700,,,,,,-12200,,4500,-9800,43100,9000,68100\r\n"
    "2,鈴木,5000,,40900,,,42000,1000,,95500,47800,,,0,25100,18300\r\n"
    "3,高橋,600,0,5600,35000,70200,,,31000,,-7900,64500,38400,31900,,-5000\r\n"
    "4,田中,-5200,29100,,35000,21900,24000,-900,29000,-5000,39400,1100,30000,,,\r\n"
    "5,伊藤,-150,16600,-18200,20000,1000,24000,74800,37400,21700,20700,,41400,25000,28600,\r\n"
    "6,渡辺,-1300,54300,,10000,6900,10000,25100,2600,,,29900,,,37300,18600\r\n";
// Rows are ordered by balance from high to low (5000 down to -5200). The balances are the same
// ones the scoreboard file shows.
const QByteArray SeasonFile =
    "name,nights,hanchans,balance,first,second,third,fourth,chips,fee,total\r\n"
    "鈴木,1,8,5000,3,1,3,1,0,0,5000\r\n"
    "佐藤,1,7,1050,3,0,1,3,0,0,1050\r\n"
    "高橋,1,10,600,3,3,1,3,0,0,600\r\n"
    "伊藤,1,12,-150,3,3,4,2,0,0,-150\r\n"
    "渡辺,1,9,-1300,2,3,1,3,0,0,-1300\r\n"
    "田中,1,10,-5200,1,4,3,2,0,0,-5200\r\n";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a visible text instead of an empty array, so it is not
    // mistaken for an empty save.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestCsvFlavours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Each data row gets a fresh folder, so one row's saved file cannot satisfy another row's
        // check.
        dir_ = std::make_unique<QTemporaryDir>();
        const QString sample = QStringLiteral(VESK_SAMPLES_DIR "/six-players/");
        for (const QString& name :
             {SessionStore::settingsFileName(), SessionStore::scoreFileName()}) {
            QVERIFY(QFile::copy(sample + name, dir_->filePath(name)));
            // The owner gets read and write rights, whatever rights the copied sample files carry,
            // so the session can write its folder.
            QFile::setPermissions(dir_->filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        session_ = std::make_unique<Session>(dir_->path());
        session_->LoadSession();
        // No dialog opens: every save the hub asks for goes to saved.csv, whatever name it
        // suggests.
        SummaryHub::of(*session_).setSaveChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) {
                return dir_->filePath(u"saved.csv"_s);
            });
    }
    void cleanup()
    {
        // The session goes before the folder it works in.
        session_.reset();
        dir_.reset();
    }

    void excelsFileIsThePlainOneBehindAMark_data()
    {
        QTest::addColumn<bool>("season");
        // The same object name identifies the control in the menu and in the season window.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("marked");
        QTest::newRow("書き出し, plain") << false << u"savecsv"_s << false;
        QTest::newRow("書き出し, Excel") << false << u"saveexcelcsv"_s << true;
        QTest::newRow("通算成績, plain") << true << u"savecsv"_s << false;
        QTest::newRow("通算成績, Excel") << true << u"saveexcelcsv"_s << true;
    }

    void excelsFileIsThePlainOneBehindAMark()
    {
        QFETCH(bool, season);
        QFETCH(QString, control);
        QFETCH(bool, marked);

        WindowRegistry windows;
        QMainWindow main;
        std::unique_ptr<SeasonWindow> window;
        if (season) {
            // The season window is built directly on the session's hub, without the menu.
            window = std::make_unique<SeasonWindow>(SummaryHub::of(*session_));
            auto* button = window->findChild<QPushButton*>(control);
            QVERIFY(button);
            button->click();
        } else {
            // The menu is attached to a menu bar so that its actions can be found by object name
            // under the main window.
            AddSummaryMenu(main.menuBar(), windows, *session_);
            auto* item = main.findChild<QAction*>(control);
            QVERIFY(item);
            item->trigger();
        }
        const QByteArray plain = season ? SeasonFile : ScoreboardFile;
        // The marked file must equal the plain file byte for byte once the mark is taken off.
        QCOMPARE(readFile(dir_->filePath(u"saved.csv"_s)), marked ? Bom + plain : plain);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
};

QTEST_MAIN(TestCsvFlavours)
#include "tst_csv_flavours.moc"
