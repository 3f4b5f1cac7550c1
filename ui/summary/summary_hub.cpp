/*
 * Gives each session one SummaryHub, parented to the session, and relays the running season's
 * changed signal as the hub's own. It also provides the default way to pick a save path.
 */
#include "summary_hub.h"

#include "app/running_season.h"
#include "app/session.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace vesk::ui {

SummaryHub& SummaryHub::of(Session& session)
{
    // The constructor parents the hub to the session, so later calls find it here and every window
    // shares the same hub, which is deleted with the session.
    if (auto* hub = session.findChild<SummaryHub*>(QString(), Qt::FindDirectChildrenOnly))
        return *hub;
    return *new SummaryHub(session);
}

SummaryHub::SummaryHub(Session& session)
    : QObject(&session), session_(session), saveChooser_(DefaultSaveChooser())
{
    connect(&RunningSeason::of(session), &RunningSeason::changed, this, &SummaryHub::changed);
}

const Night& SummaryHub::night() const
{
    return session_.night();
}

SummaryHub::SaveChooser SummaryHub::DefaultSaveChooser()
{
    return [](QWidget* parent, const QString& caption, const QString& suggestedName,
              const QString& filter) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Falls back to the home folder when no documents location is known or it does not exist.
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        return QFileDialog::getSaveFileName(parent, caption, QDir(folder).filePath(suggestedName),
                                            filter);
    };
}

} // namespace vesk::ui
