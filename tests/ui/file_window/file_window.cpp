// A window that writes its export itself, for the check that refuses one in ui/
// (tests/ui/CMakeLists.txt). It is never compiled.
#include <QFileDialog>
#include <QSaveFile>

void saveExport(QWidget* parent, const QByteArray& bytes)
{
    QSaveFile file(QFileDialog::getSaveFileName(parent));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
}
