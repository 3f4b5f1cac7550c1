/*
 * Runs the seat-draw dialog: the constructor lays out six tiles over six editable name boxes, a
 * start/stop button, a repeated-name warning and a turn-taking switch, and readies a 50 ms timer.
 * The first press starts the timer, and tick shows random faces on every tile. The second press
 * stops it and has the seat_deal functions give one distinct face to each position in play, using
 * sitOuts when turn-taking is ticked. Positions in play are worked out from the name boxes on
 * every press, so edits between the two presses count.
 */
#include "seat_draw_dialog.h"

#include "app/session.h"
#include "seat_deal.h"
#include "tile_view.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/unowned_window.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>

namespace vesk::ui {

namespace {

// Left edges of the six tiles and name boxes in the units TwipsRect takes, 1200 apart; each name
// box starts 120 left of its tile.
constexpr int TileLefts[6] = {240, 1440, 2640, 3840, 5040, 6240};
constexpr int NameLefts[6] = {120, 1320, 2520, 3720, 4920, 6120};
// Left, top, width, height of the warning about a repeated name: under name boxes 1 and
// 2, level with Command1 and short of it.
constexpr int RepeatedNamesArea[4] = {120, 2040, 2640, 495};
// The turn-taking switch, right of Command1.
constexpr int TakeTurnsArea[4] = {4620, 2040, 2700, 495};

// Faces 5, 6 and any other number all use the blank picture, so both blank tiles look alike.
QString PictureFile(int face)
{
    switch (face) {
    case tile_face::East:
        return QStringLiteral(":/seatdraw/tiles/east.svg");
    case tile_face::South:
        return QStringLiteral(":/seatdraw/tiles/south.svg");
    case tile_face::West:
        return QStringLiteral(":/seatdraw/tiles/west.svg");
    case tile_face::North:
        return QStringLiteral(":/seatdraw/tiles/north.svg");
    default:
        return QStringLiteral(":/seatdraw/tiles/blank.svg");
    }
}

} // namespace

SeatDrawDialog::SeatDrawDialog(Session& session, WindowRegistry&, QRandomGenerator* random)
    : session_(session), random_(random)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("場所決め"));
    MakeUnownedDialog(this, DialogKind::Tool);
    // Closing deletes the dialog; the renderers, views, boxes and timer are parented to it and go
    // with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(UiFont(9));
    PlaceClientArea(this, 2655, 3810, 7425, 2745);
    setFixedSize(TwipsSize(7425, 2745));

    for (int face = 1; face <= 6; ++face) {
        // Each face's renderer is set on a hidden Image2 view, from which showFace later takes the
        // picture for a tile.
        pictures_[face - 1] = new QSvgRenderer(PictureFile(face), this);
        auto* picture = new TileView(this);
        picture->setObjectName(ControlName("Image2", face));
        picture->resize(TwipsSize(420, 540));
        picture->showPicture(face, pictures_[face - 1]);
        picture->hide();
        facePictures_[face - 1] = picture;
    }

    const auto& names = session.settings().names();
    for (int i = 1; i <= 6; ++i) {
        auto* tile = new TileView(this);
        tile->setObjectName(ControlName("Image1", i));
        tile->setGeometry(TwipsRect(TileLefts[i - 1], 240, 825, 1095));
        tiles_[i - 1] = tile;
        // Tile i starts on face i, so tiles 5 and 6 start blank.
        showFace(i, i);

        auto* box = new QComboBox(this);
        box->setObjectName(ControlName("Combo1", i));
        box->setEditable(true);
        // Enter belongs to the default button, not to growing the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setGeometry(TwipsRect(NameLefts[i - 1], 1440, 1095, 300));
        for (const QString& name : names)
            box->addItem(name);
        box->setCurrentIndex(i - 1); // its own name, which is entry i of the list
        UsePointingHand(box);
        names_[i - 1] = box;
    }
    // Boxes 5 and 6 show only when the session names a fifth or sixth player; a hidden box holds
    // that empty name, so DealtPositions leaves its position out.
    names_[4]->setVisible(!names[4].isEmpty());
    names_[5]->setVisible(!names[5].isEmpty());

    repeatedNames_ = new QLabel(this);
    repeatedNames_->setObjectName(QStringLiteral("repeatedNames"));
    repeatedNames_->setGeometry(TwipsRect(RepeatedNamesArea[0], RepeatedNamesArea[1],
                                          RepeatedNamesArea[2], RepeatedNamesArea[3]));
    repeatedNames_->setWordWrap(true);
    repeatedNames_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette red = repeatedNames_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    repeatedNames_->setPalette(red);
    for (QComboBox* box : names_)
        connect(box, &QComboBox::editTextChanged, this, &SeatDrawDialog::updateRepeatedNames);
    // Run once so a name repeated in the session's list is pointed out as soon as the dialog
    // opens.
    updateRepeatedNames();

    command_ = new QPushButton(tr("スタート"), this);
    command_->setObjectName(QStringLiteral("Command1"));
    command_->setGeometry(TwipsRect(2880, 2040, 1575, 495));
    command_->setDefault(true);
    UsePointingHand(command_);
    connect(command_, &QPushButton::clicked, this, &SeatDrawDialog::onCommandClicked);

    takeTurns_ = new QCheckBox(tr("抜け番を順番に"), this);
    takeTurns_->setObjectName(QStringLiteral("takeTurns"));
    takeTurns_->setGeometry(
        TwipsRect(TakeTurnsArea[0], TakeTurnsArea[1], TakeTurnsArea[2], TakeTurnsArea[3]));
    takeTurns_->setToolTip(tr("抜ける人を、この夜に抜けた回数の少ない人から選びます。"));
    UsePointingHand(takeTurns_);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &SeatDrawDialog::tick);
}

void SeatDrawDialog::keyPressEvent(QKeyEvent* event)
{
    // The dialog has no cancel: Escape neither hides nor closes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SeatDrawDialog::showFace(int position, int face)
{
    // The picture is taken from the hidden view for that face, so both `position` and `face` must
    // be 1 to 6.
    tiles_[position - 1]->showPicture(face, facePictures_[face - 1]->picture());
}

void SeatDrawDialog::onCommandClicked()
{
    // The first four boxes must hold a name; boxes 5 and 6 may be empty, and an empty one is
    // simply not dealt.
    for (int i = 0; i < 4; ++i) {
        if (names_[i]->currentText().isEmpty()) {
            ShowErrorBox(this, tr("ネモラＶＥＳＫ！"), tr("空白を入力できるのは、"),
                         tr("左から５番目と６番目だけです。"));
            return;
        }
    }
    const QList<int> positions =
        DealtPositions(!names_[4]->currentText().isEmpty(), !names_[5]->currentText().isEmpty());
    // One button serves both steps: a running timer means the spin is on and this press deals.
    if (timer_->isActive())
        stop(positions);
    else
        start(positions);
}

void SeatDrawDialog::showTilesInPlay(const QList<int>& positions)
{
    // Tiles 1 to 4 are always in play and never hidden here; 5 and 6 follow the positions.
    tiles_[4]->setVisible(positions.contains(5));
    tiles_[5]->setVisible(positions.contains(6));
}

void SeatDrawDialog::start(const QList<int>& positions)
{
    showTilesInPlay(positions);
    timer_->start();
    command_->setText(tr("ストップ"));
}

void SeatDrawDialog::tick()
{
    // Each tile draws on its own, so faces repeat during the spin; only stop deals distinct ones.
    for (int position = 1; position <= 6; ++position)
        showFace(position, DrawFace(*random_, 6));
}

void SeatDrawDialog::stop(const QList<int>& positions)
{
    // No tick may run during or after the deal.
    timer_->stop();
    // With turn-taking, the blanks go to the lowest sit-out counts; otherwise every assignment of
    // faces is equally likely.
    const std::array<int, 6> faces = takeTurns_->isChecked()
                                         ? DealTakingTurns(positions, sitOuts(), *random_)
                                         : DealFaces(positions, *random_);
    // Only positions in play get a dealt face; the others keep their spin face and are hidden
    // next.
    for (int position : positions)
        showFace(position, faces[position - 1]);
    // The boxes may have changed since Start: a tile the deal left out would still show
    // the face the spin gave it, perhaps one that was just dealt to another tile.
    showTilesInPlay(positions);
    command_->setText(tr("スタート"));
}

std::array<int, 6> SeatDrawDialog::sitOuts() const
{
    // A player of the night sat out every hanchan in which they have no score, those before
    // they joined included; someone the night does not know sat out all of them.
    const Night& night = session_.night();
    std::array<int, 6> counts{};
    for (int i = 0; i < 6; ++i) {
        const QString name = names_[i]->currentText();
        // Starts from every hanchan so far, the count kept for an empty box or an unknown name; a
        // matching player replaces it, so five hanchans with three played gives 2.
        counts[i] = night.hanchanCount();
        for (int p = 1; p <= PlayerCount; ++p) {
            // The first player of the night with that name decides, so the same name in two boxes
            // gets the same count.
            if (!name.isEmpty() && night.name(p) == name) {
                counts[i] = night.hanchanCount() - night.hanchansPlayed(p);
                break;
            }
        }
    }
    return counts;
}

void SeatDrawDialog::updateRepeatedNames()
{
    QStringList seen;
    QStringList repeated;
    for (const QComboBox* box : names_) {
        const QString name = box->currentText();
        if (name.isEmpty())
            continue;
        // Each repeated name is listed once, in the order its second box appears, with empty boxes
        // ignored: names A, B, A, A list only A.
        if (seen.contains(name) && !repeated.contains(name))
            repeated.append(name);
        seen.append(name);
    }
    if (repeated.isEmpty()) {
        repeatedNames_->clear();
        repeatedNames_->hide();
        return;
    }
    QString text = tr("同じ名前があります：%1").arg(repeated.join(tr("、")));
    // Measured with word wrap inside the label's fixed area; a list that does not fit is replaced
    // by the shorter warning.
    const QRect fitted = repeatedNames_->fontMetrics().boundingRect(
        QRect(QPoint(), repeatedNames_->size()), Qt::TextWordWrap, text);
    if (fitted.height() > repeatedNames_->height() || fitted.width() > repeatedNames_->width())
        text = tr("同じ名前があります"); // names too long to list
    repeatedNames_->setText(text);
    repeatedNames_->show();
}

void RegisterSeatDraw(WindowRegistry& windows, Session& session)
{
    // Each call builds a new dialog with the global random generator; the session and registry are
    // kept by reference and must outlive it.
    windows.registerFactory(WindowId::SeatDraw, [&windows, &session]() -> QWidget* {
        return new SeatDrawDialog(session, windows);
    });
}

} // namespace vesk::ui
