#include "database/sort_and_filter.h"

#include "common/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace torvalink {

namespace {

char32_t upperCodePoint(char32_t c) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20; // Latin-1 à..þ
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x137 && (c & 1))
        return c - 1; // ā..ķ in pairs (ą, ć, ę)
    if (c >= 0x139 && c <= 0x148 && !(c & 1))
        return c - 1; // ĺ..ň (ł, ń)
    if (c >= 0x14A && c <= 0x177 && (c & 1))
        return c - 1; // ŋ..ŷ (ś, ş, š, ţ, ů, ű)
    if (c >= 0x179 && c <= 0x17E && !(c & 1))
        return c - 1; // ź, ż, ž
    return c;
}

// Sort text with A-Z folded to lower case, so that a plain byte comparison
// ignores their case and compares every other character by its code.
std::string foldAsciiLetters(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string formatDate(const DateTimeParts& d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d %02d:%02d:%02d", d.year, d.month, d.day,
                  d.hour, d.minute, d.second);
    return buffer;
}

struct Entry {
    std::optional<long long> number;
    std::string sortText; // key + "@" + row text, A-Z folded
    std::size_t row;
};

bool byText(const Entry& a, const Entry& b) {
    return a.sortText < b.sortText;
}

} // namespace

std::string upperCaseUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : static_cast<char>(b);
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t c = decodeUtf8At(text, i);
        const char32_t upper = upperCodePoint(c);
        if (upper == c)
            out.append(text, start, i - start);
        else
            appendUtf8(out, upper);
    }
    return out;
}

std::optional<long long> readWholeNumber(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty() || (digits.front() == '-' && text.front() == '+'))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

void SortAndFilterStringGrid(std::vector<GridRow>& rows, int SortCol, bool SortAsc,
                             std::string_view FilterString, bool isDateCol,
                             const DateReader& readDate) {
    const std::string filter = upperCaseUtf8(FilterString);
    std::vector<Entry> numbers;
    std::vector<Entry> texts;
    std::string rowText;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const GridRow& row = rows[r];
        rowText.clear();
        for (const std::string& cell : row) {
            rowText += cell;
            rowText += "\r\n";
        }
        if (!filter.empty() && upperCaseUtf8(rowText).find(filter) == std::string::npos)
            continue;
        const std::size_t column = SortCol < 0 ? row.size() : static_cast<std::size_t>(SortCol);
        std::string key = column < row.size() ? row[column] : std::string();
        if (isDateCol && readDate)
            if (const auto date = readDate(key))
                key = formatDate(*date);
        Entry e{readWholeNumber(key), foldAsciiLetters(key + '@' + rowText), r};
        (e.number ? numbers : texts).push_back(std::move(e));
    }

    // Numbers among themselves by value, texts by their sort text, and the two
    // sorted runs merged by sort text: one consistent order even where the
    // mixed rule alone would go round in circles (9 < 10 < "9.5" < 9), which
    // a sort must never be given.
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const Entry& a, const Entry& b) { return *a.number < *b.number; });
    std::stable_sort(texts.begin(), texts.end(), byText);
    std::vector<Entry> merged;
    merged.reserve(numbers.size() + texts.size());
    auto n = numbers.begin();
    auto t = texts.begin();
    while (n != numbers.end() || t != texts.end()) {
        const bool takeText = n == numbers.end() || (t != texts.end() && byText(*t, *n));
        merged.push_back(std::move(takeText ? *t++ : *n++));
    }
    if (!SortAsc)
        std::reverse(merged.begin(), merged.end());

    std::vector<GridRow> sorted;
    sorted.reserve(merged.size());
    for (const Entry& e : merged)
        sorted.push_back(std::move(rows[e.row]));
    rows = std::move(sorted);
}

} // namespace torvalink
