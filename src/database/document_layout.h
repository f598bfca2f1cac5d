#pragma once

// Where the elements directly under the root of an XML text begin and end,
// found without building a tree. The database keeps its file as text and
// parses one receiver element at a time, so a large file is held about once
// in memory instead of as a node per attribute.
//
// The scan is deliberately strict: anything it does not recognise (a
// non-UTF-8 declaration, a byte order mark of UTF-16, a malformed tag) makes
// it give up, and the caller falls back to a full parse, which also gives the
// XML parser's own error message. It never decides that a text is well
// formed: every element it finds is still parsed by the XML parser.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace torvalink {

struct ElementSpan {
    std::size_t offset = 0; // of its '<'
    std::size_t size = 0;   // up to and including its last '>'
    std::string_view name;
};

struct DocumentLayout {
    std::size_t rootStart = 0;    // the root's '<'
    std::size_t contentStart = 0; // just after the root's start tag
    std::size_t contentEnd = 0;   // the root's end tag (or contentStart for <root/>)
    std::string_view rootName;
    std::vector<ElementSpan> children; // elements directly under the root, in order
};

enum class ScanMode {
    // Takes the first matching end tag as an element's end: fast, and right
    // whenever the element then parses as one whole element.
    Quick,
    // Follows every tag, comment and section inside the elements as well.
    Careful,
};

std::optional<DocumentLayout> scanDocumentLayout(std::string_view text, ScanMode mode);

} // namespace torvalink
