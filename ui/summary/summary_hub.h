#pragma once

#include "app/night.h"

#include <QObject>
#include <functional>

class QWidget;

namespace vesk {
class Session;
}

namespace vesk::ui {

// What the windows of "集計" share about the running session: its night, which they show
// and never copy, a signal when it changed, and the way a file to save is chosen. One hub
// per session, made on first use and gone with the session.
class SummaryHub : public QObject {
    Q_OBJECT
public:
    // Asks the user where to save: returns the chosen path, or an empty text to cancel.
    using SaveChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& suggestedName, const QString& filter)>;

    static SummaryHub& of(Session& session);

    Session& session() const { return session_; }
    const Night& night() const;

    SaveChooser saveChooser() const { return saveChooser_; }
    void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
    // A QFileDialog in the documents folder.
    static SaveChooser DefaultSaveChooser();

Q_SIGNALS:
    // The night, the archive or the season's aliases changed (RunningSeason::changed): once
    // per turn of the event loop however much changed, so a window redraws once after a
    // burst of changes.
    void changed();

private:
    explicit SummaryHub(Session& session);

    Session& session_;
    SaveChooser saveChooser_;
};

} // namespace vesk::ui
