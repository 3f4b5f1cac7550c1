#include "in_memory_settings.h"

// The settings live here rather than in the settings dialog's controls, so that closing
// the dialog with its close box cannot lose them and every reader sees one set of values.

namespace vesk {

namespace {

const QString Zero = QStringLiteral("0");
const QString One = QStringLiteral("1");

template <typename T> bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

InMemorySettings::InMemorySettings(QObject* parent) : QObject(parent) {}

const QString& InMemorySettings::name(int player) const
{
    Q_ASSERT(player >= 1 && player <= 6);
    return names_.at(player - 1);
}

bool InMemorySettings::anyOfFirstFourNamed() const
{
    for (int i = 0; i < 4; ++i) {
        if (!names_[i].isEmpty())
            return true;
    }
    return false;
}

void InMemorySettings::fillFrom(const SessionSettings& settings)
{
    bool any = false;
    for (int i = 0; i < 6; ++i)
        any |= assign(names_[i], settings.names[i]);
    any |= assign(rate_, settings.rate);
    any |= assign(startingPoints_, settings.startingPoints);
    any |= assign(umaFirst_, settings.umaFirst);
    any |= assign(umaSecond_, settings.umaSecond);
    // Texts, not numbers: "00" is an uma that is set.
    any |= assign(umaOn_, !(settings.umaFirst == Zero && settings.umaSecond == Zero));
    if (settings.tieRule == Zero)
        any |= assign(tieRuleOne_, false);
    else if (settings.tieRule == One)
        any |= assign(tieRuleOne_, true);
    if (any)
        Q_EMIT changed();
}

} // namespace vesk
