// Widget tests of the score-entry dialog: real buttons clicked, real fields typed into, on
// a session in a temporary folder. The main window is a plain stand-in named "Form1".
#include "../../table_view.h"
#include "app/night.h"
#include "app/read_night.h"
#include "app/session.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;

namespace {

// The title every message box from the dialog is expected to carry, checked for question, error
// and failure boxes alike.
const QString BoxTitle = QStringLiteral("ネモラＶｅｓｋ！");

// Default settings for start(): five names filled and the sixth left empty, so rows 1 to 5 are
// shown and row 6 is hidden, as loadShowsNamesAndHidesUnnamedFields checks.
SessionSettings FourPlusOne()
{
    SessionSettings settings;
    settings.names = {QStringLiteral("東家"), QStringLiteral("南家"), QStringLiteral("西家"),
                      QStringLiteral("北家"), QStringLiteral("白"),   QString()};
    return settings;
}

} // namespace

// QtTest runs init() before and cleanup() after every slot and every data row, so each case builds
// its own temporary folder, session, window registry and box log through start().
class TestScoreEntryDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadShowsNamesAndHidesUnnamedFields();
    void tabOrderRunsThroughFieldsThenOk();
    void keypadComposes_data();
    void keypadComposes();
    void clickIntoFieldStartsFreshValue();
    void tabIntoFieldKeepsComposedValue();
    void confirmRightAfterCreationFillsRowOneWithZero();
    void okRecordsAcceptedSum_data();
    void okRecordsAcceptedSum();
    void enterRecords_data();
    void enterRecords();
    void otherThanFourPlayersAsks_data();
    void otherThanFourPlayersAsks();
    void okRefusesAndChangesNothing_data();
    void okRefusesAndChangesNothing();
    void recordFailureKeepsFields_data();
    void recordFailureKeepsFields();
    void hanchanElevenWidensTable();
    void reopeningAfterOkKeepsKeypadButEmptiesFields();
    void balancesEqualRebuildFromFile();
    void generatedNightsEnteredOneByOne_data();
    void generatedNightsEnteredOneByOne();
    void namesFollowTheSettingsWhenShownAgain();
    void sumLineFollowsTheFields();
    void sumLineSitsInTheGapAboveOk();

private:
    // Every test calls this first; the helpers below reach the dialog through dialog() and need it
    // to exist.
    void start(const SessionSettings& settings = FourPlusOne(),
               const QList<HanchanRecord>& records = {});
    // Returns whatever the registry holds for the score-entry window; after a close has deleted
    // it, this is the next dialog shown.
    QWidget* dialog() { return windows_->existing(WindowId::ScoreEntry); }
    // Looks up row fields by the name "Text1(n)", with n from 1 to 6.
    QLineEdit* field(int player);
    QPushButton* button(const QString& objectName);
    QPushButton* key(const QString& caption);
    QString display();
    void pressKeys(const QString& captions);
    void enter(const QStringList& texts);
    // The starting points the settings dialog would hold, the names as they are.
    void holdStartingPoints(const QString& points);
    // Raw bytes of the session's score file, or an empty array when it cannot be opened, so
    // callers can compare exact contents including the CRLF line ends.
    QByteArray scoreFile();

    // Destroyed in cleanup() after the windows and the session, because the session reads and
    // writes its files inside this folder.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<WindowRegistry> windows_;
    // Every box the interceptor catches lands here, so tests check icon, title and text without a
    // modal box blocking the run.
    QList<ShownBox> boxes_;
};

void TestScoreEntryDialog::init()
{
    boxes_.clear();
    // This interceptor only records and returns no answer; cases that need a question answered
    // with Yes install their own, as okRecordsAcceptedSum does.
    SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes_.append(box); });
}

void TestScoreEntryDialog::cleanup()
{
    // The dialog and the main window are deleted while the session still exists, since the dialog
    // was registered against *session_; the registry, then the session, then the folder go next.
    if (windows_) {
        delete windows_->existing(WindowId::ScoreEntry);
        delete windows_->existing(WindowId::Main);
    }
    windows_.reset();
    session_.reset();
    dir_.reset();
    // Clearing the interceptor last keeps one case's box handling from leaking into the next.
    SetBoxInterceptorForTesting({});
}

// Writes the session files, loads the session and shows the dialog, waiting until it has
// the focus (focus and click behaviour depend on an active window).
void TestScoreEntryDialog::start(const SessionSettings& settings,
                                 const QList<HanchanRecord>& records)
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SessionStore store(dir_->path());
    store.WriteSettings(settings);
    // A default HanchanRecord goes first, which the file holds as the line "0,0,0,0,0,0,0" (see
    // okRecordsAcceptedSum); the given records follow it, numbered from 1.
    store.RewriteScoreFile(QList<HanchanRecord>{HanchanRecord{}} + records);

    // The session loads the settings and score file just written, so every case starts from a
    // known night.
    session_ = std::make_unique<Session>(dir_->path());
    session_->LoadSession();

    windows_ = std::make_unique<WindowRegistry>();
    // The main-window factory builds a bare widget; okRecordsAcceptedSum only needs it to exist
    // and become visible after OK.
    windows_->registerFactory(WindowId::Main, [] {
        auto* main = new QWidget;
        main->setObjectName(QStringLiteral("Form1"));
        return main;
    });
    // Registers the score-entry factory bound to this session; show() below creates the dialog
    // through it.
    RegisterScoreEntryDialog(*windows_, *session_);

    QWidget* shown = windows_->show(WindowId::ScoreEntry);
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QStringLiteral("Form3"));
    // Focus changes, Tab moves and clicks into fields behave as tested only once the dialog is the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(shown));
}

QLineEdit* TestScoreEntryDialog::field(int player)
{
    auto* found = dialog()->findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(player));
    // Q_ASSERT is compiled out when QT_NO_DEBUG is defined; there a missing field returns null
    // instead of stopping.
    Q_ASSERT(found);
    return found;
}

QPushButton* TestScoreEntryDialog::button(const QString& objectName)
{
    auto* found = dialog()->findChild<QPushButton*>(objectName);
    Q_ASSERT(found);
    return found;
}

QPushButton* TestScoreEntryDialog::key(const QString& caption)
{
    // The keypad is looked up by caption among buttons named "Command2(0)" to "Command2(29)"; an
    // unknown caption ends the whole run through qFatal, not just the case.
    for (int index = 0; index <= 29; ++index) {
        auto* candidate =
            dialog()->findChild<QPushButton*>(QStringLiteral("Command2(%1)").arg(index));
        if (candidate && candidate->text() == caption)
            return candidate;
    }
    qFatal("no keypad button %s", qPrintable(caption));
}

QString TestScoreEntryDialog::display()
{
    // Label5 shows the value composed on the keypad.
    return dialog()->findChild<QLabel*>(QStringLiteral("Label5"))->text();
}

void TestScoreEntryDialog::pressKeys(const QString& captions)
{
    // Captions are separated by spaces, so "10000 6000 800" is three clicks; an empty string gives
    // no clicks at all, which the "fresh dialog shows 0" row uses.
    for (const QString& caption : captions.split(u' ', Qt::SkipEmptyParts))
        QTest::mouseClick(key(caption), Qt::LeftButton);
}

// Types one hanchan into the fields and presses "OK".
void TestScoreEntryDialog::enter(const QStringList& texts)
{
    // All six fields are cleared first because keyClicks appends to existing text; texts.value()
    // yields an empty string past the list's end, so a four-item list leaves fields 5 and 6 blank.
    for (int player = 1; player <= 6; ++player) {
        field(player)->clear();
        QTest::keyClicks(field(player), texts.value(player - 1));
    }
    // Command1 is the OK button.
    QTest::mouseClick(button(QStringLiteral("Command1")), Qt::LeftButton);
}

void TestScoreEntryDialog::holdStartingPoints(const QString& points)
{
    // Starts from the night's settings, keeps the names the session holds, swaps in the starting
    // points and fills the in-memory settings without calling SaveSettings, so only the target the
    // dialog checks against changes.
    SessionSettings settings = session_->night().settings();
    settings.names = session_->settings().names();
    settings.startingPoints = points;
    session_->settings().fillFrom(settings);
}

QByteArray TestScoreEntryDialog::scoreFile()
{
    QFile file(session_->store().scoreFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestScoreEntryDialog::loadShowsNamesAndHidesUnnamedFields()
{
    start();
    // The sixth label shows an empty name, yet the label itself stays visible.
    const QStringList names = {"東家", "南家", "西家", "北家", "白", ""};
    for (int player = 1; player <= 6; ++player) {
        auto* label = dialog()->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(player));
        QVERIFY(label);
        QCOMPARE(label->text(), names[player - 1]);
        QVERIFY(label->isVisible());
        QCOMPARE(field(player)->text(), QString());
        // Six characters fit both "-16800" and "100000", the widest values the other cases type.
        QCOMPARE(field(player)->maxLength(), 6);
        QVERIFY(field(player)->alignment() & Qt::AlignRight);
    }
    QVERIFY(field(5)->isVisible());
    // Row 6 has no name, so its field is hidden while its label is not.
    QVERIFY(!field(6)->isVisible());
    QCOMPARE(display(), QStringLiteral("0"));
    QCOMPARE(dialog()->windowTitle(), QStringLiteral("点数入力"));
    QVERIFY(dialog()->windowFlags() & Qt::Tool);
    // Delete-on-close is what lets reopeningAfterOkKeepsKeypadButEmptiesFields wait for the closed
    // dialog to vanish and then get a fresh one.
    QVERIFY(dialog()->testAttribute(Qt::WA_DeleteOnClose));
}

void TestScoreEntryDialog::tabOrderRunsThroughFieldsThenOk()
{
    start();
    // QTRY_COMPARE polls because the first field may take the focus only after events are
    // processed.
    QTRY_COMPARE(QApplication::focusWidget(), field(1));
    // Tab skips the hidden sixth field, moves from the fifth to OK, then to the first keypad
    // button.
    const QStringList expected = {"Text1(2)", "Text1(3)", "Text1(4)",
                                  "Text1(5)", "Command1", "Command2(0)"};
    for (const QString& name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

// Each caption is a value at one digit position: different positions add up (10000+6000+800 =
// 16800), while a second value at the same position replaces the first (100, 900, 200 leaves 200).
void TestScoreEntryDialog::keypadComposes_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    QTest::newRow("fresh dialog shows 0") << ""
                                          << "0";
    QTest::newRow("sign on 0 changes nothing") << "+/-"
                                               << "0";
    QTest::newRow("three positions add up") << "10000 6000 800"
                                            << "16800";
    QTest::newRow("sign puts a minus in front") << "10000 6000 800 +/-"
                                                << "-16800";
    QTest::newRow("sign twice removes it") << "10000 6000 800 +/- +/-"
                                           << "16800";
    QTest::newRow("a position replaces, never adds") << "10000 30000"
                                                     << "30000";
    QTest::newRow("hundreds replace too") << "100 900 200"
                                          << "200";
    QTest::newRow("clear resets a negative value") << "10000 6000 800 +/- clear"
                                                   << "0";
    QTest::newRow("clear also drops the sign") << "10000 6000 800 +/- clear 1000"
                                               << "1000";
    QTest::newRow("sign after clear changes nothing") << "10000 +/- clear +/-"
                                                      << "0";
    // 90000+9000+900 = 99900, negated by the sign key to -99900.
    QTest::newRow("largest composable value") << "90000 9000 900 +/-"
                                              << "-99900";
}

void TestScoreEntryDialog::keypadComposes()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    // A fresh dialog per row, so each row composes from 0.
    start();
    pressKeys(keys);
    QCOMPARE(display(), shown);
}

void TestScoreEntryDialog::clickIntoFieldStartsFreshValue()
{
    start();
    // -16800 is composed on row 1, then clicking field 3 makes row 3 current and throws the
    // composed value and its sign away.
    pressKeys(QStringLiteral("10000 6000 800 +/-"));
    QTest::mouseClick(field(3), Qt::LeftButton);
    QCOMPARE(display(), QStringLiteral("0"));
    QVERIFY(dialog()->findChild<QRadioButton*>(QStringLiteral("Option1(3)"))->isChecked());
    // The sign went with the value: composing again gives a positive number.
    pressKeys(QStringLiteral("2000"));
    // Command3(0) confirms the composed value into the current row's field only: field 3 gets 2000
    // and field 1 stays blank.
    QTest::mouseClick(button(QStringLiteral("Command3(0)")), Qt::LeftButton);
    QCOMPARE(field(3)->text(), QStringLiteral("2000"));
    QCOMPARE(field(1)->text(), QString());
}

void TestScoreEntryDialog::tabIntoFieldKeepsComposedValue()
{
    start();
    pressKeys(QStringLiteral("10000 6000 800"));
    // Pressing a key took the focus away from the fields; the row stays as it was.
    QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QVERIFY(dialog()->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());

    // Tab focus, unlike a click, moves the current row to 3 without resetting the composed 16800.
    field(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field(2), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field(3));
    QVERIFY(dialog()->findChild<QRadioButton*>(QStringLiteral("Option1(3)"))->isChecked());
    QCOMPARE(display(), QStringLiteral("16800"));

    QTest::mouseClick(button(QStringLiteral("Command3(0)")), Qt::LeftButton);
    QCOMPARE(field(3)->text(), QStringLiteral("16800"));
    QCOMPARE(field(2)->text(), QString());
    // Confirming leaves the composed value on the display.
    QCOMPARE(display(), QStringLiteral("16800"));
}

void TestScoreEntryDialog::confirmRightAfterCreationFillsRowOneWithZero()
{
    start();
    // Row 1 is current and the display shows 0 from creation on, so confirming writes "0" into
    // field 1.
    QTest::mouseClick(button(QStringLiteral("Command3(0)")), Qt::LeftButton);
    QCOMPARE(field(1)->text(), QStringLiteral("0"));

    // A player confirmed with 0 took part: stored as 0, never as absent.
    QTest::keyClicks(field(2), QStringLiteral("50000"));
    QTest::keyClicks(field(3), QStringLiteral("30000"));
    QTest::keyClicks(field(4), QStringLiteral("20000"));
    QTest::mouseClick(button(QStringLiteral("Command1")), Qt::LeftButton);
    // 0+50000+30000+20000 = 100000 matches four times the default starting points and four players
    // took part, so no box is shown.
    QVERIFY(boxes_.isEmpty());
    // Players 5 and 6 are left blank and stored as 999, while the confirmed 0 of player 1 is
    // stored as 0.
    QVERIFY(scoreFile().endsWith("1,0,50000,30000,20000,999,999\r\n"));
    // Scores cells are addressed as (player row, hanchan column).
    QCOMPARE(test::Tables(*session_).scores().text(1, 1), QStringLiteral("0"));
}

void TestScoreEntryDialog::okRecordsAcceptedSum_data()
{
    QTest::addColumn<QString>("startingPoints");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("asked"); // other than four players: answered はい

    // Each row's line is what the file must hold for hanchan 1, and the cells are what the scores
    // table must show; every sum equals four times startingPoints, for example
    // 30000+25000+20000+15000+10000 = 100000 with five players, which is why that row is asked.
    QTest::newRow("four players, two blank")
        << "25000" << QStringList{"40000", "30000", "20000", "10000", "", ""}
        << QByteArray("1,40000,30000,20000,10000,999,999")
        << QStringList{"40000", "30000", "20000", "10000", "", ""} << false;
    QTest::newRow("five filled fields")
        << "25000" << QStringList{"30000", "25000", "20000", "15000", "10000", ""}
        << QByteArray("1,30000,25000,20000,15000,10000,999")
        << QStringList{"30000", "25000", "20000", "15000", "10000", ""} << true;
    QTest::newRow("one field holds the whole target")
        << "25000" << QStringList{"", "", "100000", "", "", ""}
        << QByteArray("1,999,999,100000,999,999,999") << QStringList{"", "", "100000", "", "", ""}
        << true;
    // 016800+33200+25000+25000 = 100000: the cell keeps the text as typed while the file stores
    // 16800.
    QTest::newRow("leading zero shown as typed, stored as the number")
        << "25000" << QStringList{"016800", "33200", "25000", "25000", "", ""}
        << QByteArray("1,16800,33200,25000,25000,999,999")
        << QStringList{"016800", "33200", "25000", "25000", "", ""} << false;
    QTest::newRow("negative score")
        << "25000" << QStringList{"-16800", "60000", "30000", "26800", "", ""}
        << QByteArray("1,-16800,60000,30000,26800,999,999")
        << QStringList{"-16800", "60000", "30000", "26800", "", ""} << false;
    // With 30000 held, the target becomes 120000 = 40000+40000+20000+20000.
    QTest::newRow("target follows the starting points in memory")
        << "30000" << QStringList{"40000", "40000", "20000", "20000", "", ""}
        << QByteArray("1,40000,40000,20000,20000,999,999")
        << QStringList{"40000", "40000", "20000", "20000", "", ""} << false;
}

void TestScoreEntryDialog::okRecordsAcceptedSum()
{
    QFETCH(QString, startingPoints);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, line);
    QFETCH(QStringList, cells);
    QFETCH(bool, asked);
    start();
    holdStartingPoints(startingPoints);
    // This interceptor answers Yes to any box, so the rows that ask about a head count other than
    // four still record.
    SetBoxInterceptorForTesting([this](const ShownBox& box) {
        boxes_.append(box);
        return BoxAnswer::Yes;
    });

    enter(typed);

    QCOMPARE(boxes_.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(boxes_[0].icon, BoxIcon::Question);
    // The whole file is the leading default line plus exactly one new hanchan line.
    QCOMPARE(scoreFile(), QByteArray("0,0,0,0,0,0,0\r\n") + line + "\r\n");
    for (int player = 1; player <= 6; ++player) {
        QCOMPARE(test::Tables(*session_).scores().text(player, 1), cells[player - 1]);
        // A cell is drawn red exactly when its text starts with a minus.
        QCOMPARE(test::Tables(*session_).scores().red(player, 1),
                 cells[player - 1].startsWith(u'-'));
        // Only players with a cell get a balance; blank players stay without one.
        QCOMPARE(session_->night().balance(player).has_value(), !cells[player - 1].isEmpty());
        QCOMPARE(field(player)->text(), QString());
    }
    // A recorded hanchan hides the dialog and shows the main window.
    QVERIFY(!dialog()->isVisible());
    QWidget* main = windows_->existing(WindowId::Main);
    QVERIFY(main && main->isVisible());
}

// Enter records from a field and from "OK" alike; on a keypad button it does not.
void TestScoreEntryDialog::enterRecords_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("records");

    QTest::newRow("in a field") << QStringLiteral("Text1(2)") << true;
    QTest::newRow("on OK") << QStringLiteral("Command1") << true;
    QTest::newRow("on a keypad button") << QStringLiteral("Command2(3)") << false;
}

void TestScoreEntryDialog::enterRecords()
{
    QFETCH(QString, focus);
    QFETCH(bool, records);
    start();
    // 40000+30000+20000+10000 = 100000 from four players, so Enter records with no box wherever it
    // is allowed to.
    const QStringList typed = {"40000", "30000", "20000", "10000"};
    for (int player = 1; player <= 4; ++player)
        QTest::keyClicks(field(player), typed[player - 1]);
    auto* target = dialog()->findChild<QWidget*>(focus);
    QVERIFY(target);
    // QTRY_COMPARE below waits until the requested focus has really arrived before Enter is sent.
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key_Return);

    // On failure this prints the first box's text; value(0) yields an empty box when none was
    // caught.
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0).text));
    QCOMPARE(session_->night().hanchanCount(), records ? 1 : 0);
    // Recording hides the dialog, so visibility is the reverse of whether a hanchan was recorded.
    QCOMPARE(dialog()->isVisible(), !records);
    if (records)
        QVERIFY(scoreFile().endsWith("1,40000,30000,20000,10000,999,999\r\n"));
}

// A field left blank for a player who ended on 0, or a 0 typed for the one who sat out,
// passes the sum check: both are asked about, naming who would be recorded as absent, and
// the default answer records nothing.
void TestScoreEntryDialog::otherThanFourPlayersAsks_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("named");    // in the question
    QTest::addColumn<QStringList>("notNamed"); // not in it

    // 50000+30000+20000 = 100000 from three players; the question must state the count and name
    // the blank players who would be stored absent, and must leave out those who played.
    QTest::newRow("three filled, the player on 0 left blank")
        << QStringList{"50000", "", "30000", "20000", "", ""} << QStringList{"3 人分", "南家", "白"}
        << QStringList{"東家", "北家"};
    // 50000+30000+20000+0+0 = 100000: both zeros count as players, so five take part and the
    // question names nobody as absent.
    QTest::newRow("five filled, one a 0")
        << QStringList{"50000", "30000", "20000", "0", "0", ""}
        << QStringList{"5 人分", "5 人が参加"} << QStringList{"東家", "白"};
}

void TestScoreEntryDialog::otherThanFourPlayersAsks()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, named);
    QFETCH(QStringList, notNamed);
    start();
    // The file snapshot taken before OK must come back unchanged, since the default answer records
    // nothing.
    const QByteArray before = scoreFile();

    enter(typed);

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].icon, BoxIcon::Question);
    QCOMPARE(boxes_[0].title, BoxTitle);
    // No is the default answer of the question.
    QVERIFY(!boxes_[0].yesIsDefault);
    for (const QString& part : named)
        QVERIFY2(boxes_[0].text.contains(part), qPrintable(boxes_[0].text));
    for (const QString& part : notNamed)
        QVERIFY2(!boxes_[0].text.contains(part), qPrintable(boxes_[0].text));
    QCOMPARE(scoreFile(), before);
    QCOMPARE(session_->night().hanchanCount(), 0);
    QVERIFY(dialog()->isVisible());
    // Refusing keeps every typed text so the user can correct it and press OK again.
    for (int player = 1; player <= 6; ++player)
        QCOMPARE(field(player)->text(), typed[player - 1]);
}

void TestScoreEntryDialog::okRefusesAndChangesNothing_data()
{
    QTest::addColumn<QString>("startingPoints");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("message"); // parts the box text must hold

    // With the default 25000, the target is 100000: 40000+30000+19900+10000 = 99900 is 100 short,
    // and 10100 instead gives 100 over.
    const QStringList sumBox = {"入力点数に誤りがあります。", "もう一度確認してください。"};
    QTest::newRow("sum 100 short of the target")
        << "25000" << QStringList{"40000", "30000", "19900", "10000", "", ""}
        << sumBox + QStringList{"合計は 99,900 点で、100,000 点に 100 点足りません。"};
    QTest::newRow("sum over the target")
        << "25000" << QStringList{"40000", "30000", "20000", "10100", "", ""}
        << sumBox + QStringList{"合計は 100,100 点で、100,000 点より 100 点多くなっています。"};
    // Holding 30000 raises the target to 120000, so the same 100000 is 20000 short.
    QTest::newRow("target is four times the starting points in memory")
        << "30000" << QStringList{"40000", "30000", "20000", "10000", "", ""}
        << sumBox + QStringList{"合計は 100,000 点で、120,000 点に 20,000 点足りません。"};
    // The row holds the letter O, not zeros; the message names the row, its player and the text as
    // typed.
    QTest::newRow("letters name the row")
        << "25000" << QStringList{"40000", "3OOOO", "20000", "10000", "", ""}
        << QStringList{"2人目（南家）", "3OOOO"};
    QTest::newRow("blank inside the number")
        << "25000" << QStringList{"40000", "30000", "20 000", "10000", "", ""}
        << QStringList{"3人目（西家）"};
    QTest::newRow("decimal point")
        << "25000" << QStringList{"40000", "30000", "20000", "9999.5", "", ""}
        << QStringList{"4人目（北家）"};
    QTest::newRow("lone minus") << "25000"
                                << QStringList{"40000", "30000", "20000", "10000", "-", ""}
                                << QStringList{"5人目（白）"};
    // 40000+30000+20000+9001+999 = 100000 passes the sum, but 999 is refused because the file
    // would read it back as absent.
    QTest::newRow("999 would read back as absent")
        << "25000" << QStringList{"40000", "30000", "20000", "9001", "999", ""}
        << QStringList{"5人目（白）", "999"};
    // Starting points that are not a number are refused, and the message quotes the held text.
    QTest::newRow("starting points not a number")
        << "２万" << QStringList{"40000", "30000", "20000", "10000", "", ""}
        << QStringList{"持ち点", "２万"};
}

void TestScoreEntryDialog::okRefusesAndChangesNothing()
{
    QFETCH(QString, startingPoints);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, message);
    start();
    holdStartingPoints(startingPoints);
    const QByteArray before = scoreFile();
    // Sets a keypad state before OK: 16000 composed on row 1, then a click into field 3 restarts
    // it, and 800 is composed on row 3; a refused OK must leave that state as it is.
    pressKeys(QStringLiteral("10000 6000"));
    QTest::mouseClick(field(3), Qt::LeftButton);
    pressKeys(QStringLiteral("800"));

    enter(typed);

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].icon, BoxIcon::Error);
    QCOMPARE(boxes_[0].title, BoxTitle);
    for (const QString& part : message)
        QVERIFY2(boxes_[0].text.contains(part), qPrintable(boxes_[0].text));
    // For the sum rows the box text is exactly the parts joined by blank lines; the other rows
    // check only that their parts appear.
    if (message[0] == QStringLiteral("入力点数に誤りがあります。"))
        QCOMPARE(boxes_[0].text, message.join(QStringLiteral("\n\n")));
    QCOMPARE(scoreFile(), before);
    // Nothing reached the tables: the first cell is empty and player 1 has no balance.
    QCOMPARE(test::Tables(*session_).scores().text(1, 1), QString());
    QVERIFY(!session_->night().balance(1).has_value());
    for (int player = 1; player <= 6; ++player)
        QCOMPARE(field(player)->text(), typed[player - 1]);
    QVERIFY(dialog()->isVisible());
    QCOMPARE(display(), QStringLiteral("800"));
    QVERIFY(dialog()->findChild<QRadioButton*>(QStringLiteral("Option1(3)"))->isChecked());
}

// The score file changes under the running session; "OK" must refuse without touching the
// tables, and the fields stay for another try.
void TestScoreEntryDialog::recordFailureKeepsFields_data()
{
    QTest::addColumn<QByteArray>("file");

    // A line that does not parse as a score record.
    QTest::newRow("malformed score file") << QByteArray("0,0,0,0,0,0,0\r\nthis,is,not,a,score\r\n");
    // 32767 is the largest qint16, so the next hanchan number would not fit.
    QTest::newRow("hanchan number would pass 32767")
        << QByteArray("0,0,0,0,0,0,0\r\n32767,25000,25000,25000,25000,999,999\r\n");
}

void TestScoreEntryDialog::recordFailureKeepsFields()
{
    QFETCH(QByteArray, file);
    start();
    {
        // Overwrites the file behind the running session; the scope closes it before OK is
        // pressed.
        QFile scores(session_->store().scoreFilePath());
        QVERIFY(scores.open(QIODevice::WriteOnly | QIODevice::Truncate));
        scores.write(file);
    }
    const QStringList typed = {"40000", "30000", "20000", "10000", "", ""};

    enter(typed);

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_[0].title, BoxTitle);
    QVERIFY(!boxes_[0].text.trimmed().isEmpty());
    // The file keeps exactly what was written, so OK neither appended nor repaired anything.
    QCOMPARE(scoreFile(), file);
    // The scores table keeps its eleven columns, the same count it shows with ten hanchans.
    QCOMPARE(test::Tables(*session_).scores().columnCount(), 11);
    QCOMPARE(test::Tables(*session_).scores().text(1, 1), QString());
    QVERIFY(!session_->night().balance(1).has_value());
    for (int player = 1; player <= 6; ++player)
        QCOMPARE(field(player)->text(), typed[player - 1]);
    QVERIFY(dialog()->isVisible());
}

void TestScoreEntryDialog::hanchanElevenWidensTable()
{
    QList<HanchanRecord> ten;
    // Ten four-player hanchans, each with the same 100000 split, and players 5 and 6 absent.
    for (qint16 n = 1; n <= 10; ++n)
        ten.append(HanchanRecord{n, {40000, 30000, 20000, 10000, AbsentScore, AbsentScore}});
    start(FourPlusOne(), ten);
    QCOMPARE(test::Tables(*session_).scores().columnCount(), 11);

    // Players 1, 2, 4 and 5 at 25000 each make 100000 from four players, so it records with no
    // box.
    enter({"25000", "25000", "", "25000", "25000", ""});

    QVERIFY(boxes_.isEmpty());
    const test::Tables tables(*session_);
    const test::GridReader table = tables.scores();
    // The eleventh hanchan adds a twelfth column, with a centred header in row 0.
    QCOMPARE(table.columnCount(), 12);
    QCOMPARE(table.text(0, 11), QStringLiteral("半荘 11"));
    QCOMPARE(table.alignment(0, 11), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(table.text(5, 11), QStringLiteral("25000"));
    // The blank players 3 and 6 are written as 999.
    QVERIFY(scoreFile().endsWith("\r\n11,25000,25000,999,25000,25000,999\r\n"));
}

void TestScoreEntryDialog::reopeningAfterOkKeepsKeypadButEmptiesFields()
{
    start();
    // Typing fills rows 1, 2 and 4 directly; the keypad composes 20000, a click into field 3
    // restarts it, and 20000 is composed again and confirmed into row 3, giving a sum of 100000.
    QTest::keyClicks(field(1), QStringLiteral("40000"));
    QTest::keyClicks(field(2), QStringLiteral("30000"));
    QTest::mouseClick(field(4), Qt::LeftButton);
    QTest::keyClicks(field(4), QStringLiteral("10000"));
    pressKeys(QStringLiteral("20000"));
    QTest::mouseClick(field(3), Qt::LeftButton);
    pressKeys(QStringLiteral("20000"));
    QTest::mouseClick(button(QStringLiteral("Command3(0)")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QVERIFY(!dialog()->isVisible());

    QWidget* same = dialog();
    // OK only hid the dialog, so showing it again returns the same widget, with emptied fields but
    // the keypad value and current row kept.
    QCOMPARE(windows_->show(WindowId::ScoreEntry), same);
    for (int player = 1; player <= 6; ++player)
        QCOMPARE(field(player)->text(), QString());
    QCOMPARE(display(), QStringLiteral("20000"));
    QVERIFY(dialog()->findChild<QRadioButton*>(QStringLiteral("Option1(3)"))->isChecked());

    // The close box discards all of it; the next showing starts afresh.
    QPointer<QWidget> closed = same;
    same->close();
    // Delete-on-close removes the widget once events run, so the guarded pointer is polled until
    // it turns null.
    QTRY_VERIFY(closed.isNull());
    windows_->show(WindowId::ScoreEntry);
    // The newly created dialog starts at 0 on row 1.
    QCOMPARE(display(), QStringLiteral("0"));
    QVERIFY(dialog()->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->isChecked());
}

// Entering hanchans one by one must leave the balances a restart would rebuild from the
// file, including ties, sit-outs and uma under tie rule 1.
void TestScoreEntryDialog::balancesEqualRebuildFromFile()
{
    SessionSettings settings = FourPlusOne();
    // A named sixth player, a rate, uma and tie rule 1, so ties, sit-outs and uma all feed the
    // balances.
    settings.names[5] = QStringLiteral("中");
    settings.rate = QStringLiteral("100");
    settings.umaFirst = QStringLiteral("1000");
    settings.umaSecond = QStringLiteral("500");
    settings.tieRule = QStringLiteral("1");
    start(settings);

    // Every hanchan sums to 100000 from exactly four players; the first and fifth hold ties, and
    // -5000 and -3500 give negative scores.
    const QList<QStringList> hanchans = {
        {"30000", "30000", "20000", "20000", "", ""}, {"40000", "", "30000", "20000", "", "10000"},
        {"-5000", "45000", "35000", "25000", "", ""}, {"", "30000", "25000", "25000", "20000", ""},
        {"25000", "25000", "25000", "25000", "", ""}, {"", "", "52300", "31200", "-3500", "20000"},
    };
    for (const QStringList& hanchan : hanchans) {
        enter(hanchan);
        QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0).text));
        // OK hides the dialog, so it is shown again before the next hanchan is typed.
        windows_->show(WindowId::ScoreEntry);
    }
    // Full-width digits, as an input method commits them.
    for (int player = 1; player <= 6; ++player)
        field(player)->clear();
    // 50000-10000+30000+30000 = 100000 as full-width digits and a full-width minus; the file line
    // checked below must hold them as ASCII numbers for hanchan 7.
    const QStringList wide = {"５００００", "－１００００", "", "３００００", "３００００", ""};
    for (int player = 1; player <= 6; ++player) {
        QInputMethodEvent commit;
        commit.setCommitString(wide[player - 1]);
        // Each field receives the committed text the way an input method delivers it, not as key
        // clicks.
        QApplication::sendEvent(field(player), &commit);
    }
    QTest::mouseClick(button(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0).text));
    QVERIFY(scoreFile().endsWith("\r\n7,50000,-10000,999,30000,30000,999\r\n"));

    // ReadNight builds the night from the files on disk, the way a restart would, to compare
    // against the night built up one OK at a time.
    const Night rebuilt = ReadNight(session_->store());
    const test::Tables rebuiltTables(rebuilt);
    const test::GridReader rebuiltScores = rebuiltTables.scores();
    const test::GridReader rebuiltMoney = rebuiltTables.money();
    for (int player = 1; player <= 6; ++player) {
        // The money table is read as (row 1, player column), while scores are read as (player row,
        // hanchan column).
        QCOMPARE(test::Tables(*session_).money().text(1, player), rebuiltMoney.text(1, player));
        QCOMPARE(test::Tables(*session_).money().red(1, player), rebuiltMoney.red(1, player));
        for (int column = 1; column <= 7; ++column) {
            QCOMPARE(test::Tables(*session_).scores().text(player, column),
                     rebuiltScores.text(player, column));
            QCOMPARE(test::Tables(*session_).scores().red(player, column),
                     rebuiltScores.red(player, column));
        }
    }
    QVERIFY(session_->night().balance(1).has_value());
}

void TestScoreEntryDialog::generatedNightsEnteredOneByOne_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<QString>("tieRule");
    QTest::addColumn<bool>("umaOn");

    // Each row varies the player count, the tie rule and whether uma is set.
    QTest::newRow("four players, tie rule 0") << 4 << QStringLiteral("0") << true;
    QTest::newRow("five players, tie rule 1") << 5 << QStringLiteral("1") << true;
    QTest::newRow("six players, uma off") << 6 << QStringLiteral("0") << false;
}

// Hanchans with many ties typed into the dialog one by one: the main window's tables then
// show exactly what the night built in one go from the file shows.
void TestScoreEntryDialog::generatedNightsEnteredOneByOne()
{
    QFETCH(int, players);
    QFETCH(QString, tieRule);
    QFETCH(bool, umaOn);

    SessionSettings settings;
    settings.names = {"一", "二", "三", "四", "五", "六"};
    // Names past the player count are cleared, leaving those players unnamed.
    for (int p = players; p < PlayerCount; ++p)
        settings.names[std::size_t(p)].clear();
    settings.tieRule = tieRule;
    if (!umaOn)
        settings.umaFirst = settings.umaSecond = QStringLiteral("0");
    start(settings);

    // Seeding with the player count makes each row's sequence the same on every run.
    QRandomGenerator random{quint32(players)};
    // The three picks come from these values; repeats such as 25000 make ties frequent.
    static constexpr int steps[] = {-5300, 9000, 15100, 25000, 25000, 29100, 30000, 41000};
    QList<HanchanRecord> records{HanchanRecord{}};
    for (int k = 1; k <= 24; ++k) {
        QStringList typed(PlayerCount);
        Scores scores;
        scores.fill(AbsentScore);
        QList<int> seats;
        for (int p = 0; p < players; ++p)
            seats.insert(random.bounded(int(seats.size()) + 1), p);
        int sum = 0;
        for (int t = 0; t < 4; ++t) {
            // Three scores are picked and the fourth makes the sum 100000; for example 25000,
            // 25000 and 41000 leave 9000.
            const int score = t < 3 ? steps[random.bounded(8)] : 100000 - sum;
            sum += score;
            scores[std::size_t(seats[t])] = score;
            typed[seats[t]] = QString::number(score);
        }
        // A fourth score equal to AbsentScore would be read back as absent, so that hanchan is
        // drawn again under the same number.
        if (scores[std::size_t(seats[3])] == AbsentScore) {
            --k;
            continue;
        }
        records.append({qint16(k), scores});
        // Shown before each entry, since every OK hides the dialog.
        windows_->show(WindowId::ScoreEntry);
        enter(typed);
        QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0).text));
    }

    // Builds the whole night in one pass from the expected records, leading default record
    // included, with default house rules.
    const Night whole = RebuildScoreboard(settings, HouseRules{}, records);
    const test::Tables wholeTables(whole);
    const test::GridReader scores = wholeTables.scores();
    const test::GridReader money = wholeTables.money();
    // The session's records, leading default record included, must equal the list built here.
    QCOMPARE(session_->night().records(), records);
    for (int c = 0; c < scores.columnCount(); ++c)
        for (int r = 0; r < scores.rowCount(); ++r) {
            QCOMPARE(test::Tables(*session_).scores().text(r, c), scores.text(r, c));
            QCOMPARE(test::Tables(*session_).scores().red(r, c), scores.red(r, c));
        }
    for (int c = 1; c <= PlayerCount; ++c) {
        QCOMPARE(test::Tables(*session_).money().text(1, c), money.text(1, c));
        QCOMPARE(test::Tables(*session_).money().red(1, c), money.red(1, c));
    }
}

// The dialog kept hidden across saved settings shows the new names and fields.
void TestScoreEntryDialog::namesFollowTheSettingsWhenShownAgain()
{
    start();
    // Field 5 gets text before the settings change, to show that hiding it also empties it.
    field(5)->setText(QStringLiteral("10000"));
    dialog()->hide();
    SessionSettings next = FourPlusOne();
    next.names = {"一", "二", "三", "四", "", "六"};
    // The saved names leave row 5 unnamed and name row 6 while the dialog stays hidden.
    session_->SaveSettings(next);

    windows_->show(WindowId::ScoreEntry);
    QCOMPARE(dialog()->findChild<QLabel*>(QStringLiteral("Label1(1)"))->text(),
             QStringLiteral("一"));
    QVERIFY(!field(5)->isVisible());
    QVERIFY(field(5)->text().isEmpty()); // a hidden field counts as absent
    QVERIFY(field(6)->isVisible());
}

// The line under the rows counts and sums the fields as they are typed or confirmed from
// the keypad, against four times the starting points the program holds.
void TestScoreEntryDialog::sumLineFollowsTheFields()
{
    start();
    auto* line = dialog()->findChild<QLabel*>(QStringLiteral("sumLine"));
    QVERIFY(line);
    // Before any input: zero players, a sum of 0 and the full 100,000 still missing.
    QCOMPARE(line->text(), QStringLiteral("0人 合計 0 / 100,000（あと 100,000）"));

    QTest::keyClicks(field(1), QStringLiteral("40000"));
    QTest::keyClicks(field(2), QStringLiteral("30000"));
    QTest::keyClicks(field(3), QStringLiteral("20000"));
    QCOMPARE(line->text(), QStringLiteral("3人 合計 90,000 / 100,000（あと 10,000）"));
    QTest::mouseClick(field(4), Qt::LeftButton);
    // The keypad composes 10000+1000 = 11000 for row 4, so confirming brings the sum to 101,000,
    // which is 1,000 over.
    pressKeys(QStringLiteral("10000 1000"));
    QTest::mouseClick(button(QStringLiteral("Command3(0)")), Qt::LeftButton);
    QCOMPARE(line->text(), QStringLiteral("4人 合計 101,000 / 100,000（1,000 多い）"));
    field(4)->clear();
    QTest::keyClicks(field(4), QStringLiteral("-"));
    // A lone minus is not a number, so the sum is unknown and the line names row 4.
    QCOMPARE(line->text(), QStringLiteral("4人 合計 ？ / 100,000（4人目が数字ではありません）"));
    // The typed digits are appended after the minus, giving -10000 and a sum of 80,000.
    QTest::keyClicks(field(4), QStringLiteral("10000"));
    QCOMPARE(line->text(), QStringLiteral("4人 合計 80,000 / 100,000（あと 20,000）"));

    // The target follows the held starting points when the dialog is shown again.
    dialog()->hide();
    // Holding 20000 makes the target 80,000, which the next showing picks up.
    holdStartingPoints(QStringLiteral("20000"));
    windows_->show(WindowId::ScoreEntry);
    QCOMPARE(line->text(), QStringLiteral("4人 合計 80,000 / 80,000（一致）"));

    // Recorded: the emptied fields count nothing.
    QTest::mouseClick(button(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(boxes_.isEmpty());
    QCOMPARE(line->text(), QStringLiteral("0人 合計 0 / 80,000（あと 80,000）"));
}

// The line takes room no control of the dialog uses, and its longest form fits it.
void TestScoreEntryDialog::sumLineSitsInTheGapAboveOk()
{
    SessionSettings six = FourPlusOne();
    six.names[5] = QStringLiteral("發");
    start(six);
    auto* line = dialog()->findChild<QLabel*>(QStringLiteral("sumLine"));
    // Five fields at -25000 and a lone minus in the sixth give the longest line: six players plus
    // the not-a-number note naming row 6.
    for (int player = 1; player <= 6; ++player)
        QTest::keyClicks(field(player),
                         player == 6 ? QStringLiteral("-") : QStringLiteral("-25000"));
    QCOMPARE(line->text(), QStringLiteral("6人 合計 ？ / 100,000（6人目が数字ではありません）"));
    QVERIFY(line->isVisible());
    // The text must fit the label's contents rectangle in both width and height.
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
    QVERIFY(line->fontMetrics().height() <= line->contentsRect().height());

    // The line must sit below the last field and above OK.
    QVERIFY(line->geometry().top() > field(6)->geometry().bottom());
    QVERIFY(line->geometry().bottom() < button(QStringLiteral("Command1"))->geometry().top());
    // No other visible direct child of the dialog may overlap the line; a failure names the
    // overlapping control.
    for (QWidget* control : dialog()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != line && control->isVisible())
            QVERIFY2(!control->geometry().intersects(line->geometry()),
                     qPrintable(control->objectName()));
    }
}

QTEST_MAIN(TestScoreEntryDialog)
#include "tst_score_entry_dialog.moc"
