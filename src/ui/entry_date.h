#pragma once

// Dates of programming as the database entries hold them: the short date and
// long time format of the locale, without a time zone. Qt Core only, so that
// torvalink-cli writes entries the program reads.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace torvalink::ui {

// The format of an entry's date in `locale`.
QString entryDateTimeFormat(const QLocale& locale);

// The text a new transmitter entry stores as its date, in the default locale
// (the interface's in the program).
QString entryDateText(const QDateTime& moment);

} // namespace torvalink::ui
