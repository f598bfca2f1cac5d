#include "database/document_layout.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace torvalink {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
    return text.substr(pos, prefix.size()) == prefix;
}

// Position just after `terminator` found from `pos`, or npos.
std::size_t after(std::string_view text, std::size_t pos, std::string_view terminator) {
    const std::size_t found = text.find(terminator, pos);
    return found == npos ? npos : found + terminator.size();
}

enum class Markup { Text, Comment, CData, Instruction, Doctype, EndTag, StartTag, EmptyTag, Bad };

struct Token {
    Markup kind = Markup::Bad;
    std::size_t end = npos; // just after the token
    std::string_view name;  // of a tag or an instruction's target
};

std::string_view nameAt(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && !isSpace(text[end]) && text[end] != '>' && text[end] != '/' &&
           text[end] != '?')
        ++end;
    return text.substr(pos, end - pos);
}

// The '>' that closes a tag or declaration, skipping quoted values (which may
// hold '>') and, in a document type declaration, its bracketed internal
// subset. npos when there is none, or when a tag meets a '<' first.
std::size_t closingAngle(std::string_view text, std::size_t from, bool doctype) {
    char quote = 0;
    int brackets = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (doctype && (c == '[' || c == ']')) {
            brackets += c == '[' ? 1 : -1;
        } else if (c == '<' && !doctype) {
            return npos;
        } else if (c == '>' && brackets <= 0) {
            return i;
        }
    }
    return npos;
}

Token startTag(std::string_view text, std::size_t pos) {
    Token t;
    t.name = nameAt(text, pos + 1);
    const std::size_t close = closingAngle(text, pos + 1 + t.name.size(), false);
    if (t.name.empty() || close == npos)
        return t;
    t.kind = text[close - 1] == '/' ? Markup::EmptyTag : Markup::StartTag;
    t.end = close + 1;
    return t;
}

Token next(std::string_view text, std::size_t pos) {
    Token t;
    if (text[pos] != '<') {
        t.kind = Markup::Text;
        const std::size_t lt = text.find('<', pos);
        t.end = lt == npos ? text.size() : lt;
        return t;
    }
    if (startsWith(text, pos, "<!--")) {
        t.kind = Markup::Comment;
        t.end = after(text, pos + 4, "-->");
    } else if (startsWith(text, pos, "<![CDATA[")) {
        t.kind = Markup::CData;
        t.end = after(text, pos + 9, "]]>");
    } else if (startsWith(text, pos, "<?")) {
        t.kind = Markup::Instruction;
        t.name = nameAt(text, pos + 2);
        t.end = after(text, pos + 2, "?>");
    } else if (startsWith(text, pos, "<!DOCTYPE")) {
        const std::size_t close = closingAngle(text, pos + 9, true);
        t.kind = Markup::Doctype;
        t.end = close == npos ? npos : close + 1;
    } else if (startsWith(text, pos, "</")) {
        t.kind = Markup::EndTag;
        t.name = nameAt(text, pos + 2);
        t.end = after(text, pos + 2, ">");
    } else if (pos + 1 < text.size() && text[pos + 1] != '!') {
        return startTag(text, pos);
    }
    if (t.end == npos)
        t.kind = Markup::Bad;
    return t;
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isSpace);
}

// The encoding named by an XML declaration must be UTF-8 (or absent): any
// other is left to the full parser, which converts it.
bool declaresUtf8(std::string_view declaration) {
    const std::size_t at = declaration.find("encoding");
    if (at == npos)
        return true;
    std::size_t i = at + 8;
    while (i < declaration.size() && (isSpace(declaration[i]) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return false;
    const std::size_t close = declaration.find(declaration[i], i + 1);
    if (close == npos)
        return false;
    std::string_view value = declaration.substr(i + 1, close - i - 1);
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "utf-8" || lower == "utf8";
}

// Skips what may stand before or after the root: blanks, comments and
// processing instructions (and before it, one document type declaration).
std::optional<std::size_t> skipMisc(std::string_view text, std::size_t pos, bool prolog) {
    while (pos < text.size()) {
        const Token t = next(text, pos);
        switch (t.kind) {
        case Markup::Text:
            if (!isBlank(text.substr(pos, t.end - pos)))
                return std::nullopt;
            break;
        case Markup::Comment:
            break;
        case Markup::Instruction:
            if (t.name == "xml" && !declaresUtf8(text.substr(pos, t.end - pos)))
                return std::nullopt;
            break;
        case Markup::Doctype:
            if (!prolog)
                return std::nullopt;
            break;
        default:
            return pos;
        }
        pos = t.end;
    }
    return pos;
}

// From a start tag at depth 1 to the end of its element.
std::optional<std::size_t> elementEnd(std::string_view text, std::size_t pos) {
    int depth = 0;
    while (pos < text.size()) {
        const Token t = next(text, pos);
        switch (t.kind) {
        case Markup::Bad:
        case Markup::Doctype:
            return std::nullopt;
        case Markup::StartTag:
            ++depth;
            break;
        case Markup::EndTag:
            --depth;
            break;
        default:
            break;
        }
        pos = t.end;
        if (depth == 0)
            return pos;
    }
    return std::nullopt;
}

// From a start tag, to just after the first end tag with its name.
std::optional<std::size_t> firstEndTag(std::string_view text, const Token& start) {
    std::string needle = "</";
    needle += start.name;
    for (std::size_t pos = start.end;;) {
        const std::size_t found = text.find(needle, pos);
        if (found == npos)
            return std::nullopt;
        std::size_t i = found + needle.size();
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i < text.size() && text[i] == '>')
            return i + 1;
        pos = found + needle.size();
    }
}

} // namespace

std::optional<DocumentLayout> scanDocumentLayout(std::string_view text, ScanMode mode) {
    DocumentLayout layout;
    std::size_t pos = startsWith(text, 0, "\xEF\xBB\xBF") ? 3 : 0;
    const auto root = skipMisc(text, pos, true);
    if (!root || *root >= text.size())
        return std::nullopt;
    const Token rootTag = next(text, *root);
    if (rootTag.kind != Markup::StartTag && rootTag.kind != Markup::EmptyTag)
        return std::nullopt;
    layout.rootStart = *root;
    layout.rootName = rootTag.name;
    layout.contentStart = rootTag.end;
    layout.contentEnd = rootTag.end;
    pos = rootTag.end;

    if (rootTag.kind == Markup::StartTag) {
        for (;;) {
            if (pos >= text.size())
                return std::nullopt;
            const Token t = next(text, pos);
            if (t.kind == Markup::Bad || t.kind == Markup::Doctype)
                return std::nullopt;
            if (t.kind == Markup::EndTag) {
                if (t.name != layout.rootName)
                    return std::nullopt;
                layout.contentEnd = pos;
                pos = t.end;
                break;
            }
            if (t.kind == Markup::StartTag || t.kind == Markup::EmptyTag) {
                const auto end = t.kind == Markup::EmptyTag ? std::optional(t.end)
                                 : mode == ScanMode::Quick  ? firstEndTag(text, t)
                                                            : elementEnd(text, pos);
                if (!end)
                    return std::nullopt;
                layout.children.push_back({pos, *end - pos, t.name});
                pos = *end;
            } else {
                pos = t.end;
            }
        }
    }
    const auto tail = skipMisc(text, pos, false);
    if (!tail || *tail != text.size())
        return std::nullopt;
    return layout;
}

} // namespace torvalink
