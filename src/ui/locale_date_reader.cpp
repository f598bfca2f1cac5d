#include "ui/locale_date_reader.h"

#include "database/date_pattern.h"
#include "ui/entry_date.h"
#include "ui/qt_translations.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace torvalink::ui {

namespace {

DateReader readerOf(const QLocale& locale) {
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const QString withTime = ui::entryDateTimeFormat(locale);
    // Numeric formats (nearly every locale's short format) are read by the
    // core's pattern reader, many times faster than the locale's parser.
    if (auto reader =
            numericDateReader(withTime.toStdString(), date.toStdString(),
                              locale.amText().toStdString(), locale.pmText().toStdString()))
        return std::move(*reader);
    return [locale, date, withTime](std::string_view text) -> std::optional<DateTimeParts> {
        const QString cell = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        QDateTime moment = locale.toDateTime(cell, withTime);
        if (!moment.isValid()) // written at midnight: the time is left out
            moment = QDateTime(locale.toDate(cell, date), QTime(0, 0));
        if (!moment.isValid())
            return std::nullopt;
        const QDate d = moment.date();
        const QTime t = moment.time();
        return DateTimeParts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    };
}

} // namespace

DateReader localeDateReader() {
    // Entries were written in the interface's format of their day: the other
    // language's, or the system's before dates followed the interface.
    std::vector<QLocale> locales{QLocale()};
    for (const QLocale& other : {ui::interfaceLocale(Language::Polish),
                                 ui::interfaceLocale(Language::English), QLocale::system()}) {
        const bool known = std::any_of(locales.begin(), locales.end(), [&](const QLocale& l) {
            return ui::entryDateTimeFormat(l) == ui::entryDateTimeFormat(other);
        });
        if (!known)
            locales.push_back(other);
    }
    std::vector<DateReader> readers;
    for (const QLocale& locale : locales)
        readers.push_back(readerOf(locale));
    return [readers = std::move(readers)](std::string_view text) -> std::optional<DateTimeParts> {
        for (const DateReader& read : readers)
            if (auto parts = read(text))
                return parts;
        return std::nullopt;
    };
}

} // namespace torvalink::ui
