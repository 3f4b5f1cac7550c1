// The "ルール詳細" dialog on the offscreen platform, over a session in a temporary folder:
// ファイル › ルール詳細... opens it with the night's rules, every example follows its
// control (the texts checked by hand at rate 50 and uma 500/250), 保存 rebuilds the night
// in place without a restart and keeps the chips typed in 精算, and a refused save shows
// why, writes nothing and leaves the dialog open.
#include "../../table_view.h"
#include "../top_level_windows.h"
#include "app/session.h"
#include "formats/house_rules_file.h"
#include "formats/yen_text.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/rules/rules_dialog.h"
#include "ui/wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;
using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the file cannot be opened, so a veskrule.ini that was never written
// reads back as empty rather than failing the test here.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open records a test failure, but QVERIFY returns only from this helper, so the caller
// goes on with its own steps.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Replaces a spin box's text the way a user does: select all, type, Enter.
void typeInto(QSpinBox* box, const QString& text)
{
    // Focus and select-all make the typed text replace the whole value instead of being inserted
    // beside it; Return then commits the text as the spin box's value.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void choose(QComboBox* box, int data)
{
    // findData gives -1 for data no item carries, and setCurrentIndex(-1) then leaves the combo
    // box with no current item.
    box->setCurrentIndex(box->findData(data));
}

// The file's word for a rounding or a settle mode, as the combo box's data.
int wordData(const QString& control, const QString& word)
{
    // Walks the enum values from 0 up to int(Rounding::Down) and compares each one's file word
    // under the named control. For example, ("rounding", "five-down") returns
    // int(Rounding::FiveDown), and an unknown word or control gives -1.
    for (int v = 0; v <= int(Rounding::Down); ++v) {
        if (control == u"rounding" && RoundingName(Rounding(v)) == word)
            return v;
        if (control == u"settle" && SettleModeName(SettleMode(v)) == word)
            return v;
    }
    return -1;
}

// Hanchans of 40000, 30000, 20000, 10000 with a tied first every other time.
QList<Scores> alternating(int hanchans)
{
    // Odd hanchans get the plain 40000/30000/20000/10000 order and even ones a tie for first at
    // 35000. alternating(3), for example, is plain, tied, plain.
    QList<Scores> out;
    for (int n = 1; n <= hanchans; ++n)
        out.append(n % 2 ? Scores{40000, 30000, 20000, 10000, 999, 999}
                         : Scores{35000, 35000, 20000, 10000, 999, 999});
    return out;
}

} // namespace

class TestRulesDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every data row, so each one starts with an empty
    // temporary folder and its own list of boxes. Message boxes are collected here instead of
    // being shown.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        boxes_.clear();
        SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes_.append(box); });
    }
    // Tears down in the reverse of the order start builds things. Windows and the registry go
    // before the session they were registered with, and the folder goes last because the session
    // reads and writes files in it.
    void cleanup()
    {
        SetBoxInterceptorForTesting({});
        DeleteTopLevelWindows();
        windows_.reset();
        session_.reset();
        dir_.reset();
    }

    void menuOpensItWithTheNightsRules()
    {
        HouseRules rules;
        rules.returnPoints = 25000;
        rules.rounding = Rounding::FiveDown;
        rules.settle = SettleMode::ZeroSum;
        rules.tobi = 500;
        rules.chip = 100;
        rules.fee = 300;
        start(u"50"_s, alternating(3), FormatHouseRules(rules));
        // Registers the main window on the registry that start made, so that
        // window(WindowId::Main) can hand back the menu bar.
        RegisterMainWindow(*windows_, *session_);

        auto* main = qobject_cast<QMainWindow*>(windows_->window(WindowId::Main));
        auto* file = main->menuBar()->findChild<QMenu*>(u"file"_s);
        QStringList items;
        for (QAction* a : file->actions())
            items << a->text();
        QCOMPARE(items,
                 (QStringList{u"新規開始"_s, u"初期設定..."_s, u"ルール詳細..."_s, u"終了"_s}));
        // Triggering the action named "rules" is the only step that opens the dialog. The check
        // below uses existing(), which opens nothing itself.
        file->findChild<QAction*>(u"rules"_s)->trigger();

        auto* dialog = qobject_cast<RulesDialog*>(windows_->existing(WindowId::Rules));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u"ルール詳細"_s);
        // The dialog's rules must equal the ones formatted into the file, so every field survives
        // the round trip through veskrule.ini.
        QCOMPARE(dialog->rules(), rules);
        QCOMPARE(dialog->findChild<QSpinBox*>(u"return"_s)->value(), 25000);
        QCOMPARE(dialog->findChild<QComboBox*>(u"rounding"_s)->currentText(), u"五捨六入"_s);
        QCOMPARE(dialog->findChild<QComboBox*>(u"settle"_s)->currentText(), u"ゼロサム"_s);
    }

    void examplesFollowTheValues_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value"); // typed into a spin box, or a combo box's word
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("text");

        // The return sample's second place: 32,000 points, 2.0 above 30000, 50 × 2 = 100.
        QTest::newRow("return at its default") << u"return"_s << u"30000"_s << u"returnExample"_s
                                               << u"例: 2位 32,000点 → +2.0 → ¥100"_s;
        // 32,000 against a return of 25,000 is 7.0 above, and 50 × 7 = 350.
        QTest::newRow("return 25000") << u"return"_s << u"25000"_s << u"returnExample"_s
                                      << u"例: 2位 32,000点 → +7.0 → ¥350"_s;
        // The rounding sample: 32,500 (+2.5) and 27,400 (-2.6).
        QTest::newRow("rounding standard: above the return down, below it up from .1")
            << u"rounding"_s << u"standard"_s << u"roundingExample"_s
            << u"例: 2位 32,500点 → +2.5 → +2.0 → ¥100、3位 27,400点 → -2.6 → -2.0 → ¥-100"_s;
        // No rounding, so the money is 2.5 × 50 = 125 and -2.6 × 50 = -130.
        QTest::newRow("rounding none")
            << u"rounding"_s << u"none"_s << u"roundingExample"_s
            << u"例: 2位 32,500点 → +2.5 → ¥125、3位 27,400点 → -2.6 → ¥-130"_s;
        // Both values go to the nearer whole point, .5 away from zero: +2.5 becomes +3.0 and -2.6
        // becomes -3.0, which is ±150 at rate 50.
        QTest::newRow("rounding half-up")
            << u"rounding"_s << u"half-up"_s << u"roundingExample"_s
            << u"例: 2位 32,500点 → +2.5 → +3.0 → ¥150、3位 27,400点 → -2.6 → -3.0 → ¥-150"_s;
        // .5 rounds toward zero but .6 away from it, so +2.5 becomes +2.0 while -2.6 becomes -3.0.
        QTest::newRow("rounding five-down")
            << u"rounding"_s << u"five-down"_s << u"roundingExample"_s
            << u"例: 2位 32,500点 → +2.5 → +2.0 → ¥100、3位 27,400点 → -2.6 → -3.0 → ¥-150"_s;
        // Both values are cut toward zero, to +2.0 and -2.0.
        QTest::newRow("rounding down")
            << u"rounding"_s << u"down"_s << u"roundingExample"_s
            << u"例: 2位 32,500点 → +2.5 → +2.0 → ¥100、3位 27,400点 → -2.6 → -2.0 → ¥-100"_s;
        // Tie rule "0": no uma, each its point money; zero-sum: the two first share uma
        // 500 + 250 and the remainder 1500.
        QTest::newRow("settle standard") << u"settle"_s << u"standard"_s << u"settleExample"_s
                                         << u"例: 1位が同点 35,000点 35,000点 20,000点 10,000点 → "
                                            "¥250 ¥250 ¥-500 ¥-1000（合計 ¥-1000）"_s;
        // Third and fourth lose their point money plus uma of 250 and 500, which gives -750 and
        // -1500. The two tied firsts split the 2250 between them, 1125 each, so the total is 0.
        QTest::newRow("settle zero-sum") << u"settle"_s << u"zero-sum"_s << u"settleExample"_s
                                         << u"例: 1位が同点 35,000点 35,000点 20,000点 10,000点 → "
                                            "¥1125 ¥1125 ¥-750 ¥-1500（合計 ¥0）"_s;
        QTest::newRow("tobi 0") << u"tobi"_s << u"0"_s << u"tobiExample"_s << u"例: 飛び賞なし"_s;
        QTest::newRow("tobi 500") << u"tobi"_s << u"500"_s << u"tobiExample"_s
                                  << u"例: 4位 -1,200点 → 1位に ¥500"_s;
        QTest::newRow("chip 0") << u"chip"_s << u"0"_s << u"chipExample"_s << u"例: チップなし"_s;
        // 3 chips × 100 = 300 each way.
        QTest::newRow("chip 100") << u"chip"_s << u"100"_s << u"chipExample"_s
                                  << u"例: チップ +3枚 → ¥300、-3枚 → ¥-300"_s;
        QTest::newRow("fee 0") << u"fee"_s << u"0"_s << u"feeExample"_s << u"例: 場代なし"_s;
        // 8 hanchans × 300 = 2400 paid to the house.
        QTest::newRow("fee 300") << u"fee"_s << u"300"_s << u"feeExample"_s
                                 << u"例: 8半荘打った人 → 店に ¥2400"_s;
    }
    void examplesFollowTheValues()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, example);
        QFETCH(QString, text);

        // Start from other values than the row's, so the example has to follow the change.
        HouseRules other;
        // Every value differs from its row's value, so each row's edit is a real change and the
        // label must be rebuilt.
        other.returnPoints = 31000;
        other.rounding = Rounding::HalfUp;
        other.settle = SettleMode::ZeroSum;
        other.tobi = 100;
        other.chip = 10;
        other.fee = 10;
        // These two rows would otherwise set the value the dialog already holds. The starting
        // value is switched so the combo box still changes.
        if (control == u"rounding" && value == u"half-up")
            other.rounding = Rounding::None;
        if (control == u"settle" && value == u"zero-sum")
            other.settle = SettleMode::Standard;
        // No hanchans are needed, because the examples are worked from the rules and the rate of
        // 50 alone.
        start(u"50"_s, {}, FormatHouseRules(other));
        auto* dialog = windows_->show(WindowId::Rules);

        // The return, tobi, chip and fee controls are spin boxes; the rounding and settle controls
        // are combo boxes chosen by their file word.
        if (auto* box = dialog->findChild<QSpinBox*>(control)) {
            typeInto(box, value);
        } else {
            auto* combo = dialog->findChild<QComboBox*>(control);
            QVERIFY(combo);
            choose(combo, wordData(control, value));
        }
        // The other rules that bear on the samples back at their defaults.
        if (control != u"return")
            typeInto(dialog->findChild<QSpinBox*>(u"return"_s), u"30000"_s);
        // The examples also depend on the rounding and settle mode, so these are put back to their
        // standard values before the text is compared.
        if (control != u"rounding")
            choose(dialog->findChild<QComboBox*>(u"rounding"_s), int(Rounding::Standard));
        if (control != u"settle")
            choose(dialog->findChild<QComboBox*>(u"settle"_s), int(SettleMode::Standard));
        QCOMPARE(dialog->findChild<QLabel*>(example)->text(), text);
        // Editing the controls must not write anything: the file still holds the rules the test
        // started from.
        QCOMPARE(readFile(HouseRulesFilePath(dir_->path())), FormatHouseRules(other)); // unsaved
    }

    void saveRebuildsTheNightInPlace()
    {
        HouseRules before;
        before.chip = 100;
        // These are the chips typed in 精算, one entry per seat. They are not on the dialog's
        // controls, so saving must carry them over unchanged.
        before.chips = {2, 0, -2, 0, 0, 0};
        start(u"50"_s, alternating(4), FormatHouseRules(before));
        bool restarted = false;
        // Replaces the launcher so that any restart attempt only sets the flag, which the test
        // then checks stayed false.
        session_->setLauncher([&restarted](const QString&, const QStringList&, const QString&) {
            return restarted = true;
        });
        // Player 1's balance under the old rules, for comparing after the rebuild.
        const std::optional<qint32> balanceBefore = session_->night().balance(1);
        // A QPointer turns null once the dialog is deleted, which is how the test sees that saving
        // discarded it.
        QPointer<QWidget> dialog = windows_->show(WindowId::Rules);

        choose(dialog->findChild<QComboBox*>(u"settle"_s), int(SettleMode::ZeroSum));
        typeInto(dialog->findChild<QSpinBox*>(u"fee"_s), u"300"_s);
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"save"_s), Qt::LeftButton);

        HouseRules after = before; // the chips typed in 精算 are kept
        after.settle = SettleMode::ZeroSum;
        after.fee = 300;
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(readFile(HouseRulesFilePath(dir_->path())), FormatHouseRules(after));
        QCOMPARE(session_->night().houseRules(), after);
        // Switching to zero-sum and adding a 300 fee must change the rebuilt night's balance for
        // player 1.
        QCOMPARE_NE(session_->night().balance(1), balanceBefore);
        // The money table's cell (1, 1) must show the rebuilt balance in YenText form without the
        // session being reloaded.
        QCOMPARE(test::Tables(*session_).money().text(1, 1),
                 YenText(*session_->night().balance(1)));
        QVERIFY(!restarted);
        // The dialog is deleted later from the event loop, so QTRY keeps polling until the pointer
        // clears.
        QTRY_VERIFY(dialog.isNull()); // closed, and so discarded
    }

    // At a rate of 100000 seven hanchans of 200000, 0, -50000, -50000 fit against the
    // return of 30000 (19,000,000 yen each to the first) but pass 2^31 - 1 yen against
    // one of 1,000,000 (310,000,000 each).
    void refusedSaveWritesNothingAndStaysOpen()
    {
        // The rules argument is a null array, so no veskrule.ini is written and the night runs on
        // HouseRules{}.
        start(u"100000"_s, QList<Scores>(7, Scores{200000, 0, -50000, -50000, 999, 999}), {});
        // Captures the money table's first two cells, which a refused save must leave as they
        // were.
        const QStringList before = {test::Tables(*session_).money().text(1, 1),
                                    test::Tables(*session_).money().text(1, 2)};
        auto* dialog = windows_->show(WindowId::Rules);

        // 200000 - 1,000,000 is -800.0 per hanchan for the first, which at rate 100000 is far
        // beyond the range of qint32 over seven hanchans.
        typeInto(dialog->findChild<QSpinBox*>(u"return"_s), u"1000000"_s);
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"save"_s), Qt::LeftButton);

        // Exactly one error box must be shown. It names the player whose total overflowed and ends
        // by saying the rules were not saved.
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, BoxIcon::Error);
        QVERIFY2(boxes_[0].text.contains(u"プレーヤー1"_s), qPrintable(boxes_[0].text));
        QVERIFY(boxes_[0].text.endsWith(u"ルールは保存されていません。"_s));
        // The file never existed, so it must still be absent after the refusal.
        QVERIFY(!QFile::exists(HouseRulesFilePath(dir_->path())));
        QCOMPARE(session_->night().houseRules(), HouseRules{});
        QCOMPARE((QStringList{test::Tables(*session_).money().text(1, 1),
                              test::Tables(*session_).money().text(1, 2)}),
                 before);
        // The dialog stays open and keeps the refused value, so the user can correct it.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QSpinBox*>(u"return"_s)->value(), 1000000);
    }

    void standardButtonResetsWithoutSaving()
    {
        HouseRules rules;
        rules.settle = SettleMode::ZeroSum;
        rules.tobi = 1000;
        start(u"50"_s, alternating(1), FormatHouseRules(rules));
        auto* dialog = qobject_cast<RulesDialog*>(windows_->show(WindowId::Rules));
        // The button named "defaults" resets the controls to HouseRules{} only. The file on disk
        // keeps the rules it started with until a save.
        QTest::mouseClick(dialog->findChild<QPushButton*>(u"defaults"_s), Qt::LeftButton);
        QCOMPARE(dialog->rules(), HouseRules{});
        QCOMPARE(dialog->findChild<QLabel*>(u"tobiExample"_s)->text(), u"例: 飛び賞なし"_s);
        QCOMPARE(readFile(HouseRulesFilePath(dir_->path())), FormatHouseRules(rules));
    }

    // An empty night opens whatever its settings hold; the examples then say why they
    // cannot be worked out instead of showing numbers.
    void examplesSayWhenTheSettingsCannotBeSettled()
    {
        // "abc" is not a number, so no example money can be worked out from it.
        start(u"abc"_s, {}, {});
        auto* dialog = windows_->show(WindowId::Rules);
        // With no usable rate, the return example is hidden and the basis label quotes the rate
        // text as it stands.
        QVERIFY(dialog->findChild<QLabel*>(u"returnExample"_s)->isHidden());
        QVERIFY2(dialog->findChild<QLabel*>(u"basis"_s)->text().contains(u"abc"_s),
                 qPrintable(dialog->findChild<QLabel*>(u"basis"_s)->text()));
    }

private:
    // A session of four named players at `rate` (uma 500 and 250, tie rule "0") with
    // these hanchans, and veskrule.ini if given.
    void start(const QString& rate, const QList<Scores>& hanchans, const QByteArray& rules)
    {
        // Settings, scores and rules are written to the folder before the Session is built and
        // loaded, because LoadSession reads them from there.
        SessionStore store(dir_->path());
        SessionSettings settings;
        settings.names = {u"東"_s, u"南"_s, u"西"_s, u"北"_s, QString(), QString()};
        settings.rate = rate;
        store.WriteSettings(settings);
        // The list starts with a default record, so the first real hanchan gets the number
        // records.size() = 1, the next 2, and so on.
        QList<HanchanRecord> records{HanchanRecord{}};
        for (const Scores& s : hanchans)
            records.append({qint16(records.size()), s});
        store.RewriteScoreFile(records);
        // An argument written as {} is a null array and writes no file, while FormatHouseRules
        // output is never null.
        if (!rules.isNull())
            writeFile(HouseRulesFilePath(dir_->path()), rules);
        session_ = std::make_unique<Session>(dir_->path());
        session_->LoadSession();
        // Each start builds a fresh registry, so windows from an earlier session are never reused.
        windows_ = std::make_unique<WindowRegistry>();
        RegisterRulesDialog(*windows_, *session_);
    }

    // Declared first, so the folder is destroyed last if the test's members are torn down by the
    // destructor rather than by cleanup.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowRegistry> windows_;
    // The boxes the interceptor caught since init, in the order they were shown.
    QList<ShownBox> boxes_;
};

QTEST_MAIN(TestRulesDialog)
#include "tst_rules_dialog.moc"
