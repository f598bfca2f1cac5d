#include "database/date_pattern.h"

#include <cctype>
#include <vector>

namespace torvalink {

namespace {

enum class Field { Literal, Day, Month, Year2, Year4, Hour24, Hour12, Minute, Second, AmPm };

struct Token {
    Field field;
    char literal = 0;
};

int runLength(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] == text[at])
        ++end;
    return static_cast<int>(end - at);
}

std::optional<std::vector<Token>> compile(std::string_view pattern) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        const int run = runLength(pattern, i);
        Field field = Field::Literal;
        int used = run;
        switch (c) {
        case 'd':
            field = Field::Day;
            break;
        case 'M':
            field = Field::Month;
            break;
        case 'y':
            if (run != 2 && run != 4)
                return std::nullopt;
            field = run == 2 ? Field::Year2 : Field::Year4;
            break;
        case 'H':
            field = Field::Hour24;
            break;
        case 'h':
            field = Field::Hour12; // 24-hour unless an AM/PM field follows
            break;
        case 'm':
            field = Field::Minute;
            break;
        case 's':
            field = Field::Second;
            break;
        case 'A':
        case 'a':
            field = Field::AmPm;
            used =
                i + 1 < pattern.size() && (pattern[i + 1] == 'P' || pattern[i + 1] == 'p') ? 2 : 1;
            break;
        case '\'':
        case 'z':
        case 't':
        case 'g':
            return std::nullopt;
        default:
            if (std::isalpha(static_cast<unsigned char>(c)))
                return std::nullopt;
            used = 1;
            break;
        }
        if (field != Field::Literal && field != Field::AmPm && field != Field::Year2 &&
            field != Field::Year4 && run > 2)
            return std::nullopt; // names of days and months
        tokens.push_back({field, c});
        i += static_cast<std::size_t>(used);
    }
    return tokens;
}

bool readNumber(std::string_view text, std::size_t& at, int minDigits, int maxDigits, int& value) {
    int digits = 0;
    value = 0;
    while (digits < maxDigits && at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    return digits >= minDigits;
}

bool startsWithNoCase(std::string_view text, std::size_t at, const std::string& word) {
    if (word.empty() || text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) !=
            std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<DateTimeParts> parse(const std::vector<Token>& tokens, std::string_view text,
                                   const std::string& am, const std::string& pm) {
    DateTimeParts d;
    std::size_t at = 0;
    int hour = 0;
    int half = -1; // -1 no AM/PM field, 0 AM, 1 PM
    bool twelveHour = false;
    for (const Token& token : tokens) {
        bool ok = true;
        switch (token.field) {
        case Field::Literal:
            ok = at < text.size() && text[at] == token.literal;
            ++at;
            break;
        case Field::Day:
            ok = readNumber(text, at, 1, 2, d.day);
            break;
        case Field::Month:
            ok = readNumber(text, at, 1, 2, d.month);
            break;
        case Field::Year2:
            ok = readNumber(text, at, 2, 2, d.year);
            d.year += 2000;
            break;
        case Field::Year4:
            ok = readNumber(text, at, 4, 4, d.year);
            break;
        case Field::Hour24:
        case Field::Hour12:
            ok = readNumber(text, at, 1, 2, hour);
            twelveHour = token.field == Field::Hour12;
            break;
        case Field::Minute:
            ok = readNumber(text, at, 1, 2, d.minute);
            break;
        case Field::Second:
            ok = readNumber(text, at, 1, 2, d.second);
            break;
        case Field::AmPm:
            if (startsWithNoCase(text, at, am)) {
                half = 0;
                at += am.size();
            } else if (startsWithNoCase(text, at, pm)) {
                half = 1;
                at += pm.size();
            } else {
                ok = false;
            }
            break;
        }
        if (!ok)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    if (twelveHour && half >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == 1 ? 12 : 0);
    }
    d.hour = hour;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month) ||
        d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

} // namespace

std::optional<DateReader> numericDateReader(std::string_view pattern, std::string_view datePattern,
                                            std::string amText, std::string pmText) {
    auto full = compile(pattern);
    auto dateOnly = compile(datePattern);
    if (!full || !dateOnly)
        return std::nullopt;
    return DateReader(
        [full = std::move(*full), dateOnly = std::move(*dateOnly), am = std::move(amText),
         pm = std::move(pmText)](std::string_view text) -> std::optional<DateTimeParts> {
            if (auto moment = parse(full, text, am, pm))
                return moment;
            return parse(dateOnly, text, am, pm);
        });
}

} // namespace torvalink
