// Widget tests of the score editor: real buttons and fields on the offscreen platform,
// a real session folder in a temporary directory, and the restart seen through the
// injected launcher and terminator instead of a new process.

#include "../../table_view.h"
#include "app/session.h"
#include "store/session_store.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/editor/score_editor.h"
#include "ui/wiring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace vesk;
using namespace vesk::ui;

namespace {

// The title every box from the editor carries.
const QString Title = QStringLiteral("ネモラＶｅｓｋ！");
// The whole text of the box for a sum that misses the target; saveChecks compares only its
// beginning.
const QString SumError = QStringLiteral("入力点数に誤りがあります。\n\nもう一度確認してください。");

// Hanchan k of a test session: four players with a spread that changes with k (player 4
// goes negative from hanchan 16 on), players 5 and 6 absent. Adds up to 4 × 25000.
HanchanRecord Hanchan(int k)
{
    // Player 1 gains 1000 per hanchan and player 4 loses the same, so the total stays 30000 +
    // 30000 + 25000 + 15000 = 100000. For k = 16, player 4 holds -1000.
    return {qint16(k),
            {30000 + 1000 * k, 30000, 25000, 15000 - 1000 * k, AbsentScore, AbsentScore}};
}

// The sentinel, then one record per number.
QList<HanchanRecord> Records(const QList<int>& numbers)
{
    // Index 0 holds an empty record, so hanchan n sits at index n and records[expected] addresses
    // it directly.
    QList<HanchanRecord> records{HanchanRecord{}};
    for (int n : numbers)
        records << Hanchan(n);
    return records;
}

// The in-memory settings with these names, as the settings dialog would hold them.
void HoldNames(Session& session, const QStringList& names)
{
    SessionSettings settings;
    for (int p = 0; p < PlayerCount; ++p)
        settings.names[std::size_t(p)] = names.value(p);
    // Only the in-memory settings change. The file the fixture wrote keeps its own names, which
    // the third row of opening relies on.
    session.settings().fillFrom(settings);
}

QList<int> Numbers(int count)
{
    QList<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers << n;
    return numbers;
}

QStringList FieldTexts(const HanchanRecord& record)
{
    QStringList texts;
    for (qint32 score : record.scores)
        texts << (score == AbsentScore ? QString() : QString::number(score));
    return texts;
}

// Keys for ASCII; what lies beyond arrives as a Japanese input method commits it.
void TypeInto(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        // ASCII characters go in as key clicks. Anything else, such as a full-width digit, cannot
        // pass through toLatin1, so it arrives as an input method commit event.
        if (ch.unicode() < 0x80) {
            QTest::keyClick(widget, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QCoreApplication::sendEvent(widget, &commit);
        }
    }
}

const QStringList FourNames{"東", "南", "西", "北", "", ""};
const QStringList SixNames{"東", "南", "西", "北", "春", "夏"};

// One session folder with the editor and a stand-in main window registered.
class EditorFixture {
public:
    explicit EditorFixture(const QList<HanchanRecord>& records,
                           const QStringList& names = FourNames)
    {
        QVERIFY(dir_.isValid());
        SessionStore store(dir_.path());
        SessionSettings settings;
        for (int p = 0; p < PlayerCount; ++p)
            settings.names[p] = names.value(p);
        store.WriteSettings(settings);
        // Settings and score file are on disk before the Session is built, so LoadSession reads
        // exactly this state.
        store.RewriteScoreFile(records);

        session = std::make_unique<Session>(dir_.path());
        // The launcher records the program and returns launchSucceeds instead of starting a
        // process. The terminator only counts calls, so a restart never ends the test run.
        session->setLauncher([this](const QString& program, const QStringList&, const QString&) {
            launched << program;
            return launchSucceeds;
        });
        session->setTerminator([this] { ++terminated; });
        session->LoadSession();

        windows.registerFactory(WindowId::Main, [] {
            auto* main = new QWidget;
            main->setObjectName(QStringLiteral("Form1"));
            return main;
        });
        RegisterScoreEditor(windows, *session);
        // Every box the editor would show lands in boxes and never reaches the screen; the
        // destructor removes the interceptor again.
        SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes << box; });
    }

    ~EditorFixture()
    {
        SetBoxInterceptorForTesting({});
        // The editor goes before the main window. existing() gives null for a window already
        // discarded, and deleting null does nothing.
        delete windows.existing(WindowId::Editor);
        delete windows.existing(WindowId::Main);
    }

    ScoreEditor* open() { return qobject_cast<ScoreEditor*>(windows.show(WindowId::Editor)); }
    ScoreEditor* editor() const
    {
        return qobject_cast<ScoreEditor*>(windows.existing(WindowId::Editor));
    }
    QWidget* mainWindow() const { return windows.existing(WindowId::Main); }

    template <typename T> T* find(const QString& name) const
    {
        // Warns and returns null when the editor is gone or the name is wrong, so the log names
        // the widget before the null is used.
        T* widget = editor() ? editor()->findChild<T*>(name) : nullptr;
        if (!widget)
            qWarning("no widget %s", qPrintable(name));
        return widget;
    }
    // The fields are named Text1(1) to Text1(6), one per player, counted from 1.
    QLineEdit* field(int p) const { return find<QLineEdit>(QStringLiteral("Text1(%1)").arg(p)); }
    QString indexText() const { return find<QLabel>(QStringLiteral("Label2"))->text(); }

    void click(const QString& button) const
    {
        QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
    }
    // '<' clicks Command3(0), the previous hanchan; any other character clicks Command4, the next
    // one.
    void page(const QString& moves) const
    {
        for (QChar move : moves)
            click(move == u'<' ? QStringLiteral("Command3(0)") : QStringLiteral("Command4"));
    }

    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int p = 1; p <= PlayerCount; ++p)
            texts << field(p)->text();
        return texts;
    }
    void type(const QStringList& texts) const
    {
        // Each field is cleared first, and players past the end of the list get empty text, so a
        // four-item list empties fields 5 and 6.
        for (int p = 1; p <= PlayerCount; ++p) {
            field(p)->clear();
            TypeInto(field(p), texts.value(p - 1));
        }
    }

    QByteArray scoreBytes() const
    {
        QFile file(session->store().scoreFilePath());
        // Gives empty bytes when the file cannot be opened, and any comparison with real content
        // then fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString folder() const { return dir_.path(); }

    std::unique_ptr<Session> session;
    WindowRegistry windows;
    QStringList launched;
    bool launchSucceeds = true;
    int terminated = 0;
    QList<ShownBox> boxes;

private:
    QTemporaryDir dir_;
};

// The score file's bytes with record `index` replaced.
QByteArray WithRecord(const QByteArray& bytes, int index, const HanchanRecord& record)
{
    // Splitting on '\n' leaves each line ending in '\r'. FormatRecord ends in "\r\n" like the
    // file's first line, so chopping the '\n' keeps the '\r'. The join then gives back the file
    // byte for byte except the one record.
    QList<QByteArray> lines = bytes.split('\n');
    lines[index] = SessionStore::FormatRecord(record).chopped(1);
    return lines.join('\n');
}

} // namespace

// A metatype so deleteButton_data can hold the answer the interceptor gives in a column.
Q_DECLARE_METATYPE(BoxAnswer)

class TestScoreEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opening_data();
    void opening();
    void paging_data();
    void paging();
    void correctionRewritesOnlyThatLine_data();
    void correctionRewritesOnlyThatLine();
    void saveChecks_data();
    void saveChecks();
    void editsAreLostOnPaging();
    void leavingWithoutSaving_data();
    void leavingWithoutSaving();
    void nothingRecordedOffersNothingToSave();
    void saveRefusedBySession_data();
    void saveRefusedBySession();
    void followsTheSessionAcrossANewSession();
    void failedRestartRebuildsFromTheFile();
    void restartShowsCorrectedBalances();
    void pagingKeys_data();
    void pagingKeys();
    void deleteButton_data();
    void deleteButton();
    void deleteButtonSitsClearOfTheRest();
    void sumLineFollowsTheFields();
};

void TestScoreEditor::opening_data()
{
    QTest::addColumn<QStringList>("fileNames");
    QTest::addColumn<QString>("memoryName5");
    QTest::addColumn<QString>("memoryName6");
    QTest::addColumn<bool>("field5Shown");
    QTest::addColumn<bool>("field6Shown");

    const QString none;
    QTest::newRow("four players: fields 5 and 6 hidden")
        << FourNames << none << none << false << false;
    QTest::newRow("six players") << SixNames << QString("春") << QString("夏") << true << true;
    // The file names six players, but memory holds no name for player 5. Field 5 hides and field
    // 6, whose name is held, shows.
    QTest::newRow("visibility follows the names held, not the file")
        << SixNames << none << QString("冬") << false << true;
}

void TestScoreEditor::opening()
{
    QFETCH(QStringList, fileNames);
    QFETCH(QString, memoryName5);
    QFETCH(QString, memoryName6);
    QFETCH(bool, field5Shown);
    QFETCH(bool, field6Shown);

    // Players 3 and 6 are absent and player 5 is negative, so the fields must show blanks and
    // "-1000".
    const HanchanRecord first{1, {52000, 31000, AbsentScore, 18000, -1000, AbsentScore}};
    EditorFixture f({HanchanRecord{}, first, Hanchan(2), Hanchan(3)}, fileNames);
    HoldNames(*f.session, fileNames.mid(0, 4) + QStringList{memoryName5, memoryName6});
    ScoreEditor* editor = f.open();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));

    QCOMPARE(editor->objectName(), QStringLiteral("Form6"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("点数エディタ"));
    // A tool window without a maximize box and with a fixed size.
    QVERIFY(editor->windowFlags() & Qt::Tool);
    QVERIFY(!(editor->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(editor->minimumSize(), editor->maximumSize());

    QCOMPARE(f.find<QLabel>("Label1(0)")->text(), QStringLiteral("半荘"));
    QCOMPARE(f.indexText(), QStringLiteral("1"));
    for (int p = 1; p <= PlayerCount; ++p)
        QCOMPARE(f.find<QLabel>(QStringLiteral("Label1(%1)").arg(p))->text(), fileNames[p - 1]);
    QCOMPARE(f.fieldTexts(), FieldTexts(first));
    for (int p = 1; p <= 4; ++p)
        QVERIFY(f.field(p)->isVisible());
    QCOMPARE(f.field(5)->isVisible(), field5Shown);
    QCOMPARE(f.field(6)->isVisible(), field6Shown);
    QCOMPARE(f.field(1)->maxLength(), 6);
    QVERIFY(f.field(1)->alignment() & Qt::AlignRight);

    // Captions carry the full-width space U+3000.
    QCOMPARE(f.find<QPushButton>("Command3(0)")->text(), QStringLiteral("←\u3000前半荘"));
    QCOMPARE(f.find<QPushButton>("Command4")->text(), QStringLiteral("次半荘\u3000→"));
    QCOMPARE(f.find<QPushButton>("Command2")->text(), QStringLiteral("キャンセル"));
    auto* change = f.find<QPushButton>("Command1");
    QCOMPARE(change->text(), QStringLiteral("変\u3000更"));
    QVERIFY(change->isDefault());
    // The change button is default and starts with the focus, so Enter saves at once.
    QCOMPARE(editor->focusWidget(), change);
}

void TestScoreEditor::paging_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("expected");

    // Paging stops at both ends and never wraps around.
    QTest::newRow("previous on hanchan 1 changes nothing") << Numbers(3) << "<" << 1;
    QTest::newRow("next stops at the last hanchan") << Numbers(3) << ">>>>" << 3;
    QTest::newRow("back and forth") << Numbers(5) << ">>><" << 3;
    QTest::newRow("fifty hanchans: next stops on 50") << Numbers(50) << QString(55, u'>') << 50;
    // With 75 hanchans no limit stops paging at 50; 80 steps forward end on 75.
    QTest::newRow("beyond fifty every hanchan is reachable")
        << Numbers(75) << QString(80, u'>') << 75;
}

void TestScoreEditor::paging()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, moves);
    QFETCH(int, expected);

    const QList<HanchanRecord> records = Records(numbers);
    EditorFixture f(records);
    QVERIFY(f.open());
    f.page(moves);

    QCOMPARE(f.indexText(), QString::number(expected));
    QCOMPARE(f.editor()->displayedIndex(), expected);
    // Because Records puts hanchan n at index n, records[expected] is exactly what the fields must
    // show.
    QCOMPARE(f.fieldTexts(), FieldTexts(records[expected]));
}

void TestScoreEditor::correctionRewritesOnlyThatLine_data()
{
    QTest::addColumn<bool>("byEnterKey");
    QTest::newRow("変　更 clicked") << false;
    QTest::newRow("Enter in a field") << true;
}

void TestScoreEditor::correctionRewritesOnlyThatLine()
{
    QFETCH(bool, byEnterKey);

    // Five hanchans plus the empty first record make six lines; one step forward shows hanchan 2.
    EditorFixture f(Records(Numbers(5)));
    const QByteArray before = f.scoreBytes();
    QVERIFY(f.open());
    f.page(">");
    f.type({"50000", "", "30000", "20000"}); // player 2's score emptied

    if (byEnterKey)
        QTest::keyClick(f.field(3), Qt::Key_Return);
    else
        f.click("Command1");

    QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.value(0).text));
    const HanchanRecord corrected{2, {50000, AbsentScore, 30000, 20000, AbsentScore, AbsentScore}};
    QCOMPARE(f.scoreBytes(), WithRecord(before, 2, corrected));
    // Six line breaks: the empty first record and five hanchans, so the save added no line and
    // dropped none.
    QCOMPARE(f.scoreBytes().count('\n'), 6);
    QCOMPARE(f.launched.size(), 1);
    QCOMPARE(f.terminated, 1);
    QVERIFY(!f.editor()->isVisible());
}

void TestScoreEditor::saveChecks_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<int>>("stored"); // empty: refused
    QTest::addColumn<QString>("box");       // the box's text, or its beginning

    const int absent = AbsentScore;
    // With six names held, fields 5 and 6 are visible and take typing, which the second row needs.
    QTest::newRow("sum matches") << QStringList{"40000", "30000", "20000", "10000", "", ""}
                                 << QList<int>{40000, 30000, 20000, 10000, absent, absent}
                                 << QString();
    // One field alone may hold the whole target: 100000 in field 5, with the other five absent,
    // passes.
    QTest::newRow("a single field holding the whole target")
        << QStringList{"", "", "", "", "100000", ""}
        << QList<int>{absent, absent, absent, absent, 100000, absent} << QString();
    // Full-width digits and the full-width minus read as their ASCII counterparts, so the fourth
    // field stores -10000.
    QTest::newRow("full-width digits and minus as an IME types them")
        << QStringList{"６００００", "３００００", "２００００", "－１００００", "", ""}
        << QList<int>{60000, 30000, 20000, -10000, absent, absent} << QString();
    QTest::newRow("sum 100 short is refused")
        << QStringList{"40000", "30000", "19900", "10000", "", ""} << QList<int>{} << SumError;
    // "2O000" holds a letter O in place of a zero. The message names the row, the player's name
    // and the text as typed.
    QTest::newRow("not a whole number names the row")
        << QStringList{"40000", "30000", "2O000", "10000", "", ""} << QList<int>{}
        << QStringLiteral("3人目（西）の点数「2O000」は整数ではありません。");
    // 99001 + 999 = 100000 meets the target, so the refusal comes from the value 999 itself.
    QTest::newRow("a typed 999 is refused even when the sum matches")
        << QStringList{"99001", "999", "", "", "", ""} << QList<int>{}
        << QStringLiteral("2人目（南）の点数 999 は記録できません。");
}

void TestScoreEditor::saveChecks()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, stored);
    QFETCH(QString, box);

    EditorFixture f(Records(Numbers(3)), SixNames);
    const QByteArray before = f.scoreBytes();
    QVERIFY(f.open());
    f.type(typed);
    f.click("Command1");

    // An empty list marks a refused row; otherwise it gives all six stored scores for hanchan 1.
    if (!stored.isEmpty()) {
        QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.value(0).text));
        HanchanRecord corrected{1, {}};
        std::copy(stored.begin(), stored.end(), corrected.scores.begin());
        QCOMPARE(f.scoreBytes(), WithRecord(before, 1, corrected));
        QCOMPARE(f.launched.size(), 1);
        return;
    }
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes[0].icon, BoxIcon::Error);
    QCOMPARE(f.boxes[0].title, Title);
    QVERIFY2(f.boxes[0].text.startsWith(box), qPrintable(f.boxes[0].text));
    // On refusal the file is untouched, nothing restarts, and the editor stays open with the typed
    // texts for the user to correct.
    QCOMPARE(f.scoreBytes(), before);
    QVERIFY(f.launched.isEmpty());
    QVERIFY(f.editor()->isVisible());
    QCOMPARE(f.fieldTexts(), typed);
}

void TestScoreEditor::editsAreLostOnPaging()
{
    const QList<HanchanRecord> records = Records(Numbers(5));
    EditorFixture f(records);
    QVERIFY(f.open());
    f.page(">");
    f.type({"12345", "", "1"});
    // Going forward and back reloads hanchan 2 from the session, so the typing is dropped without
    // any question.
    f.page("><");

    QCOMPARE(f.indexText(), QStringLiteral("2"));
    QCOMPARE(f.fieldTexts(), FieldTexts(records[2]));
}

void TestScoreEditor::leavingWithoutSaving_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("キャンセル hides and keeps the editor as left") << false;
    QTest::newRow("the close box discards the editor") << true;
}

void TestScoreEditor::leavingWithoutSaving()
{
    QFETCH(bool, closeBox);

    const QList<HanchanRecord> records = Records(Numbers(3));
    EditorFixture f(records);
    const QByteArray before = f.scoreBytes();
    QPointer<ScoreEditor> first = f.open();
    f.page(">");
    TypeInto(f.field(1), QStringLiteral("7"));
    const QStringList typed = f.fieldTexts();

    if (closeBox)
        first->close();
    else
        f.click("Command2");

    QVERIFY(f.mainWindow() && f.mainWindow()->isVisible());
    QCOMPARE(f.scoreBytes(), before);
    QVERIFY(f.launched.isEmpty());
    QVERIFY(f.boxes.isEmpty());
    if (closeBox)
        QTRY_VERIFY(first.isNull());
    else
        QVERIFY(!first->isVisible());

    ScoreEditor* again = f.open();
    // After キャンセル the same editor returns on hanchan 2 with the typing intact. After the close box
    // a new editor is built and starts on hanchan 1.
    QCOMPARE(again == first.data(), !closeBox);
    QCOMPARE(f.indexText(), closeBox ? QStringLiteral("1") : QStringLiteral("2"));
    QCOMPARE(f.fieldTexts(), closeBox ? FieldTexts(records[1]) : typed);
}

void TestScoreEditor::nothingRecordedOffersNothingToSave()
{
    // Only the empty first record is written, so there is nothing to page through or save.
    EditorFixture f(Records({}));
    const QByteArray before = f.scoreBytes();
    ScoreEditor* editor = f.open();
    QVERIFY(QTest::qWaitForWindowExposed(editor));

    auto* note = f.find<QLabel>("noRecordNote");
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("記録された半荘はまだありません。"));
    QCOMPARE(f.indexText(), QString());
    QVERIFY(!f.find<QPushButton>("Command1")->isEnabled());
    for (int p = 1; p <= 4; ++p) {
        QVERIFY(!f.field(p)->isEnabled());
        QVERIFY(f.field(p)->text().isEmpty());
    }

    // Clicking the disabled change button, paging and pressing Enter must each leave the file
    // alone and raise no box.
    f.click("Command1");
    f.page("><");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.scoreBytes(), before);
    QVERIFY(f.launched.isEmpty());
    QVERIFY(f.boxes.isEmpty());

    f.click("Command2");
    QVERIFY(f.mainWindow()->isVisible());
}

void TestScoreEditor::saveRefusedBySession_data()
{
    QTest::addColumn<QByteArray>("fileAtSave");
    QTest::addColumn<QString>("says");
    // A valid file: the empty first record and hanchans 1 and 2, as the fixture wrote them.
    const QByteArray three = "0,0,0,0,0,0,0\r\n" + SessionStore::FormatRecord(Hanchan(1)) +
                             SessionStore::FormatRecord(Hanchan(2));
    // An "x" in place of player 1's score makes the file unreadable, and the box names the score
    // file.
    QTest::newRow("the file no longer reads")
        << QByteArray("0,0,0,0,0,0,0\r\n1,x,30000,25000,14000,999,999\r\n")
        << QStringLiteral("veskten.qrl");
    // Hanchan 3 is present but differs from what the editor loaded.
    QTest::newRow("the hanchan shown was changed on disk")
        << three + SessionStore::FormatRecord({3, {100000, 0, 0, 0, AbsentScore, AbsentScore}})
        << QStringLiteral("エディタ");
    // Only two hanchans remain, so the hanchan 3 being shown no longer exists.
    QTest::newRow("the file is shorter than the hanchan shown")
        << three << QStringLiteral("第3半荘");
}

void TestScoreEditor::saveRefusedBySession()
{
    QFETCH(QByteArray, fileAtSave);
    QFETCH(QString, says);

    EditorFixture f(Records(Numbers(3)));
    QVERIFY(f.open());
    f.page(">>");
    const QStringList typed{"50000", "30000", "20000", "", "", ""};
    f.type(typed);

    // The file is rewritten after the editor loaded it and before the save, so the editor and the
    // disk disagree at the moment of saving.
    QFile file(f.session->store().scoreFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fileAtSave);
    file.close();
    f.click("Command1");

    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes[0].title, Title);
    QVERIFY2(f.boxes[0].text.contains(says), qPrintable(f.boxes[0].text));
    QCOMPARE(f.scoreBytes(), fileAtSave);
    QVERIFY(f.launched.isEmpty());
    QVERIFY(f.editor()->isVisible());
    // The editor stays on hanchan 3 with the typing kept, so the user can try again.
    QCOMPARE(f.indexText(), QStringLiteral("3"));
    QCOMPARE(f.fieldTexts(), typed);
}

// The editor is left open (hidden) across a new session: when shown again it shows the
// new night, and a correction writes what it shows, not the old session's hanchan.
void TestScoreEditor::followsTheSessionAcrossANewSession()
{
    EditorFixture f(Records(Numbers(3)));
    QVERIFY(f.open());
    f.click("Command2"); // キャンセル: hidden, kept
    // While the editor is hidden, a new session begins with new names and one recorded hanchan.
    f.session->StartNewSession();
    SessionSettings next;
    next.names = {"一", "二", "三", "四", "", ""};
    f.session->SaveSettings(next);
    const Scores fresh{45000, 25000, 20000, 10000, AbsentScore, AbsentScore};
    f.session->RecordHanchan(fresh, {});

    QVERIFY(f.open());
    QCOMPARE(f.indexText(), QStringLiteral("1"));
    QCOMPARE(f.fieldTexts(), FieldTexts({1, fresh}));
    QCOMPARE(f.find<QLabel>("Label1(1)")->text(), QStringLiteral("一"));
    f.page(">");
    QCOMPARE(f.indexText(), QStringLiteral("1")); // there is no hanchan 2 any more

    f.type({"45000", "25000", "10000", "20000"});
    f.click("Command1");
    QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.value(0).text));
    const QList<HanchanRecord> onDisk = f.session->store().ReadHanchanRecords();
    // The empty first record and the one new hanchan remain. The correction replaced hanchan 1 of
    // the new night, and nothing of the old three came back.
    QCOMPARE(onDisk.size(), 2);
    QCOMPARE(onDisk[1].scores, (Scores{45000, 25000, 10000, 20000, AbsentScore, AbsentScore}));

    // A hanchan recorded while the editor is shown appears in it at once.
    EditorFixture g(Records(Numbers(2)));
    QVERIFY(g.open());
    // Three steps from hanchan 1 stop at 2, the last one.
    g.page(">>>");
    QCOMPARE(g.indexText(), QStringLiteral("2"));
    g.session->RecordHanchan(Hanchan(3).scores, {});
    g.page(">");
    // A hanchan recorded while the editor is open extends paging at once.
    QCOMPARE(g.indexText(), QStringLiteral("3"));
    // A new session while it is shown: nothing left to save.
    g.session->StartNewSession();
    QVERIFY(!g.find<QPushButton>("Command1")->isEnabled());
    QVERIFY(g.find<QLabel>("noRecordNote")->isVisible());
}

void TestScoreEditor::failedRestartRebuildsFromTheFile()
{
    EditorFixture f(Records(Numbers(3)));
    // A launcher that fails: the correction is written, but without a new process the program must
    // not end itself.
    f.launchSucceeds = false;
    QPointer<ScoreEditor> editor = f.open();
    f.type({"70000", "10000", "10000", "10000"});
    f.click("Command1");

    QCOMPARE(f.launched.size(), 1);
    QCOMPARE(f.terminated, 0);
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes[0].title, Title);
    // The correction is on disk although the restart failed.
    QCOMPARE(f.session->store().ReadHanchanRecords().at(1).scores[0], 70000);
    // What the main window shows now matches the file, as after a restart.
    QCOMPARE(test::Tables(*f.session).scores().text(1, 1), QStringLiteral("70000"));
    QVERIFY(f.mainWindow() && f.mainWindow()->isVisible());
    // The editor is discarded, and the deletion happens later, hence the waiting check.
    QTRY_VERIFY(editor.isNull());
}

void TestScoreEditor::restartShowsCorrectedBalances()
{
    EditorFixture f(Records(Numbers(5)));
    const std::optional<qint32> balanceBefore = f.session->night().balance(2);
    QVERIFY(f.open());
    f.page(">");
    f.type({"50000", "", "30000", "20000"});
    f.click("Command1");
    QCOMPARE(f.terminated, 1);

    // What the new process does on start: a fresh session on the same folder.
    Session restarted(f.folder());
    restarted.LoadSession();

    QList<HanchanRecord> corrected = Records(Numbers(5));
    corrected[2].scores = {50000, AbsentScore, 30000, 20000, AbsentScore, AbsentScore};
    // The expected night is rebuilt on its own from the file's settings, default house rules and
    // the corrected records, without going through the editor.
    const Night expected =
        RebuildScoreboard(SessionStore(f.folder()).ReadSettings(), HouseRules{}, corrected);

    for (int p = 1; p <= PlayerCount; ++p)
        QCOMPARE(restarted.night().balance(p), expected.balance(p));
    // Emptying player 2's score must change that balance, so the equal balances above are not
    // equal by accident.
    QVERIFY(restarted.night().balance(2) != balanceBefore);
    // Row 2 is hanchan 2 and column 2 is player 2; the emptied score shows as empty text.
    QCOMPARE(test::Tables(restarted).scores().text(2, 2), QString()); // the emptied field
    QCOMPARE(test::Tables(restarted).scores().text(1, 2), QStringLiteral("50000"));
}

void TestScoreEditor::pagingKeys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("inField"); // the focus in a score field, else on 変　更
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    // With 30 hanchans, Page keys move ten and stop at the ends: 25 + 10 stops at 30, and 4 - 10
    // stops at 1.
    QTest::newRow("Home: the first") << 14 << false << int(Qt::Key_Home) << 1;
    QTest::newRow("End: the last") << 1 << false << int(Qt::Key_End) << 30;
    QTest::newRow("Page Down: ten on") << 3 << false << int(Qt::Key_PageDown) << 13;
    QTest::newRow("Page Down stops at the last") << 25 << false << int(Qt::Key_PageDown) << 30;
    QTest::newRow("Page Up: ten back") << 14 << false << int(Qt::Key_PageUp) << 4;
    QTest::newRow("Page Up stops at the first") << 4 << false << int(Qt::Key_PageUp) << 1;
    QTest::newRow("Page Down from a score field") << 1 << true << int(Qt::Key_PageDown) << 11;
    // Inside a field, Home belongs to the text cursor, so of these keys only Page Up and Page Down
    // page there.
    QTest::newRow("Home in a score field moves only the text cursor")
        << 14 << true << int(Qt::Key_Home) << 14;
}

void TestScoreEditor::pagingKeys()
{
    QFETCH(int, from);
    QFETCH(bool, inField);
    QFETCH(int, key);
    QFETCH(int, expected);

    const QList<HanchanRecord> records = Records(Numbers(30));
    EditorFixture f(records);
    ScoreEditor* editor = f.open();
    // Key events need an active window, so the test waits for activation, not just exposure.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    editor->showHanchan(from);
    QCOMPARE(f.indexText(), QString::number(from));
    QWidget* focus = inField ? static_cast<QWidget*>(f.field(2)) : f.find<QPushButton>("Command1");
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());
    if (inField)
        f.field(2)->setCursorPosition(3);

    QTest::keyClick(focus, Qt::Key(key));

    QCOMPARE(f.indexText(), QString::number(expected));
    QCOMPARE(f.fieldTexts(), FieldTexts(records[expected]));
    if (inField && expected == from)
        QCOMPARE(f.field(2)->cursorPosition(), 0);
}

void TestScoreEditor::deleteButton_data()
{
    QTest::addColumn<int>("hanchans");
    QTest::addColumn<int>("shown");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<bool>("changedOnDisk");
    QTest::addColumn<int>("shownAfter"); // 0: nothing left to show

    QTest::newRow("a middle one: the next one moves into its place")
        << 5 << 2 << BoxAnswer::Default << false << 2;
    QTest::newRow("the last: the new last one shown") << 5 << 5 << BoxAnswer::Default << false << 4;
    QTest::newRow("the only one: nothing left") << 1 << 1 << BoxAnswer::Default << false << 0;
    QTest::newRow("いいえ: nothing changes") << 5 << 2 << BoxAnswer::No << false << 2;
    // The answer is yes, but the file on disk differs from what the editor loaded, so a second
    // box, an error, refuses the deletion.
    QTest::newRow("changed on disk meanwhile: refused with a box")
        << 5 << 2 << BoxAnswer::Yes << true << 2;
}

void TestScoreEditor::deleteButton()
{
    QFETCH(int, hanchans);
    QFETCH(int, shown);
    QFETCH(BoxAnswer, answer);
    QFETCH(bool, changedOnDisk);
    QFETCH(int, shownAfter);

    EditorFixture f(Records(Numbers(hanchans)));
    // This replaces the fixture's interceptor, still collecting boxes, and gives the row's answer
    // to the question; the fixture's destructor clears it.
    SetBoxInterceptorForTesting([&](const ShownBox& box) {
        f.boxes << box;
        return answer;
    });
    QVERIFY(f.open());
    f.editor()->showHanchan(shown);
    if (changedOnDisk) {
        QList<HanchanRecord> other = Records(Numbers(hanchans));
        // The shown hanchan gets different scores on disk while the editor still holds the ones it
        // loaded.
        other[shown] = {qint16(shown), {100000, 0, 0, 0, AbsentScore, AbsentScore}};
        f.session->store().RewriteScoreFile(other);
    }
    // The snapshot comes after any change on disk, so a refusal is checked against the file as
    // changed.
    const QByteArray before = f.scoreBytes();

    f.click("deleteHanchan");

    // Removal needs an answer other than いいえ and an unchanged file; the default answer counts as
    // yes.
    const bool removed = answer != BoxAnswer::No && !changedOnDisk;
    QCOMPARE(f.boxes.size(), changedOnDisk ? 2 : 1);
    QCOMPARE(f.boxes[0].icon, BoxIcon::Question);
    QCOMPARE(f.boxes[0].title, Title);
    const HanchanRecord gone = Hanchan(shown);
    QVERIFY2(
        f.boxes[0].text.startsWith(
            QStringLiteral("第%1半荘を削除します。\n\n東 %2\u3000").arg(shown).arg(gone.scores[0])),
        qPrintable(f.boxes[0].text));
    // The note that later hanchans move up shows only when the removed hanchan is not the last.
    QCOMPARE(f.boxes[0].text.contains(QStringLiteral("繰り上がります")), shown < hanchans);
    if (changedOnDisk) {
        QCOMPARE(f.boxes[1].icon, BoxIcon::Error);
        QVERIFY(f.boxes[1].text.contains(QStringLiteral("削除を中止")));
    }
    if (!removed) {
        QCOMPARE(f.scoreBytes(), before);
        // A refusal leaves no archive folder, since archiving happens only together with removal.
        QVERIFY(!QFileInfo::exists(f.session->archiveFolder()));
        QCOMPARE(f.indexText(), QString::number(shown));
        return;
    }

    // The file renumbered 1, 2, 3 …, the old file in the archive, no restart.
    QList<HanchanRecord> expected = Records(Numbers(hanchans));
    // Removing index shown moves the later records down one, and renumbering them from shown on
    // restores 1, 2, 3. Removing 2 of 5 leaves four hanchans, and the old hanchan 3 is now number
    // 2.
    expected.removeAt(shown);
    for (int k = shown; k < expected.size(); ++k)
        expected[k].number = qint16(k);
    QCOMPARE(f.session->store().ReadHanchanRecords(), expected);
    const QStringList archives =
        QDir(f.session->archiveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // One archive subfolder, holding the score file exactly as it was before the deletion.
    QCOMPARE(archives.size(), 1);
    QFile archived(QDir(f.session->archiveFolder()).filePath(archives[0] + "/veskten.qrl"));
    QVERIFY(archived.open(QIODevice::ReadOnly));
    QCOMPARE(archived.readAll(), before);
    // Deleting does not restart, and the editor stays open.
    QVERIFY(f.launched.isEmpty());
    QVERIFY(f.editor()->isVisible());

    if (shownAfter == 0) {
        QVERIFY(f.find<QLabel>("noRecordNote")->isVisible());
        QVERIFY(!f.find<QPushButton>("deleteHanchan")->isEnabled());
        return;
    }
    QCOMPARE(f.indexText(), QString::number(shownAfter));
    QCOMPARE(f.fieldTexts(), FieldTexts(expected[shownAfter]));
}

void TestScoreEditor::deleteButtonSitsClearOfTheRest()
{
    EditorFixture f(Records(Numbers(3)), SixNames);
    ScoreEditor* editor = f.open();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto* remove = f.find<QPushButton>("deleteHanchan");
    QCOMPARE(remove->text(), QStringLiteral("この半荘を削除"));
    QCOMPARE(remove->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!remove->isDefault());

    // Inside the window, its caption whole, touching no other control.
    QVERIFY(editor->rect().contains(remove->geometry()));
    // At least its size hint wide, so the caption is not cut off.
    QVERIFY(remove->width() >= remove->sizeHint().width());
    // Only visible direct children are compared, so controls that are hidden are not checked for
    // overlap.
    for (QWidget* other : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != remove && other->isVisible())
            QVERIFY2(!other->geometry().intersects(remove->geometry()),
                     qPrintable(other->objectName()));
    }
}

// Under the fields, their count and sum against the target the save checks: four times
// the starting points of the file's settings, whatever the program holds in memory.
void TestScoreEditor::sumLineFollowsTheFields()
{
    EditorFixture f(Records({1, 2}));
    SessionSettings held = f.session->night().settings();
    // The memory holds 30000, yet the target must stay 100,000, not the 120,000 that 30000 would
    // give, because it comes from the file's settings.
    held.startingPoints = QStringLiteral("30000");
    f.session->settings().fillFrom(held);
    QVERIFY(f.open());
    auto* line = f.find<QLabel>(QStringLiteral("sumLine"));
    QVERIFY(line && line->isVisible());
    // Hanchan 1 holds 31000 + 30000 + 25000 + 14000 = 100,000.
    QCOMPARE(line->text(), QStringLiteral("4人 合計 100,000 / 100,000（一致）"));

    f.field(1)->clear();
    TypeInto(f.field(1), QStringLiteral("31500"));
    // 31500 in place of 31000 gives 100,500, which is 500 over.
    QCOMPARE(line->text(), QStringLiteral("4人 合計 100,500 / 100,000（500 多い）"));
    f.field(4)->clear();
    // Clearing field 4 drops 14000 and one player: 86,500, with 13,500 to go.
    QCOMPARE(line->text(), QStringLiteral("3人 合計 86,500 / 100,000（あと 13,500）"));
    f.page(QStringLiteral(">"));
    // Paging to hanchan 2 reloads its fields: 32000 + 30000 + 25000 + 13000 = 100,000.
    QCOMPARE(line->text(), QStringLiteral("4人 合計 100,000 / 100,000（一致）"));

    // In the gap between the fields and the buttons, clear of every control.
    QVERIFY(line->geometry().top() > f.field(1)->geometry().bottom());
    QVERIFY(line->geometry().bottom() <
            f.find<QPushButton>(QStringLiteral("Command1"))->geometry().top());
    for (QWidget* control : f.editor()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != line && control->isVisible())
            QVERIFY2(!control->geometry().intersects(line->geometry()),
                     qPrintable(control->objectName()));
    }

    // Nothing left to edit: the line gives way to the note.
    f.session->StartNewSession();
    // A new session leaves no hanchan, and the line hides.
    QVERIFY(!line->isVisible());
}

QTEST_MAIN(TestScoreEditor)
#include "tst_score_editor.moc"
