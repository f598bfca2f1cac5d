#include "app/locale_date_reader.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace torvalink::app {

DateReader localeDateReader() {
    const QLocale locale;
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    const QString withTime = date + QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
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

QString localeDateText(const QDateTime& moment) {
    const QLocale locale;
    return locale.toString(moment, locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                       locale.timeFormat(QLocale::LongFormat));
}

} // namespace torvalink::app
