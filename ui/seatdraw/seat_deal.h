#pragma once

#include <QList>
#include <array>

class QRandomGenerator;

namespace vesk::ui {

// The seat draw's arithmetic, apart from the dialog so that its fairness can be measured
// without a window. Faces are numbered as the tile pictures are: 1 East, 2 South, 3 West,
// 4 North, 5 and 6 the two blank tiles. Positions are the dialog's tile positions 1 to 6.
namespace tile_face {
constexpr int East = 1;
constexpr int South = 2;
constexpr int West = 3;
constexpr int North = 4;
constexpr int Blank = 5;
constexpr int SecondBlank = 6;
} // namespace tile_face

// A whole number from 1 to `multiplier`: the integer part of multiplier × r, plus 1, for
// the next uniform r in [0, 1).
int DrawFace(QRandomGenerator& random, int multiplier);

// The positions dealt a tile, from whether name boxes 5 and 6 hold any text: 1 to 4
// always, then 5 and 6 as named. A sixth participant with an empty fifth box takes the
// fifth tile's blank at position 6, so the deal still ends.
QList<int> DealtPositions(bool fifthNamed, bool sixthNamed);

// Deals the faces in play, 1 to the number of positions, to `positions`, one each: a
// uniformly random assignment, so that every name draws every face with the same chance,
// wherever its box stands. Entry p - 1 of the result is the face of position p, 0 where
// nothing was dealt.
std::array<int, 6> DealFaces(const QList<int>& positions, QRandomGenerator& random);

// The deal that takes turns sitting out: the blank tiles go to the positions whose
// `sitOuts` (entry p - 1 for position p: how often that player has sat out so far) are
// the lowest, ties broken at random; the four winds are dealt at random among the others.
// With four positions it is the plain deal.
std::array<int, 6> DealTakingTurns(const QList<int>& positions, const std::array<int, 6>& sitOuts,
                                   QRandomGenerator& random);

} // namespace vesk::ui
