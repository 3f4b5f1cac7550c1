/*
 * Maps the keypad's button numbers to captions and to the composed value. A digit button assigns
 * its position's value rather than adding to it. Numbers outside the known ranges get an empty
 * caption and do nothing when pressed.
 */
#include "score_keypad.h"

namespace vesk::ui {

QString ScoreKeypad::caption(int index)
{
    if (index == ClearButton)
        return QStringLiteral("clear");
    if (index == SignButton)
        return QStringLiteral("+/-");
    // Button 0 reads 10000 and button 8 reads 90000; the thousands (10 → 1000) and hundreds (20 →
    // 100) ranges follow the same rule.
    if (index >= 0 && index <= 8)
        return QString::number((index + 1) * 10000);
    if (index >= 10 && index <= 18)
        return QString::number((index - 9) * 1000);
    if (index >= 20 && index <= 28)
        return QString::number((index - 19) * 100);
    return {};
}

void ScoreKeypad::press(int index)
{
    if (index >= 0 && index <= 8) {
        tenThousands_ = (index + 1) * 10000;
    } else if (index >= 10 && index <= 18) {
        thousands_ = (index - 9) * 1000;
    } else if (index >= 20 && index <= 28) {
        hundreds_ = (index - 19) * 100;
    } else if (index == ClearButton) {
        reset();
    } else if (index == SignButton) {
        // A zero keeps no sign: the toggle only acts on a value the digits have raised.
        if (text() != QLatin1String("0"))
            negative_ = !negative_;
    }
}

void ScoreKeypad::reset()
{
    tenThousands_ = 0;
    thousands_ = 0;
    hundreds_ = 0;
    negative_ = false;
}

QString ScoreKeypad::text() const
{
    const QString digits = QString::number(tenThousands_ + thousands_ + hundreds_);
    return negative_ ? QLatin1Char('-') + digits : digits;
}

} // namespace vesk::ui
