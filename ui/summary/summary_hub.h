#pragma once

#include "app/night_replay.h"

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace vesk {
class Session;
}

namespace vesk::ui {

// What the windows of "集計" share about the running session: the night as its files tell
// it, replayed once and kept until the session changes (a hanchan recorded, a new session,
// settings or scores rewritten), and the way a file to save is chosen. One hub per
// session, made on first use and gone with the session.
class SummaryHub : public QObject {
    Q_OBJECT
public:
    // Asks the user where to save: returns the chosen path, or an empty text to cancel.
    using SaveChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& suggestedName, const QString& filter)>;

    static SummaryHub& of(Session& session);

    Session& session() const { return session_; }

    // The night now; replayed from the files when the session has changed since the last
    // call. Throws vesk::Error when a file cannot be read or settled.
    std::shared_ptr<const NightReplay> night();

    SaveChooser saveChooser() const { return saveChooser_; }
    void setSaveChooser(SaveChooser chooser) { saveChooser_ = std::move(chooser); }
    // A QFileDialog in the documents folder.
    static SaveChooser DefaultSaveChooser();

Q_SIGNALS:
    // The session changed; sent once per turn of the event loop however much changed.
    void changed();

private:
    explicit SummaryHub(Session& session);
    void markStale();

    Session& session_;
    std::shared_ptr<const NightReplay> night_;
    bool stale_ = true;
    bool signalPending_ = false;
    SaveChooser saveChooser_;
};

} // namespace vesk::ui
