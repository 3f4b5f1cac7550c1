// 精算 under house rules with a chip or a table fee, on the offscreen platform: the balance
// table grows to 収支, チップ, 場代 and 合計 only then; chips are typed per player, saved
// through the session once they sum to 0 (and not lost when the night changes meanwhile),
// and settled with the payments; the fee is listed apart, to the house. One hanchan among
// four players, 35600, 28300, 21000, 15100 at rate 50 and uma 500/250: 1700, 200, -700,
// -1200.
#include "../top_level_windows.h"
#include "app/session.h"
#include "formats/house_rules_file.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/summary/summary_menu.h"
#include "ui/summary/summary_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

namespace {

// Collects the horizontal header texts from left to right so that the whole column set can be
// compared in one QCOMPARE. Every column must have a header item, because the item is used without
// a null check.
QStringList headers(const QTableWidget* table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->horizontalHeaderItem(c)->text();
    return out;
}

// A row's cells as text; a chip box shows its count.
QString rowText(const QTableWidget* table, int row)
{
    // Cells are read left to right. The chip count column holds a QSpinBox as its cell widget
    // instead of an item, so its value stands for that cell.
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c) {
        // Any cell without a spin box must have a table item, because item() is used directly.
        if (auto* box = qobject_cast<QSpinBox*>(table->cellWidget(row, c)))
            cells << QString::number(box->value());
        else
            cells << table->item(row, c)->text();
    }
    // Joined by single spaces, e.g. "佐藤 ¥1,700 -1 ¥-100 ¥0 ¥1,600" for the first row under
    // chip=100.
    return cells.join(u' ');
}

// The list's rows as text, top to bottom, so the payments can be compared as one list.
QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Types the way a user would. Focus first, then select all, so that the key clicks replace the
// box's whole value instead of adding digits to the old one.
void typeInto(QSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestSettlementColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function. Each message box the code under test would show is recorded
    // in boxes_ instead, so a test can count and read the boxes without a dialog waiting for
    // input.
    void init()
    {
        boxes_.clear();
        SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes_.append(box); });
    }
    // Runs after every test function. The interceptor is removed first, and the windows go before
    // the registry, the session and the temporary folder they were built on.
    void cleanup()
    {
        SetBoxInterceptorForTesting({});
        DeleteTopLevelWindows();
        windows_.reset();
        session_.reset();
        dir_.reset();
    }

    // Each row gives the rules file content, the expected headers, the expected row texts and the
    // expected fee list text. An empty fee text means the fee list is hidden.
    void columnsOnceChipsOrFeeAreSet_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("fees");

        // A null QByteArray makes start() write no house rules file at all.
        QTest::newRow("no house rules: as always")
            << QByteArray() << QStringList{u"名前"_s, u"収支"_s}
            << QStringList{u"佐藤 ¥1,700"_s, u"鈴木 ¥200"_s, u"高橋 ¥-700"_s, u"田中 ¥-1,200"_s}
            << QString();
        // Tobi on its own leaves chip and fee unset, so the table keeps its two columns.
        QTest::newRow("tobi alone adds no column")
            << QByteArray("[rules]\ntobi=500\n") << QStringList{u"名前"_s, u"収支"_s}
            << QStringList{u"佐藤 ¥1,700"_s, u"鈴木 ¥200"_s, u"高橋 ¥-700"_s, u"田中 ¥-1,200"_s}
            << QString();
        // With fee=200 each 合計 is 収支 − 200, e.g. 1700 − 200 = 1500 and 200 − 200 = 0. The fee list
        // names each player at ¥200, and four players give 合計 ¥800.
        QTest::newRow("fee: four money columns, nothing to type")
            << QByteArray("[rules]\nfee=200\n")
            << QStringList{u"名前"_s, u"収支"_s, u"チップ"_s, u"場代"_s, u"合計"_s}
            << QStringList{u"佐藤 ¥1,700 ¥0 ¥-200 ¥1,500"_s, u"鈴木 ¥200 ¥0 ¥-200 ¥0"_s,
                           u"高橋 ¥-700 ¥0 ¥-200 ¥-900"_s, u"田中 ¥-1,200 ¥0 ¥-200 ¥-1,400"_s}
            << u"佐藤さん ¥200\n鈴木さん ¥200\n高橋さん ¥200\n田中さん ¥200\n合計 ¥800"_s;
        // chip=100 with p1=-1 and p3=1: 佐藤 gets 1700 − 100 = 1600 and 高橋 gets −700 + 100 = −600.
        // The counts sum to 0, and no fee column shows money.
        QTest::newRow("chip: the counts, then the money")
            << QByteArray("[rules]\nchip=100\n[chips]\np1=-1\np3=1\n")
            << QStringList{u"名前"_s, u"収支"_s, u"チップ枚数"_s, u"チップ"_s, u"場代"_s, u"合計"_s}
            << QStringList{u"佐藤 ¥1,700 -1 ¥-100 ¥0 ¥1,600"_s, u"鈴木 ¥200 0 ¥0 ¥0 ¥200"_s,
                           u"高橋 ¥-700 1 ¥100 ¥0 ¥-600"_s, u"田中 ¥-1,200 0 ¥0 ¥0 ¥-1,200"_s}
            << QString();
    }
    // One hanchan runs under each row's rules. The test checks the columns, every row, and which
    // chip and fee widgets are visible.
    void columnsOnceChipsOrFeeAreSet()
    {
        QFETCH(QByteArray, rules);
        QFETCH(QStringList, heads);
        QFETCH(QStringList, rows);
        QFETCH(QString, fees);

        auto* window = start(rules);
        const auto* table = window->findChild<QTableWidget*>(u"balances"_s);
        QCOMPARE(headers(table), heads);
        QStringList shown;
        for (int r = 0; r < table->rowCount(); ++r)
            shown << rowText(table, r);
        QCOMPARE(shown, rows);
        // The save button and the chip note are expected only when the chip count column is there,
        // and the fee list only when a fee text is expected.
        const bool chips = heads.contains(u"チップ枚数"_s);
        QCOMPARE(window->findChild<QPushButton*>(u"saveChips"_s)->isVisible(), chips);
        QCOMPARE(window->findChild<QLabel*>(u"chipNote"_s)->isVisible(), chips);
        const auto* feeList = window->findChild<QLabel*>(u"fees"_s);
        QCOMPARE(feeList->isVisible(), !fees.isEmpty());
        if (!fees.isEmpty())
            QCOMPARE(feeList->text(), fees);
    }

    void typedChipsAreSavedAndSettled()
    {
        // The rules are written with CRLF line ends. The file rewritten by the save further down
        // also uses CRLF.
        const QByteArray rules = "[rules]\r\nchip=100\r\nfee=200\r\n";
        auto* window = start(rules);
        const QString file = HouseRulesFilePath(dir_->path());
        auto* save = window->findChild<QPushButton*>(u"saveChips"_s);
        auto* note = window->findChild<QLabel*>(u"chipNote"_s);
        QVERIFY(!save->isEnabled()); // nothing typed yet

        // chips(1) is the first player's box. −4 on its own does not sum to 0, so save stays
        // disabled, and the note shows the −4.
        typeInto(window->findChild<QSpinBox*>(u"chips(1)"_s), u"-4"_s);
        QVERIFY(!save->isEnabled());
        QVERIFY2(note->text().contains(u"-4"_s), qPrintable(note->text()));

        // The night changes meanwhile (here: the same rules saved again): what was typed
        // and not yet saved stays.
        session_->SaveHouseRules(session_->night().houseRules());
        // qWait(0) lets queued events run. QTRY_COMPARE then looks the box up again by name,
        // because the window may have rebuilt it.
        QTest::qWait(0);
        QTRY_COMPARE(window->findChild<QSpinBox*>(u"chips(1)"_s)->value(), -4);

        // −4 + 4 = 0, so the counts can now be saved.
        typeInto(window->findChild<QSpinBox*>(u"chips(4)"_s), u"4"_s);
        QVERIFY(save->isEnabled());

        // A save that fails shows why and keeps what was typed.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));
        QTest::mouseClick(save, Qt::LeftButton);
        // Exactly one box, naming the rules file. The session's chip counts all stay 0.
        QCOMPARE(boxes_.size(), 1);
        QVERIFY2(boxes_[0].text.contains(HouseRulesFileName()), qPrintable(boxes_[0].text));
        QCOMPARE(session_->night().houseRules().chips, (std::array<qint32, PlayerCount>{}));
        // With the folder gone the next click can write the file.
        QVERIFY(QDir().rmdir(file));

        // No new box appears. The file holds the default rules, chip and fee, and all six chip
        // entries, p2, p3, p5 and p6 at 0.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(QString::fromUtf8([&] {
                     QFile f(file);
                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                 }()),
                 u"[rules]\r\nreturn=30000\r\nrounding=standard\r\nsettle=standard\r\ntobi=0\r\n"
                 "chip=100\r\nfee=200\r\n\r\n[chips]\r\np1=-4\r\np2=0\r\np3=0\r\np4=4\r\np5=0\r\n"
                 "p6=0\r\n"_s);
        // The chips move 400 yen from 佐藤 to 田中 before the payments: 1300, 200, -700,
        // -800. The fee is the house's, apart from them.
        const auto* table = window->findChild<QTableWidget*>(u"balances"_s);
        // 佐藤: 1700 − 400 chips − 200 fee = 1100. 田中: −1200 + 400 − 200 = −1000. After the chips
        // the balances are 1300, 200, −700 and −800, so 高橋 pays 500 + 200 and 田中 pays 800, and the
        // fee is in no payment.
        QTRY_COMPARE(rowText(table, 0), u"佐藤 ¥1,700 -4 ¥-400 ¥-200 ¥1,100"_s);
        QCOMPARE(rowText(table, 3), u"田中 ¥-1,200 4 ¥400 ¥-200 ¥-1,000"_s);
        QCOMPARE(items(window->findChild<QListWidget*>(u"payments"_s)),
                 (QStringList{u"高橋さん → 佐藤さん ¥500"_s, u"高橋さん → 鈴木さん ¥200"_s,
                              u"田中さん → 佐藤さん ¥800"_s}));
        // Nothing is left unsaved after the save, so the button is disabled again.
        QVERIFY(!save->isEnabled());
        // The chat text carries a section headed 【場代】 for the fee.
        QVERIFY(window->chatText().contains(u"【場代】"_s));
    }

private:
    // Builds a night in a fresh folder with four named players and one hanchan. The rules file is
    // written only for non-null rules, and every file exists before the Session loads. Returns the
    // settlement window, or null if the shown window is not one.
    SettlementWindow* start(const QByteArray& rules)
    {
        // Replacing the unique_ptr deletes any previous temporary folder.
        dir_ = std::make_unique<QTemporaryDir>();
        // The store is only used to write the files. The Session made below reads them back
        // through LoadSession.
        SessionStore store(dir_->path());
        SessionSettings settings;
        settings.names = {u"佐藤"_s, u"鈴木"_s, u"高橋"_s, u"田中"_s, QString(), QString()};
        store.WriteSettings(settings);
        store.RewriteScoreFile({HanchanRecord{}, {1, {35600, 28300, 21000, 15100, 999, 999}}});
        if (!rules.isNull()) {
            QFile f(HouseRulesFilePath(dir_->path()));
            if (f.open(QIODevice::WriteOnly))
                f.write(rules);
        }
        session_ = std::make_unique<Session>(dir_->path());
        session_->LoadSession();
        windows_ = std::make_unique<WindowRegistry>();
        RegisterSummaryWindows(*windows_, *session_);
        // The summary windows are registered on this session, and the settlement window is shown
        // through the registry.
        return qobject_cast<SettlementWindow*>(windows_->show(WindowId::Settlement));
    }

    // cleanup() resets these three in reverse order, so the windows and the session never outlive
    // the folder.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowRegistry> windows_;
    // Filled by the interceptor set in init(). Cleared before each test.
    QList<ShownBox> boxes_;
};

// QTEST_MAIN creates the QApplication and runs every private slot, with init() and cleanup()
// around each one. The moc include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestSettlementColumns)
#include "tst_settlement_columns.moc"
