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
    connect(&session, &Session::nightChanged, this, &SummaryHub::onNightChanged);
    // The archive's windows show what was deleted from it as well.
    connect(&session, &Session::archiveChanged, this, &SummaryHub::onNightChanged);
}

const Night& SummaryHub::night() const
{
    return session_.night();
}

void SummaryHub::onNightChanged()
{
    if (signalPending_)
        return;
    signalPending_ = true;
    QTimer::singleShot(0, this, [this] {
        signalPending_ = false;
        Q_EMIT changed();
    });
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
