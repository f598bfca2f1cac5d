#include "ui/entry_date.h"

#include <QRegularExpression>

namespace torvalink::ui {

QString entryDateTimeFormat(const QLocale& locale) {
    // A zone name in the text would not read back everywhere; the entry is local time.
    QString time = locale.timeFormat(QLocale::LongFormat);
    time.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time.trimmed();
}

QString entryDateText(const QDateTime& moment) {
    const QLocale locale;
    return locale.toString(moment, entryDateTimeFormat(locale));
}

} // namespace torvalink::ui
