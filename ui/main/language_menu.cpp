/*
 * Builds the language submenu under the given menu. It holds one checkable item per choice, and
 * the items are grouped so that only one can be checked; the saved choice is the one checked at
 * the start. Triggering an item saves that choice, and a note on the status bar says whether it
 * was saved.
 */
#include "language_menu.h"

#include "i18n/language.h"
#include "ui/common/look.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QStatusBar>

namespace vesk::ui {

namespace {

// How long each status bar note stays, in milliseconds (15 s).
constexpr int NoteMilliseconds = 15000;

} // namespace

QMenu* AddLanguageMenu(QMenu* parent, QStatusBar* status)
{
    // The title names the menu in both languages, so that someone who cannot read the
    // current one still finds it.
    QMenu* menu =
        parent->addMenu(QCoreApplication::translate("vesk::ui::LanguageMenu", "言語 / Language"));
    menu->setObjectName(QStringLiteral("language"));
    // An action group is exclusive by default, so checking one item unchecks the others. Because
    // the menu is its parent, the group lives as long as the menu does.
    auto* group = new QActionGroup(menu);
    const i18n::LanguageChoice saved = i18n::SavedLanguageChoice();
    // One row per choice: the item's object name, its caption, and the choice it saves.
    const struct {
        const char* name;
        QString caption;
        i18n::LanguageChoice choice;
    } items[] = {
        {"languageSystem",
         QCoreApplication::translate("vesk::ui::LanguageMenu", "システムの設定に従う"),
         i18n::LanguageChoice::System},
        {"languageJapanese", QCoreApplication::translate("vesk::ui::LanguageMenu", "日本語"),
         i18n::LanguageChoice::Japanese},
        {"languageEnglish", QCoreApplication::translate("vesk::ui::LanguageMenu", "English"),
         i18n::LanguageChoice::English},
    };
    for (const auto& item : items) {
        QAction* action = AddMenuItem(menu, item.name, item.caption);
        action->setCheckable(true);
        // Only the item that matches the saved choice starts checked.
        action->setChecked(item.choice == saved);
        group->addAction(action);
        // The lambda captures the choice by value, so each item saves its own choice. With the
        // menu as context, the connection goes when the menu goes.
        QObject::connect(action, &QAction::triggered, menu, [status, choice = item.choice] {
            // The result of the save picks the note: true gives the note that the choice applies
            // from the next start, false gives the note that it could not be saved.
            if (i18n::SaveLanguageChoice(choice))
                status->showMessage(
                    QCoreApplication::translate("vesk::ui::LanguageMenu",
                                                "言語の設定は次に起動したときから使われます。"),
                    NoteMilliseconds);
            else
                status->showMessage(
                    QCoreApplication::translate("vesk::ui::LanguageMenu",
                                                "言語の設定を保存できませんでした。"),
                    NoteMilliseconds);
        });
    }
    return menu;
}

} // namespace vesk::ui
