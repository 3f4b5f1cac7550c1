#pragma once

#include <QString>

namespace vesk::ui {

// The value being composed on the score-entry keypad: one value each for the ten-thousands,
// thousands and hundreds, plus a sign. A position button replaces its position's value
// (10000 then 30000 composes 30000), so the digit buttons can only raise the sum, and every
// reset also drops the sign; the composed text therefore never reads "-0".
//
// Buttons are numbered as the dialog's button array numbers them: 0-8 ten-thousands,
// 10-18 thousands, 20-28 hundreds, 19 clear, 29 the sign toggle. There is no button 9.
class ScoreKeypad {
public:
    static constexpr int ClearButton = 19;
    static constexpr int SignButton = 29;
    static constexpr int LastButton = 29;

    static bool isButton(int index) { return index >= 0 && index <= LastButton && index != 9; }
    static QString caption(int index);

    void press(int index);
    void reset();

    // The sign followed by the decimal sum, without leading zeros or separators.
    QString text() const;

private:
    int tenThousands_ = 0;
    int thousands_ = 0;
    int hundreds_ = 0;
    bool negative_ = false;
};

} // namespace vesk::ui
