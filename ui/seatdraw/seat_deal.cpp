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

std::array<int, 6> DealFaces(const QList<int>& positions, QRandomGenerator& random)
{
    // A Fisher-Yates shuffle: each of the count! assignments is equally likely, so no
    // position is more likely than another to sit out.
    const int count = static_cast<int>(positions.size());
    QList<int> faces(count);
    std::iota(faces.begin(), faces.end(), 1);
    for (int last = count - 1; last > 0; --last)
        std::swap(faces[last], faces[DrawFace(random, last + 1) - 1]);

    std::array<int, 6> dealt{};
    for (int i = 0; i < count; ++i)
        dealt[positions[i] - 1] = faces[i];
    return dealt;
}

} // namespace vesk::ui
