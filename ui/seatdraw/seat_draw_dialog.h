#pragma once

#include <QDialog>
#include <QRandomGenerator>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSvgRenderer;
class QTimer;

namespace vesk {
class Session;
}

namespace vesk::ui {

class TileView;
class WindowRegistry;

// "場所決め" (Form4): deals the four wind tiles, and a blank tile to each participant who
// sits out, one above each name box. "スタート" sets the tiles spinning through random
// faces every 50 ms; the same button, then "ストップ", deals the final faces, all
// different; a tile left out of the deal is hidden, so no face shows twice. A name typed or
// picked into two boxes is pointed out in red, without stopping the draw. The names are
// read once, when the dialog is created; nothing else in the session is changed.
//
// With "抜け番を順番に" ticked, the blank tiles go to those who have sat out least in the
// night so far (a name the night does not know has sat out every hanchan of it), ties
// broken at random, and the winds are dealt at random among the others; unticked, the
// whole deal is random. The random source is passed in so a test can seed it.
class SeatDrawDialog : public QDialog {
    Q_OBJECT
public:
    SeatDrawDialog(Session& session, WindowRegistry& windows,
                   QRandomGenerator* random = QRandomGenerator::global());

    void setRandomGenerator(QRandomGenerator* random) { random_ = random; }

    // One step of the spin: a random face on each of the six tiles, hidden ones too.
    // The timer calls it; tests may call it directly.
    void tick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onCommandClicked();
    void start(const QList<int>& positions);
    void stop(const QList<int>& positions);
    void showTilesInPlay(const QList<int>& positions);
    void showFace(int position, int face);
    void updateRepeatedNames();
    // How often the name in each box has sat out in the night so far.
    std::array<int, 6> sitOuts() const;

    const Session& session_;
    QRandomGenerator* random_;
    std::array<QSvgRenderer*, 6> pictures_{};
    std::array<TileView*, 6> facePictures_{}; // Image2(1) … Image2(6), never shown
    std::array<TileView*, 6> tiles_{};        // Image1(1) … Image1(6)
    std::array<QComboBox*, 6> names_{};       // Combo1(1) … Combo1(6)
    QPushButton* command_ = nullptr;          // Command1
    QLabel* repeatedNames_ = nullptr;         // shown while a name is in two boxes
    QCheckBox* takeTurns_ = nullptr;
    QTimer* timer_ = nullptr; // Timer1
};

} // namespace vesk::ui
