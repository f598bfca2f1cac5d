#include "database/document_layout.h"

#include <gtest/gtest.h>

namespace torvalink {
namespace {

std::string childNames(const DocumentLayout& layout, std::string_view text) {
    std::string names;
    for (const ElementSpan& e : layout.children) {
        const std::string_view element = text.substr(e.offset, e.size);
        // Every span runs from its '<' to its own last '>'.
        EXPECT_EQ(element.front(), '<');
        EXPECT_EQ(element.back(), '>');
        names += std::string(e.name) + " ";
    }
    return names;
}

TEST(DocumentLayout, FindsTheElementsUnderTheRootInBothModes) {
    struct Case {
        const char* name;
        std::string text;
        std::string children;
    } cases[] = {
        {"compact",
         R"(<?xml version="1.0" encoding="UTF-8" ?><ad><set><p>A</p></set><odb n="1"/></ad>)",
         "set odb "},
        {"pretty, with comments and instructions",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n<!-- kopia -->\n<!DOCTYPE ad "
         "[<!ENTITY "
         "x \"]>\">]>\n<ad a=\"1\">\n  <set>\n<p>A</p></set>\n  <?pi x?><!-- <odb> -->\n  "
         "<odb n=\"1\">\n<o>B</o>\n</odb >\n</ad>\n<!-- end -->\n",
         "set odb "},
        {"'>' and quotes in attributes", R"(<ad><odb n="a>b" m='"'><o/></odb><x y='>'/></ad>)",
         "odb x "},
        {"text and CDATA beside elements", "<ad>tekst<![CDATA[<odb>]]><odb/>&amp;</ad>", "odb "},
        {"no children", "<ad></ad>", ""},
        {"self-closing root", "<ad/>", ""},
    };
    for (const ScanMode mode : {ScanMode::Quick, ScanMode::Careful}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const auto layout = scanDocumentLayout(c.text, mode);
            ASSERT_TRUE(layout);
            EXPECT_EQ(layout->rootName, "ad");
            EXPECT_EQ(childNames(*layout, c.text), c.children);
        }
    }
}

// Quick mode ends an element at the first end tag of its name; when that is
// wrong the scan or the element's parse fails, and a careful scan follows.
TEST(DocumentLayout, CarefulModeFollowsNestingCommentsAndSections) {
    const std::string text = "<ad><odb><odb/><odb></odb><!-- </odb> --><![CDATA[</odb>]]></odb>"
                             "<set/></ad>";
    const auto careful = scanDocumentLayout(text, ScanMode::Careful);
    ASSERT_TRUE(careful);
    ASSERT_EQ(careful->children.size(), 2u);
    EXPECT_EQ(careful->children[0].size, text.find("<set/>") - 4);
    EXPECT_FALSE(scanDocumentLayout(text, ScanMode::Quick))
        << "ends <odb> early and then meets a stray end tag";
}

TEST(DocumentLayout, GivesUpOnWhatItDoesNotFollow) {
    const std::string cases[] = {
        "",
        "tekst",
        "<ad><set>",
        "<ad><odb n=\"1></ad>",
        "<ad></ad>junk",
        "<ad></ad><ad></ad>",
        "<ad></bd>",
        "<ad><!-- never closed </ad>",
        "<ad><! odd></ad>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><ad/>",
        std::string("\xFF\xFE<\0a\0d\0/\0>\0", 12),
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(scanDocumentLayout(text, ScanMode::Quick)) << text;
        EXPECT_FALSE(scanDocumentLayout(text, ScanMode::Careful)) << text;
    }
}

} // namespace
} // namespace torvalink
