#pragma once

#include "lan_view_server.h"

#include <QByteArray>
#include <QDate>
#include <QTranslator>

namespace vesk {
class Night;
struct Season;
} // namespace vesk

namespace vesk::lanview {

// The page's texts in both of its languages at once, whatever language the program itself
// speaks: Japanese as written, English from the program's own catalogue.
class PageTexts {
public:
    PageTexts();
    QString text(PageLanguage language, const char* source) const;

private:
    QTranslator english_;
};

// The page's data as the phones get it: the standings (highest balance first), the latest
// hanchans, 精算 (each player's end-of-night columns and who pays whom), the night's chart and
// the month's season, with every label in `language`. Names and texts are plain strings that
// the page puts into the document as text; money is already in the program's yen form.
QByteArray PageDataJson(const Night& night, const Season& month, PageLanguage language,
                        const PageTexts& texts, quint64 version);

// The page itself: the template with its few fixed texts in `language`, escaped.
QByteArray PageHtml(PageLanguage language, const PageTexts& texts);

} // namespace vesk::lanview
