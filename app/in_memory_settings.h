#pragma once

#include "core/session_settings.h"

#include <QObject>
#include <array>

namespace vesk {

// The running program's settings: what the settings dialog shows and edits, and what the
// main window's double-click, score entry, seat draw and the editor's visible fields read.
// Held as the dialog's controls would hold them: texts, the uma switch and the tie rule
// choice. Rate, uma and tie rule for the money always come from the settings file.
class InMemorySettings : public QObject {
    Q_OBJECT
public:
    explicit InMemorySettings(QObject* parent = nullptr);

    const QString& name(int player) const; // player 1 … 6
    const std::array<QString, 6>& names() const { return names_; }

    const QString& rate() const { return rate_; }
    const QString& startingPoints() const { return startingPoints_; }
    const QString& umaFirst() const { return umaFirst_; }
    const QString& umaSecond() const { return umaSecond_; }
    bool umaOn() const { return umaOn_; }           // "設定する" selected
    bool tieRuleOne() const { return tieRuleOne_; } // "２位が同点の時…" selected

    // True when any of names 1 to 4 is not the empty text (blanks count as a name).
    bool anyOfFirstFourNamed() const;

    // Fills every field from a settings record: names and the four texts as read; uma on
    // unless both uma texts are exactly "0"; tie rule "1" selects rule one, "0" rule zero,
    // any other text leaves the choice as it was.
    void fillFrom(const SessionSettings& settings);

Q_SIGNALS:
    void changed();

private:
    std::array<QString, 6> names_;
    QString rate_ = QStringLiteral("50");
    QString startingPoints_ = QStringLiteral("25000");
    QString umaFirst_ = QStringLiteral("500");
    QString umaSecond_ = QStringLiteral("250");
    bool umaOn_ = true;
    bool tieRuleOne_ = false;
};

} // namespace vesk
