#pragma once

// A set of changes to a pugixml document that can be taken back: every
// change records what it replaced, and unless commit() is called the
// destructor restores the document exactly, in reverse order. Writers of the
// receiver database use it so that a failed save leaves memory as it was.

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink {

class DocumentEdit {
public:
    DocumentEdit() = default;
    ~DocumentEdit();
    DocumentEdit(const DocumentEdit&) = delete;
    DocumentEdit& operator=(const DocumentEdit&) = delete;

    void setAttribute(pugi::xml_attribute attribute, std::string_view value);
    // Sets the text of an element; an empty value leaves it without text
    // content (<p/> rather than <p></p>).
    void setText(pugi::xml_node element, std::string_view value);
    pugi::xml_node appendChild(pugi::xml_node parent, const char* name);
    pugi::xml_node prependChild(pugi::xml_node parent, const char* name);

    void commit() { m_undo.clear(); }
    void rollback();

private:
    enum class Kind { Attribute, Text, RemoveNode, RestoreOnlyText };
    struct Undo {
        Kind kind;
        pugi::xml_attribute attribute;
        pugi::xml_node node;
        std::string old;
    };
    std::vector<Undo> m_undo;
};

} // namespace torvalink
