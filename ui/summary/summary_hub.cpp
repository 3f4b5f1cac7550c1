#include "summary_hub.h"

#include "app/session.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>

namespace vesk::ui {

SummaryHub& SummaryHub::of(Session& session)
{
    if (auto* hub = session.findChild<SummaryHub*>(QString(), Qt::FindDirectChildrenOnly))
        return *hub;
    return *new SummaryHub(session);
}

SummaryHub::SummaryHub(Session& session)
    : QObject(&session), session_(session), saveChooser_(DefaultSaveChooser())
{
    // Every change of the board passes through the two tables or a wholesale reset, so
    // watching them is watching the files.
    connect(&session, &Session::scoreboardReset, this, &SummaryHub::markStale);
    connect(&session.moneyTable(), &CellGrid::cellChanged, this, &SummaryHub::markStale);
    connect(&session.scoreTable(), &CellGrid::cellChanged, this, &SummaryHub::markStale);
    connect(&session.scoreTable(), &CellGrid::columnCountChanged, this, &SummaryHub::markStale);
}

void SummaryHub::markStale()
{
    stale_ = true;
    if (signalPending_)
        return;
    signalPending_ = true;
    QTimer::singleShot(0, this, [this] {
        signalPending_ = false;
        Q_EMIT changed();
    });
}

std::shared_ptr<const NightReplay> SummaryHub::night()
{
    if (stale_ || !night_) {
        night_ = std::make_shared<const NightReplay>(NightReplay::FromStore(session_.store()));
        stale_ = false;
    }
    return night_;
}

SummaryHub::SaveChooser SummaryHub::DefaultSaveChooser()
{
    return [](QWidget* parent, const QString& caption, const QString& suggestedName,
              const QString& filter) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        return QFileDialog::getSaveFileName(parent, caption, QDir(folder).filePath(suggestedName),
                                            filter);
    };
}

} // namespace vesk::ui
