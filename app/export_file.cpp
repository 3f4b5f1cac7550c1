/*
 * Writes an export whole through WriteWholeFile.
 */
#include "export_file.h"

#include "store/whole_file.h"

namespace vesk {

void SaveExport(const QString& path, const QByteArray& bytes)
{
    WriteWholeFile(path, bytes);
}

} // namespace vesk
