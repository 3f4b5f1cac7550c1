#include "errors.h"

#include <QCoreApplication>
#include <QDir>

namespace vesk {

namespace {

QString composeMessage(StoreError::Kind kind, const QString& file, int line, const QString& detail)
{
    const QString shown = QDir::toNativeSeparators(file);
    switch (kind) {
    case StoreError::Kind::Missing:
        return QCoreApplication::translate("vesk::StoreError", "ファイル「%1」が見つかりません。")
            .arg(shown);
    case StoreError::Kind::Unreadable:
        return QCoreApplication::translate("vesk::StoreError", "ファイル「%1」を読み込めません。%2")
            .arg(shown, detail);
    case StoreError::Kind::Malformed:
        return QCoreApplication::translate("vesk::StoreError",
                                           "ファイル「%1」の %2 行目が正しくありません。%3")
            .arg(shown)
            .arg(line)
            .arg(detail);
    case StoreError::Kind::TornLine:
        return QCoreApplication::translate(
                   "vesk::StoreError",
                   "ファイル「%1」の %2 行目には行末がなく、途中で切れています（「%3」）。")
            .arg(shown)
            .arg(line)
            .arg(detail);
    case StoreError::Kind::WriteFailed:
        return QCoreApplication::translate("vesk::StoreError", "ファイル「%1」に書き込めません。%2")
            .arg(shown, detail);
    }
    return shown;
}

} // namespace

StoreError::StoreError(Kind kind, QString file, int line, QString detail)
    : Error(composeMessage(kind, file, line, detail)), kind_(kind), file_(std::move(file)),
      line_(line), detail_(std::move(detail))
{
}

} // namespace vesk
