#include "seat_deal.h"

#include <QRandomGenerator>
#include <algorithm>
#include <numeric>
#include <utility>

namespace vesk::ui {

int DrawFace(QRandomGenerator& random, int multiplier)
{
    const int face = static_cast<int>(multiplier * random.generateDouble()) + 1;
    // generateDouble() is below 1, but a product rounded up must not leave the range.
    return std::min(face, multiplier);
}

QList<int> DealtPositions(bool fifthNamed, bool sixthNamed)
{
    QList<int> positions{1, 2, 3, 4};
    if (fifthNamed)
        positions.append(5);
    if (sixthNamed)
        positions.append(6);
    return positions;
}

namespace {

// A Fisher-Yates shuffle: each of the size! orders is equally likely.
void Shuffle(QList<int>& items, QRandomGenerator& random)
{
    for (int last = static_cast<int>(items.size()) - 1; last > 0; --last)
        std::swap(items[last], items[DrawFace(random, last + 1) - 1]);
}

} // namespace

std::array<int, 6> DealFaces(const QList<int>& positions, QRandomGenerator& random)
{
    // Each of the count! assignments is equally likely, so no position is more likely than
    // another to sit out.
    const int count = static_cast<int>(positions.size());
    QList<int> faces(count);
    std::iota(faces.begin(), faces.end(), 1);
    Shuffle(faces, random);

    std::array<int, 6> dealt{};
    for (int i = 0; i < count; ++i)
        dealt[positions[i] - 1] = faces[i];
    return dealt;
}

std::array<int, 6> DealTakingTurns(const QList<int>& positions, const std::array<int, 6>& sitOuts,
                                   QRandomGenerator& random)
{
    // Shuffled first, so that a stable sort by sit-outs leaves equal counts in random order.
    QList<int> order = positions;
    Shuffle(order, random);
    std::stable_sort(order.begin(), order.end(),
                     [&sitOuts](int a, int b) { return sitOuts[a - 1] < sitOuts[b - 1]; });
    const int sittingOut = std::max(0, static_cast<int>(order.size()) - 4);

    QList<int> blanks(sittingOut);
    std::iota(blanks.begin(), blanks.end(), tile_face::Blank);
    Shuffle(blanks, random);
    QList<int> winds{tile_face::East, tile_face::South, tile_face::West, tile_face::North};
    Shuffle(winds, random);

    std::array<int, 6> dealt{};
    for (int i = 0; i < order.size(); ++i)
        dealt[order[i] - 1] = i < sittingOut ? blanks[i] : winds[i - sittingOut];
    return dealt;
}

} // namespace vesk::ui
