#include "seat_deal.h"

#include <QRandomGenerator>
#include <algorithm>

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
    std::array<int, 6> faces{};
    const int count = static_cast<int>(positions.size());
    QList<int> dealt;
    for (int position : positions) {
        const int multiplier = (count == 6 && position == 5) ? 5 : count;
        int face = DrawFace(random, multiplier);
        while (dealt.contains(face))
            face = DrawFace(random, multiplier);
        dealt.append(face);
        faces[position - 1] = face;
    }
    return faces;
}

} // namespace vesk::ui
