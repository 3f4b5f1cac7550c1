/*
 * Turns the tie rule's on or off state into its translated label, the "あり" text for true.
 */
#include "session_settings.h"

#include <QCoreApplication>

namespace vesk {

QString TieRuleName(bool ruleOne)
{
    return ruleOne ? QCoreApplication::translate("vesk::TieRule",
                                                 "２位が同点の時、１・４位のみ 「あり」")
                   : QCoreApplication::translate("vesk::TieRule", "全員ウマ 「なし」");
}

} // namespace vesk
