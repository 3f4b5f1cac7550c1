/*
 * Builds the translated sentences that failures carry: one for each kind of session-file failure,
 * and a plain cause for an errno value. StoreError's constructor passes its kind, file, line and
 * detail to composeMessage, so the finished message is fixed before the fields are stored. Every
 * text goes through QCoreApplication::translate, so an installed translator can replace the
 * Japanese.
 */
#include "errors.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>

namespace vesk {

namespace {

QString composeMessage(StoreError::Kind kind, const QString& file, int line, const QString& detail)
{
    // Shown with the platform's separators, so on Windows "a/b.qrl" reads as "a\b.qrl".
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
    // Reached only for a value outside the five kinds, and the message is then the path alone.
    return shown;
}

} // namespace

// The lambda translates at run time; QT_TRANSLATE_NOOP only marks each literal under the same
// context so the translation tools collect it.
QString SystemErrorText(int error)
{
    const auto text = [](const char* sentence) {
        return QCoreApplication::translate("vesk::SystemError", sentence);
    };
    switch (error) {
    case ENOSPC:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "ディスクの空きがありません。"));
    case EDQUOT:
        return text(
            QT_TRANSLATE_NOOP("vesk::SystemError", "ディスクの使用量の上限に達しています。"));
    case EROFS:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "読み取り専用のファイルシステムです。"));
    case EACCES:
    // EACCES and EPERM share one sentence, as do EMFILE with ENFILE and EBUSY with ETXTBSY.
    case EPERM:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "アクセスが許可されていません。"));
    case ENOENT:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "ファイルまたはフォルダがありません。"));
    case ENOTDIR:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "フォルダではありません。"));
    case EISDIR:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "ファイルではなくフォルダです。"));
    case EEXIST:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "同じ名前のものがすでにあります。"));
    case ENOTEMPTY:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "フォルダが空ではありません。"));
    case EIO:
        return text(QT_TRANSLATE_NOOP(
            "vesk::SystemError",
            "読み書きの途中でエラーが起きました（ディスクか接続の不具合かもしれません）。"));
    case EPIPE:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "出力先が閉じられました。"));
    case EFBIG:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "ファイルが大きすぎます。"));
    case ENAMETOOLONG:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "名前が長すぎます。"));
    case ELOOP:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError",
                                      "シンボリックリンクが多すぎるか、輪になっています。"));
    case EMFILE:
    case ENFILE:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "開いているファイルが多すぎます。"));
    case EBUSY:
    case ETXTBSY:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "使用中です。"));
    case EXDEV:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "別のファイルシステムへは移せません。"));
    case ENOMEM:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "メモリが足りません。"));
    case EAGAIN:
        return text(QT_TRANSLATE_NOOP("vesk::SystemError", "一時的に使えません。"));
    // Any other code keeps its number in the sentence, so 71 gives "（番号 71）".
    default:
        return QCoreApplication::translate("vesk::SystemError", "システムのエラーです（番号 %1）。")
            .arg(error);
    }
}

// The base Error is built first, from the parameters, before file and detail are moved into the
// members.
StoreError::StoreError(Kind kind, QString file, int line, QString detail)
    : Error(composeMessage(kind, file, line, detail)), kind_(kind), file_(std::move(file)),
      line_(line), detail_(std::move(detail))
{
}

} // namespace vesk
