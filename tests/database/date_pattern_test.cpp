#include "database/date_pattern.h"

#include <gtest/gtest.h>

namespace torvalink {
namespace {

std::string read(const DateReader& reader, std::string_view text) {
    const auto d = reader(text);
    if (!d)
        return "none";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d->year, d->month, d->day,
                  d->hour, d->minute, d->second);
    return buffer;
}

TEST(NumericDateReader, ReadsTheLocalesNumericFormats) {
    struct Case {
        const char* pattern;
        const char* datePattern;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "5.03.2015 09:05:12", "2015-03-05 09:05:12"},
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "15.12.2026 23:59:59", "2026-12-15 23:59:59"},
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "15.12.2026", "2026-12-15 00:00:00"},
        {"M/d/yy h:mm:ss AP", "M/d/yy", "3/5/15 9:05:12 PM", "2015-03-05 21:05:12"},
        {"M/d/yy h:mm:ss AP", "M/d/yy", "3/5/15 12:00:00 am", "2015-03-05 00:00:00"},
        {"M/d/yy h:mm:ss AP", "M/d/yy", "3/5/15 12:30:00 PM", "2015-03-05 12:30:00"},
        {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "2024-02-29 01:02:03", "2024-02-29 01:02:03"},
        {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "2023-02-29 01:02:03", "none"},
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "31.04.2020 10:00:00", "none"},
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "5.03.2015 24:00:00", "none"},
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "5.03.2015 09:05:12 extra", "none"},
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "nieznana", "none"},
        {"d.MM.yyyy HH:mm:ss", "d.MM.yyyy", "", "none"},
        {"M/d/yy h:mm:ss AP", "M/d/yy", "3/5/15 13:05:12 PM", "none"},
    };
    for (const Case& c : cases) {
        const auto reader = numericDateReader(c.pattern, c.datePattern);
        ASSERT_TRUE(reader) << c.pattern;
        EXPECT_EQ(read(*reader, c.text), c.expected) << c.pattern << " / " << c.text;
    }
}

TEST(NumericDateReader, LeavesNamesQuotesAndFractionsToThePlatform) {
    for (const char* pattern :
         {"dd MMM yyyy HH:mm:ss", "dddd d.MM.yyyy", "d.MM.yyyy 'r.' HH:mm", "HH:mm:ss.zzz", "yyy"})
        EXPECT_FALSE(numericDateReader(pattern, "d.MM.yyyy")) << pattern;
}

} // namespace
} // namespace torvalink
