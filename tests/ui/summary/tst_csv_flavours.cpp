// The two CSV flavours, through the controls a user presses: 書き出し's items and the season
// window's buttons. The Excel flavour is the plain file behind a UTF-8 byte-order mark (with
// formula-like names defused, which tst_csv shows), and the plain one, which scripts read,
// starts with the header itself.
#include "app/night_export.h"
#include "app/season.h"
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

const QByteArray Bom = "\xEF\xBB\xBF";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestCsvFlavours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString sample = QStringLiteral(VESK_SAMPLES_DIR "/six-players/");
        for (const QString& name :
             {SessionStore::settingsFileName(), SessionStore::scoreFileName()}) {
            QVERIFY(QFile::copy(sample + name, dir_->filePath(name)));
            QFile::setPermissions(dir_->filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        session_ = std::make_unique<Session>(dir_->path());
        session_->LoadSession();
        SummaryHub::of(*session_).setSaveChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) {
                return dir_->filePath(u"saved.csv"_s);
            });
    }
    void cleanup()
    {
        session_.reset();
        dir_.reset();
    }

    void excelsFileIsThePlainOneBehindAMark_data()
    {
        QTest::addColumn<bool>("season");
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
        QByteArray plain;
        std::unique_ptr<SeasonWindow> window;
        if (season) {
            window = std::make_unique<SeasonWindow>(SummaryHub::of(*session_));
            auto* button = window->findChild<QPushButton*>(control);
            QVERIFY(button);
            button->click();
            plain = SeasonCsv(window->season()).toUtf8();
        } else {
            AddSummaryMenu(main.menuBar(), windows, *session_);
            auto* item = main.findChild<QAction*>(control);
            QVERIFY(item);
            item->trigger();
            plain = ScoreboardCsv(session_->night()).toUtf8();
        }
        const QByteArray written = readFile(dir_->filePath(u"saved.csv"_s));
        QVERIFY(plain.size() > 20 && !plain.startsWith(Bom));
        QCOMPARE(written,
                 marked ? CsvFileBytes(QString::fromUtf8(plain), CsvFlavour::Excel) : plain);
        QCOMPARE(written.startsWith(Bom), marked);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
};

QTEST_MAIN(TestCsvFlavours)
#include "tst_csv_flavours.moc"
