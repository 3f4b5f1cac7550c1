#pragma once

#include "core/errors.h"

#include <QByteArray>
#include <QString>

namespace vesk {

// An export the user chose a path for (a CSV, a picture), written whole or not at all: a
// file of that name stays as it was until the new one is complete. Throws StoreError
// (WriteFailed) with the reason.
void SaveExport(const QString& path, const QByteArray& bytes);

} // namespace vesk
