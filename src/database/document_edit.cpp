#include "database/document_edit.h"

namespace torvalink {

DocumentEdit::~DocumentEdit() {
    rollback();
}

void DocumentEdit::setAttribute(pugi::xml_attribute attribute, std::string_view value) {
    m_undo.push_back({Kind::Attribute, attribute, {}, attribute.value()});
    attribute.set_value(value.data(), value.size());
}

void DocumentEdit::setText(pugi::xml_node element, std::string_view value) {
    const pugi::xml_node only = element.first_child();
    if (value.empty() && only && only.type() == pugi::node_pcdata && !only.next_sibling()) {
        m_undo.push_back({Kind::RestoreOnlyText, {}, element, only.value()});
        element.remove_child(only);
        return;
    }
    pugi::xml_text text = element.text();
    if (text) {
        m_undo.push_back({Kind::Text, {}, element, text.get()});
        text.set(value.data(), value.size());
    } else if (!value.empty()) {
        text.set(value.data(), value.size());
        m_undo.push_back({Kind::RemoveNode, {}, element.text().data(), {}});
    }
}

pugi::xml_node DocumentEdit::appendChild(pugi::xml_node parent, const char* name) {
    pugi::xml_node child = parent.append_child(name);
    m_undo.push_back({Kind::RemoveNode, {}, child, {}});
    return child;
}

pugi::xml_node DocumentEdit::prependChild(pugi::xml_node parent, const char* name) {
    pugi::xml_node child = parent.prepend_child(name);
    m_undo.push_back({Kind::RemoveNode, {}, child, {}});
    return child;
}

void DocumentEdit::rollback() {
    for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
        switch (it->kind) {
        case Kind::Attribute:
            it->attribute.set_value(it->old.data(), it->old.size());
            break;
        case Kind::Text:
            it->node.text().set(it->old.data(), it->old.size());
            break;
        case Kind::RemoveNode:
            it->node.parent().remove_child(it->node);
            break;
        case Kind::RestoreOnlyText:
            it->node.append_child(pugi::node_pcdata).set_value(it->old.data(), it->old.size());
            break;
        }
    }
    m_undo.clear();
}

} // namespace torvalink
