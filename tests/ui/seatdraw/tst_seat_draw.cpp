// The seat-draw dialog driven through its real widgets on the offscreen platform, with a
// seeded generator and the spin stepped by hand; the deal's fairness is measured on the
// deal function alone.
#include "app/session.h"
#include "ui/common/error_box.h"
#include "ui/common/window_registry.h"
#include "ui/seatdraw/seat_deal.h"
#include "ui/seatdraw/seat_draw_dialog.h"
#include "ui/wiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

using namespace vesk;
using namespace vesk::ui;

namespace {

// Each list has one entry per name box, and an empty QString marks a blank box. FourNames leaves
// boxes 5 and 6 blank, FiveNames only box 6, and SixthWithoutFifth only box 5. The last one shows
// that each box's visibility follows its own name rather than a count of names.
const QStringList FourNames{QStringLiteral("亜"),
                            QStringLiteral("伊"),
                            QStringLiteral("宇"),
                            QStringLiteral("江"),
                            QString(),
                            QString()};
const QStringList FiveNames{QStringLiteral("亜"), QStringLiteral("伊"), QStringLiteral("宇"),
                            QStringLiteral("江"), QStringLiteral("尾"), QString()};
const QStringList SixNames{QStringLiteral("亜"), QStringLiteral("伊"), QStringLiteral("宇"),
                           QStringLiteral("江"), QStringLiteral("尾"), QStringLiteral("加")};
const QStringList SixthWithoutFifth{QStringLiteral("亜"),
                                    QStringLiteral("伊"),
                                    QStringLiteral("宇"),
                                    QStringLiteral("江"),
                                    QString(),
                                    QStringLiteral("加")};

// Returns first to last inclusive, for example Range(1, 4) gives {1, 2, 3, 4}. An empty list comes
// back when last < first.
QList<int> Range(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values.append(v);
    return values;
}

// A session folder with the given names in the in-memory settings, and a registry that
// knows the seat draw and a stand-in main window.
class Harness {
public:
    // The names are set after LoadSession, so they are what the in-memory settings hold when the
    // dialog first opens. The box interceptor appends each box the code would show to boxes, so a
    // test can assert that none or exactly one appeared.
    explicit Harness(const QStringList& names)
    {
        session.LoadSession();
        setNames(names);
        windows.registerFactory(WindowId::Main, [] {
            auto* main = new QWidget;
            main->setObjectName(QStringLiteral("Form1"));
            return main;
        });
        RegisterSeatDraw(windows, session);
        SetBoxInterceptorForTesting([this](const ShownBox& box) { boxes.append(box); });
    }
    // The interceptor is reset first because its lambda captures this. The registry may still hold
    // the seat draw and main windows, and both are deleted. A window already closed and dropped
    // from the registry gives a null pointer here, and deleting null does nothing.
    ~Harness()
    {
        SetBoxInterceptorForTesting({});
        delete windows.existing(WindowId::SeatDraw);
        delete windows.existing(WindowId::Main);
    }

    // Always fills all six slots. names.value(i) gives an empty string past the end of the list,
    // so a shorter list leaves the remaining slots blank. fillFrom changes only the session's
    // in-memory settings.
    void setNames(const QStringList& names)
    {
        SessionSettings settings;
        for (int i = 0; i < 6; ++i)
            settings.names[std::size_t(i)] = names.value(i);
        session.settings().fillFrom(settings);
    }

    // show either creates the registered dialog or returns the existing one. qobject_cast yields
    // null if the window is not a SeatDrawDialog, and then no generator is set. The harness's
    // generator is handed over on every open, and it outlives the dialog because the destructor
    // body deletes the windows before the members are destroyed.
    SeatDrawDialog* open()
    {
        auto* dialog = qobject_cast<SeatDrawDialog*>(windows.show(WindowId::SeatDraw));
        if (dialog)
            dialog->setRandomGenerator(&random);
        return dialog;
    }

    // dir must be declared before session. Members are built in declaration order, so the
    // temporary folder exists when session takes its path.
    QTemporaryDir dir;
    Session session{dir.path()};
    WindowRegistry windows;
    // A fixed seed makes every spin and deal repeat exactly from run to run.
    QRandomGenerator random{20240601};
    QList<ShownBox> boxes;
};

// Controls are found by object name with a 1-based index in parentheses, so "Combo1(3)" is the
// third name box. findChild returns null for an unknown name, and the callers dereference the
// result without checking.
QComboBox* NameBox(QWidget* dialog, int i)
{
    return dialog->findChild<QComboBox*>(QStringLiteral("Combo1(%1)").arg(i));
}
QWidget* Tile(QWidget* dialog, int i)
{
    return dialog->findChild<QWidget*>(QStringLiteral("Image1(%1)").arg(i));
}
QPushButton* Command(QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("Command1"));
}
QTimer* SpinTimer(QWidget* dialog)
{
    return dialog->findChild<QTimer*>(QStringLiteral("Timer1"));
}

// Reads the "face" property of tiles 1 to 6 in order, so element 0 belongs to tile 1.
QList<int> Faces(QWidget* dialog)
{
    QList<int> faces;
    for (int i = 1; i <= 6; ++i)
        faces.append(Tile(dialog, i)->property("face").toInt());
    return faces;
}

// Uses isHidden, which reports only an explicit hide. The result therefore does not depend on
// whether the dialog itself is on screen.
QList<int> ShownTiles(QWidget* dialog)
{
    QList<int> shown;
    for (int i = 1; i <= 6; ++i)
        if (!Tile(dialog, i)->isHidden())
            shown.append(i);
    return shown;
}

// Entries missing past the end of the list become empty text, so a four-name list empties boxes 5
// and 6.
void TypeNames(QWidget* dialog, const QStringList& names)
{
    for (int i = 1; i <= 6; ++i)
        NameBox(dialog, i)->setEditText(names.value(i - 1));
}

// The one button serves as both Start and Stop. Its caption switches with each press.
void Press(QWidget* dialog)
{
    QTest::mouseClick(Command(dialog), Qt::LeftButton);
}

} // namespace

class TestSeatDraw : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void window();
    void opening_data();
    void opening();
    void deal_data();
    void deal();
    void namesCheck_data();
    void namesCheck();
    void enterPressesTheButton();
    void reopenAfterCloseBox();
    void repeatedNameWarning_data();
    void repeatedNameWarning();
    void dealIsFair_data();
    void dealIsFair();
    void takingTurns_data();
    void takingTurns();
};

void TestSeatDraw::window()
{
    Harness h(FourNames);
    SeatDrawDialog* dialog = h.open();
    QVERIFY(dialog);
    // The object name, title, flags and geometry are fixed values. Any layout change shows up here
    // first.
    QCOMPARE(dialog->objectName(), QStringLiteral("Form4"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("場所決め"));
    QVERIFY(dialog->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->size(), QSize(495, 183));
    // Minimum equal to maximum means the window cannot be resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QCOMPARE(dialog->pos(), QPoint(177, 254));
    QCOMPARE(Tile(dialog, 6)->geometry(), QRect(416, 16, 55, 73));
    QCOMPARE(NameBox(dialog, 6)->geometry(), QRect(408, 96, 73, 20));
    QCOMPARE(Command(dialog)->geometry(), QRect(192, 136, 105, 33));
    QVERIFY(Command(dialog)->isDefault());
    QCOMPARE(Command(dialog)->cursor().shape(), Qt::PointingHandCursor);
    for (int i = 1; i <= 6; ++i) { // the typing area of each box included
        QCOMPARE(NameBox(dialog, i)->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(NameBox(dialog, i)->lineEdit()->cursor().shape(), Qt::PointingHandCursor);
    }
    // The spin timer runs every 50 ms. The other tests step the spin with tick() rather than wait
    // for it.
    QCOMPARE(SpinTimer(dialog)->interval(), 50);
    // Image2(1) to Image2(6) are hidden pictures, one per face, each carrying its own face number.
    for (int face = 1; face <= 6; ++face) {
        auto* picture = dialog->findChild<QWidget*>(QStringLiteral("Image2(%1)").arg(face));
        QVERIFY(picture);
        QVERIFY(picture->isHidden());
        QCOMPARE(picture->property("face").toInt(), face);
    }
}

void TestSeatDraw::opening_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("fifthBoxShown");
    QTest::addColumn<bool>("sixthBoxShown");
    QTest::newRow("four names hide boxes 5 and 6") << FourNames << false << false;
    QTest::newRow("five names hide box 6") << FiveNames << true << false;
    QTest::newRow("six names show every box") << SixNames << true << true;
    QTest::newRow("sixth name alone shows box 6") << SixthWithoutFifth << false << true;
}

void TestSeatDraw::opening()
{
    QFETCH(QStringList, names);
    QFETCH(bool, fifthBoxShown);
    QFETCH(bool, sixthBoxShown);
    Harness h(names);
    SeatDrawDialog* dialog = h.open();

    // Every box's drop-down list holds all six names in slot order, empty entries included,
    // whatever box it is.
    for (int i = 1; i <= 6; ++i) {
        QComboBox* box = NameBox(dialog, i);
        QCOMPARE(box->currentText(), names[i - 1]);
        QStringList list;
        for (int row = 0; row < box->count(); ++row)
            list.append(box->itemText(row));
        QCOMPARE(list, names); // six entries, empty names included
    }
    // Boxes 5 and 6 are shown or hidden each by its own name, so SixthWithoutFifth hides box 5 but
    // shows box 6.
    QCOMPARE(!NameBox(dialog, 5)->isHidden(), fifthBoxShown);
    QCOMPARE(!NameBox(dialog, 6)->isHidden(), sixthBoxShown);
    // Every tile shows its own face until the first Start, whatever the names.
    QCOMPARE(ShownTiles(dialog), Range(1, 6));
    QCOMPARE(Faces(dialog), Range(1, 6));
    QCOMPARE(Command(dialog)->text(), QStringLiteral("スタート"));
    QVERIFY(!SpinTimer(dialog)->isActive());
}

// atStart holds the names typed before Start and atStop the names typed before Stop. spinningTiles
// are the tiles visible during the spin, and dealtTiles are the tiles visible after Stop. The rows
// where the two name lists differ show that the deal follows the names present at Stop.
void TestSeatDraw::deal_data()
{
    QTest::addColumn<QStringList>("atStart");
    QTest::addColumn<QStringList>("atStop");
    QTest::addColumn<QList<int>>("spinningTiles");
    QTest::addColumn<QList<int>>("dealtTiles");

    QTest::newRow("four names: the four winds")
        << FourNames << FourNames << Range(1, 4) << Range(1, 4);
    QTest::newRow("five names: winds and a blank")
        << FiveNames << FiveNames << Range(1, 5) << Range(1, 5);
    QTest::newRow("six names: winds and both blanks")
        << SixNames << SixNames << Range(1, 6) << Range(1, 6);
    QTest::newRow("sixth without fifth: five tiles, tile 5 hidden")
        << SixthWithoutFifth << SixthWithoutFifth << QList<int>{1, 2, 3, 4, 6}
        << QList<int>{1, 2, 3, 4, 6};
    QTest::newRow("sixth emptied while spinning: tile 6 hidden at Stop")
        << SixNames << FiveNames << Range(1, 6) << Range(1, 5);
    QTest::newRow("fifth emptied while spinning: tile 5 hidden at Stop")
        << SixNames << SixthWithoutFifth << Range(1, 6) << QList<int>{1, 2, 3, 4, 6};
    QTest::newRow("sixth named while spinning: tile 6 shown at Stop")
        << FiveNames << SixNames << Range(1, 5) << Range(1, 6);
}

// Through the real button, many rounds: the tiles shown after Stop are exactly the ones
// dealt, each face in play once, and over the rounds every dealt tile gets every face.
void TestSeatDraw::deal()
{
    QFETCH(QStringList, atStart);
    QFETCH(QStringList, atStop);
    QFETCH(QList<int>, spinningTiles);
    QFETCH(QList<int>, dealtTiles);
    Harness h(SixNames); // every box shown, so that any of them can be typed into
    SeatDrawDialog* dialog = h.open();
    // The faces in play are 1 to N for N dealt tiles, whichever tile is missing. For example,
    // tiles {1, 2, 3, 4, 6} share the faces 1 to 5.
    const QList<int> facesInPlay = Range(1, static_cast<int>(dealtTiles.size()));
    QMap<int, QSet<int>> facesSeen; // tile -> faces it was dealt

    // Two hundred seeded rounds are enough for every dealt tile to meet every face in play.
    for (int round = 0; round < 200; ++round) {
        TypeNames(dialog, atStart);
        Press(dialog);
        QCOMPARE(Command(dialog)->text(), QStringLiteral("ストップ"));
        QVERIFY(SpinTimer(dialog)->isActive());
        QCOMPARE(ShownTiles(dialog), spinningTiles);
        // Two hand-driven ticks advance the spin between Start and Stop without waiting on the
        // timer.
        dialog->tick();
        dialog->tick();

        TypeNames(dialog, atStop);
        Press(dialog);
        QCOMPARE(Command(dialog)->text(), QStringLiteral("スタート"));
        QVERIFY(!SpinTimer(dialog)->isActive());
        QCOMPARE(ShownTiles(dialog), dealtTiles);

        // The faces of the dealt tiles, once sorted, must equal 1 to N. A repeated or missing face
        // fails the comparison.
        const QList<int> faces = Faces(dialog);
        QList<int> shown;
        for (int tile : dealtTiles) {
            shown.append(faces[tile - 1]);
            facesSeen[tile].insert(faces[tile - 1]);
        }
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, facesInPlay);
    }
    // Across all rounds, the set of faces each tile received must be the whole range, or some tile
    // was never given some face.
    for (int tile : dealtTiles) {
        QList<int> seen = facesSeen[tile].values();
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, facesInPlay);
    }
    // No box appeared in any round, not even when a name was emptied or added during the spin.
    QVERIFY(h.boxes.isEmpty());
}

void TestSeatDraw::namesCheck_data()
{
    // Emptying one of boxes 1 to 4 is refused both at Start and at Stop.
    QTest::addColumn<bool>("spinning");
    QTest::addColumn<int>("emptied");
    QTest::newRow("first box empty at Start") << false << 1;
    QTest::newRow("fourth box empty at Start") << false << 4;
    QTest::newRow("second box emptied while spinning") << true << 2;
    QTest::newRow("third box emptied while spinning") << true << 3;
}

void TestSeatDraw::namesCheck()
{
    QFETCH(bool, spinning);
    QFETCH(int, emptied);
    Harness h(SixNames);
    SeatDrawDialog* dialog = h.open();
    // When spinning, this first press starts the spin, so the press below acts as Stop.
    if (spinning)
        Press(dialog);
    // The caption and faces are captured here to show that the refused press changes neither of
    // them.
    const QString caption = Command(dialog)->text();
    const QList<int> facesBefore = Faces(dialog);
    NameBox(dialog, 5)->setEditText(QString()); // would hide tile 5 if Start went on

    NameBox(dialog, emptied)->setEditText(QString());
    Press(dialog);

    // The check refuses before any name is applied. Tile 5 therefore stays shown even though box 5
    // was emptied.
    QCOMPARE(h.boxes.size(), 1);
    QCOMPARE(h.boxes[0].icon, BoxIcon::Error);
    QCOMPARE(h.boxes[0].title, QStringLiteral("ネモラＶＥＳＫ！"));
    QVERIFY(h.boxes[0].text.startsWith(QStringLiteral("空白を入力できるのは、")));
    QVERIFY(h.boxes[0].text.endsWith(QStringLiteral("左から５番目と６番目だけです。")));
    QCOMPARE(Command(dialog)->text(), caption);
    QCOMPARE(SpinTimer(dialog)->isActive(), spinning);
    QCOMPARE(ShownTiles(dialog), Range(1, 6));
    if (spinning) // the tiles go on spinning on their own timer
        QTRY_VERIFY(Faces(dialog) != facesBefore);
    else
        QCOMPARE(Faces(dialog), facesBefore);
}

void TestSeatDraw::enterPressesTheButton()
{
    Harness h(FourNames);
    SeatDrawDialog* dialog = h.open();
    // Return in a name box's line edit triggers the default button and starts the spin. The typed
    // "x" is appended to the existing name.
    QComboBox* box = NameBox(dialog, 2);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(Command(dialog)->text(), QStringLiteral("ストップ"));
    QCOMPARE(box->count(), 6); // Enter does not grow the list
    QCOMPARE(box->currentText(), QStringLiteral("伊x"));

    // Escape neither closes nor hides the dialog. The registry still returns the same instance.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QCOMPARE(h.windows.existing(WindowId::SeatDraw), dialog);
}

void TestSeatDraw::reopenAfterCloseBox()
{
    Harness h(SixNames);
    SeatDrawDialog* dialog = h.open();
    NameBox(dialog, 1)->setEditText(QStringLiteral("変更"));
    // Hiding keeps the instance, so the next open returns the same dialog with its edited text.
    h.windows.hide(WindowId::SeatDraw);
    QCOMPARE(h.open(), dialog); // hiding keeps the fields
    QCOMPARE(NameBox(dialog, 1)->currentText(), QStringLiteral("変更"));

    Press(dialog);
    dialog->tick();
    // close() returns true, and WA_DeleteOnClose deletes the dialog later. QTRY_VERIFY waits until
    // the registry no longer returns it.
    QVERIFY(dialog->close());
    QTRY_VERIFY(!h.windows.existing(WindowId::SeatDraw));

    // The names change before reopening. The new instance reads them and starts from scratch:
    // Start caption, timer stopped, faces 1 to 6, all tiles shown.
    h.setNames(FourNames);
    dialog = h.open();
    QVERIFY(dialog);
    QCOMPARE(Command(dialog)->text(), QStringLiteral("スタート"));
    QVERIFY(!SpinTimer(dialog)->isActive());
    QCOMPARE(Faces(dialog), Range(1, 6));
    QCOMPARE(ShownTiles(dialog), Range(1, 6));
    QCOMPARE(NameBox(dialog, 1)->currentText(), FourNames[0]);
    QVERIFY(NameBox(dialog, 5)->isHidden());
    QVERIFY(NameBox(dialog, 6)->isHidden());
}

void TestSeatDraw::repeatedNameWarning_data()
{
    QTest::addColumn<QStringList>("names");
    // Blank boxes never count as repeats. FourNames has two empty boxes and still shows no
    // warning.
    QTest::addColumn<QString>("warning"); // empty: none shown

    QTest::newRow("different names, empty boxes 5 and 6") << FourNames << QString();
    // Lists shorter than six leave the rest of the boxes empty through TypeNames.
    QTest::newRow("one name in two boxes")
        << QStringList{FourNames[0], FourNames[1], FourNames[0], FourNames[3]}
        << QStringLiteral("同じ名前があります：亜");
    QTest::newRow("two names repeated, one of them in three boxes")
        << QStringList{FourNames[0], FourNames[1], FourNames[1], FourNames[0], FourNames[1]}
        << QStringLiteral("同じ名前があります：伊、亜");
    // SixNames.mid(0, 5) fills boxes 1 to 5, and the third name repeated fills box 6.
    QTest::newRow("repeat in box 6") << QStringList{SixNames.mid(0, 5) << SixNames[2]}
                                     << QStringLiteral("同じ名前があります：宇");
    // When the repeated names are too long, the warning keeps only its heading and drops the list
    // of names.
    QTest::newRow("names too long to list")
        << QStringList{QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利"),
                       QStringLiteral("水行末雲来末風来末食う寝る処に住む"),
                       QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利"),
                       QStringLiteral("水行末雲来末風来末食う寝る処に住む")}
        << QStringLiteral("同じ名前があります");
    // Names are compared as typed, as everywhere else in the program.
    QTest::newRow("a trailing space makes another name")
        << QStringList{FourNames[0], FourNames[1], FourNames[2], FourNames[0] + u' '} << QString();
}

// The warning follows the boxes as they change, stays inside the window clear of every
// control and of its own edges, and never stops a draw.
void TestSeatDraw::repeatedNameWarning()
{
    QFETCH(QStringList, names);
    QFETCH(QString, warning);
    // Six different names keep the label hidden at the start.
    Harness h(SixNames);
    SeatDrawDialog* dialog = h.open();
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("repeatedNames"));
    QVERIFY(label);
    QVERIFY(label->isHidden()); // six different names

    TypeNames(dialog, names);
    QCOMPARE(!label->isHidden(), !warning.isEmpty());
    if (!warning.isEmpty()) {
        QCOMPARE(label->text(), warning);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        // The label must lie inside the dialog's rectangle.
        QVERIFY(dialog->rect().contains(label->geometry()));
        // Only direct children are checked. Each one that is shown must not overlap the label.
        const QList<QWidget*> controls =
            dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            if (control != label && !control->isHidden())
                QVERIFY2(!control->geometry().intersects(label->geometry()),
                         qPrintable(control->objectName()));
        }
        // The word-wrapped text must fit the label's contents rectangle, so no line is cut off.
        const QRect text = label->fontMetrics().boundingRect(
            label->contentsRect(), Qt::TextWordWrap | int(label->alignment()), label->text());
        QVERIFY(label->contentsRect().contains(text));
    }

    // A repeat does not stop the draw.
    Press(dialog);
    // Start, one tick, then Stop: one complete draw, with the repeated names still in the boxes.
    dialog->tick();
    Press(dialog);
    QVERIFY(h.boxes.isEmpty());
    QCOMPARE(Command(dialog)->text(), QStringLiteral("スタート"));

    // Picking a different name from the list clears it again.
    TypeNames(dialog, SixNames);
    // Index 0 puts the first name into box 2 as well, which makes a repeat with box 1. Index 1
    // gives box 2 back its own name.
    NameBox(dialog, 2)->setCurrentIndex(0);
    QVERIFY(!label->isHidden());
    NameBox(dialog, 2)->setCurrentIndex(1);
    QVERIFY(label->isHidden());
}

void TestSeatDraw::dealIsFair_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("four names") << Range(1, 4);
    QTest::newRow("five names") << Range(1, 5);
    QTest::newRow("six names") << Range(1, 6);
    QTest::newRow("sixth without fifth") << QList<int>{1, 2, 3, 4, 6};
}

// Each name's chance of each face in play, over 300,000 seeded deals, within one
// percentage point of an equal share.
void TestSeatDraw::dealIsFair()
{
    // Only DealFaces is driven here, with its own seed, and no dialog is involved.
    QFETCH(QList<int>, positions);
    constexpr int Deals = 300000;
    const int count = static_cast<int>(positions.size());
    QRandomGenerator random(7);
    // The table is 7 by 7 so that positions and faces 1 to 6 index it directly. Face 0 counts the
    // deals in which a position was left out, and row 0 is unused.
    std::array<std::array<int, 7>, 7> dealt{}; // [position][face]
    for (int deal = 0; deal < Deals; ++deal) {
        // Element position - 1 holds that position's face.
        const std::array<int, 6> faces = DealFaces(positions, random);
        for (int position = 1; position <= 6; ++position)
            ++dealt[position][faces[position - 1]];
    }
    for (int position = 1; position <= 6; ++position) {
        const bool inPlay = positions.contains(position);
        // A position not in play gets face 0 in every deal, and a position in play never does.
        QCOMPARE(dealt[position][0], inPlay ? 0 : Deals); // 0: not dealt
        if (!inPlay)
            continue;
        for (int face = 1; face <= 6; ++face) {
            const double share = 100.0 * dealt[position][face] / Deals;
            // The equal share is 100 / count for a face in play and 0 for any other face. With
            // five positions, faces 1 to 5 must each land within 19% to 21%, and face 6 at no more
            // than 1%.
            const double equal = face <= count ? 100.0 / count : 0.0;
            QVERIFY2(std::abs(share - equal) <= 1.0,
                     qPrintable(QStringLiteral("position %1 drew face %2 in %3% of the deals")
                                    .arg(position)
                                    .arg(face)
                                    .arg(share)));
        }
    }
}

void TestSeatDraw::takingTurns_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("five names") << FiveNames;
    QTest::newRow("six names") << SixNames;
}

// "抜け番を順番に" over a night played as drawn: three hanchans in which the last names sat
// out, then thirty draws, each followed by its hanchan with the blank tiles absent. Every
// name ends with the same number of sit-outs, give or take one, the three before included,
// and each draw deals the four winds to the four who play.
void TestSeatDraw::takingTurns()
{
    QFETCH(QStringList, names);
    Harness h(names);
    // The names are also saved through the store, in addition to the in-memory names set by the
    // harness.
    SessionSettings settings;
    for (int i = 0; i < 6; ++i)
        settings.names[std::size_t(i)] = names[i];
    h.session.SaveSettings(settings);
    // players is 5 or 6, the number of non-empty names.
    const int players = int(
        std::count_if(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); }));
    // Slots 1 to 4 play and slots 5 and 6 get AbsentScore. These three hanchans record the last
    // names sitting out before the first draw.
    const Scores fourPlay{25000, 25000, 25000, 25000, AbsentScore, AbsentScore};
    for (int k = 0; k < 3; ++k)
        h.session.RecordHanchan(fourPlay, {});

    SeatDrawDialog* dialog = h.open();
    auto* takeTurns = dialog->findChild<QCheckBox*>(QStringLiteral("takeTurns"));
    QVERIFY(takeTurns);
    QVERIFY(!takeTurns->isChecked()); // the plain random draw is the default
    // The turn-taking checkbox starts unchecked and is switched on here, before any draw.
    takeTurns->setChecked(true);

    for (int draw = 0; draw < 30; ++draw) {
        Press(dialog);
        dialog->tick();
        Press(dialog);
        const QList<int> faces = Faces(dialog);
        Scores scores;
        scores.fill(AbsentScore);
        QList<int> winds;
        // Faces up to tile_face::North are winds, and those players are recorded with 25000. A
        // player given any higher face is recorded as absent.
        for (int p = 1; p <= players; ++p) {
            if (faces[p - 1] <= tile_face::North) {
                winds << faces[p - 1];
                scores[std::size_t(p - 1)] = 25000;
            }
        }
        std::sort(winds.begin(), winds.end());
        // Exactly the four winds are dealt in each draw, one to each player who plays.
        QCOMPARE(winds, Range(1, 4));
        h.session.RecordHanchan(scores, {});
    }

    const Night& night = h.session.night();
    QList<int> sitOuts;
    QStringList shown;
    for (int p = 1; p <= players; ++p) {
        // Sit-outs are the hanchans recorded minus those the name played. There are 33 hanchans in
        // all. With six names that gives 66 sit-outs, 11 each when balanced; with five names it
        // gives 33 sit-outs, so 6 or 7 each.
        sitOuts << night.hanchanCount() - night.hanchansPlayed(p);
        shown << QString::number(sitOuts.last());
    }
    const auto [least, most] = std::minmax_element(sitOuts.begin(), sitOuts.end());
    // The spread between the most and fewest sit-outs may be at most one. On failure, every count
    // is printed.
    QVERIFY2(*most - *least <= 1, qPrintable(shown.join(u' ')));
    QVERIFY(h.boxes.isEmpty());
}

QTEST_MAIN(TestSeatDraw)
#include "tst_seat_draw.moc"
