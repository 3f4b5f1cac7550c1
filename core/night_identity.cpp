/*
 * Makes night identities: New builds a 32-digit hexadecimal id from four zero-padded random 32-bit
 * words, and keptAs copies an identity, keeping id and start and only setting reason and time.
 */
#include "night_identity.h"

#include <QRandomGenerator>

namespace vesk {

NightIdentity NightIdentity::New(const QDateTime& started)
{
    NightIdentity identity;
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < 4; ++i)
        identity.id += QStringLiteral("%1").arg(random->generate(), 8, 16, QLatin1Char('0'));
    identity.started = started;
    return identity;
}

NightIdentity NightIdentity::keptAs(KeptReason why, const QDateTime& at) const
{
    NightIdentity kept = *this;
    kept.reason = why;
    kept.keptAt = at;
    return kept;
}

} // namespace vesk
