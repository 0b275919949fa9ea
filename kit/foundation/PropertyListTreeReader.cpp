// XML property lists read through the XML library's tree: every form XML allows (comments, CDATA,
// other encodings, entities of every kind), and the judge of damage. The direct reader leaves
// it every list that is not of the plain form.
#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kit/foundation/PropertyListReaders.h"

namespace kit::detail {

namespace {

// The XML reader walks pugixml's tree once and builds each value in place. Every call into
// the tree is a call into the XML library, so nodes are visited by first child and next
// sibling, tags are told apart by their first letter, and text is read where it lies.

// White space alone, which may stand between elements.
bool isBlank(const char* s) {
    for (; *s; ++s)
        if (!isSpace(*s)) return false;
    return true;
}

// The text of an element that may hold only text (and CDATA); false when it holds an element.
// An element of one piece of text, or none, is read without building a string: `view` then
// points into the tree, else into `storage`.
bool textOf(const pugi::xml_node& n, std::string_view& view, std::string& storage) {
    pugi::xml_node c = n.first_child();
    if (!c) {
        view = {};
        return true;
    }
    pugi::xml_node next = c.next_sibling();
    pugi::xml_node_type type = c.type();
    if (!next && (type == pugi::node_pcdata || type == pugi::node_cdata)) {
        view = c.value();
        return true;
    }
    storage.clear();
    for (; c; c = c.next_sibling()) {
        type = c.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            storage += c.value();
        else if (type == pugi::node_element)
            return false;
    }
    view = storage;
    return true;
}

// The element at or after c, skipping white space; false (damage) for other text between.
bool nextElement(pugi::xml_node& c) {
    for (; c; c = c.next_sibling()) {
        const pugi::xml_node_type type = c.type();
        if (type == pugi::node_element) return true;
        if (type == pugi::node_pcdata && !isBlank(c.value())) return false;
        if (type == pugi::node_cdata) return false;
    }
    return true;
}

class XmlReader {
  public:
    bool read(const pugi::xml_node& n, int depth, PropertyList& out) {
        if (depth > kMaxPropertyListDepth) return false;
        const char* tag = n.name();
        switch (tag[0]) {
            case 'd':
                if (std::strcmp(tag, "dict") == 0) return dictionary(n, depth, out);
                if (std::strcmp(tag, "date") == 0) {
                    auto d = scalarText(n) ? parseDate(_view) : std::nullopt;
                    if (!d) return false;
                    out.value().emplace<NSDate>(*d);
                    return true;
                }
                if (std::strcmp(tag, "data") == 0) {
                    auto d = scalarText(n) ? parseBase64(_view) : std::nullopt;
                    if (!d) return false;
                    out.value().emplace<NSData>(std::move(*d));
                    return true;
                }
                return false;
            case 'a':
                if (std::strcmp(tag, "array") == 0) return array(n, depth, out);
                return false;
            case 's':
                if (std::strcmp(tag, "string") != 0 || !scalarText(n)) return false;
                out.value().emplace<std::string>(_view);
                return true;
            case 'i': {
                if (std::strcmp(tag, "integer") != 0 || !scalarText(n)) return false;
                auto i = parseInteger(_view);
                if (!i) return false;
                out = std::move(*i);
                return true;
            }
            case 'r': {
                if (std::strcmp(tag, "real") != 0 || !scalarText(n)) return false;
                auto r = parseReal(_view);
                if (!r) return false;
                out.value().emplace<double>(*r);
                return true;
            }
            case 't':
            case 'f': {
                const bool value = std::strcmp(tag, "true") == 0;
                if (!value && std::strcmp(tag, "false") != 0) return false;
                if (!scalarText(n) || !trimmed(_view).empty()) return false;
                out.value().emplace<bool>(value);
                return true;
            }
            default: return false;
        }
    }

  private:
    bool scalarText(const pugi::xml_node& n) { return textOf(n, _view, _storage); }

    bool dictionary(const pugi::xml_node& n, int depth, PropertyList& out) {
        std::vector<NSDictionary::value_type> members;
        pugi::xml_node c = n.first_child();
        for (;;) {
            if (!nextElement(c)) return false;
            if (!c) break;
            if (std::strcmp(c.name(), "key") != 0 || !scalarText(c)) return false;
            pugi::xml_node value = c.next_sibling();
            if (!nextElement(value) || !value) return false;  // a key without its value
            auto& member = members.emplace_back(std::piecewise_construct,
                                                std::forward_as_tuple(_view), std::tuple<>());
            if (!read(value, depth + 1, member.second)) return false;
            c = value.next_sibling();
        }
        out.value().emplace<NSDictionary>(ReaderDictionaries::withMembersInFileOrder(members));
        return true;
    }

    bool array(const pugi::xml_node& n, int depth, PropertyList& out) {
        NSArray& a = out.value().emplace<NSArray>();
        pugi::xml_node c = n.first_child();
        for (;;) {
            if (!nextElement(c)) return false;
            if (!c) return true;
            if (!read(c, depth + 1, a.emplace_back())) return false;
            c = c.next_sibling();
        }
    }

    std::string_view _view;
    std::string _storage;
};

}  // namespace

std::optional<PropertyList> xmlPropertyListReadThroughTree(const void* bytes, std::size_t length) {
    pugi::xml_document doc;
    // Text of white space alone is kept where it is an element's only text: "<string> </string>"
    // is a space, "<key> </key>" a key of its own. Attributes are never read, so their white
    // space is left as it is.
    constexpr unsigned kOptions =
        (pugi::parse_default & ~pugi::parse_wconv_attribute) | pugi::parse_ws_pcdata_single;
    const auto res = doc.load_buffer(bytes, length, kOptions, pugi::encoding_auto);
    if (!res) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node value = root.first_child();
        if (!nextElement(value) || !value) return std::nullopt;
        pugi::xml_node after = value.next_sibling();
        if (!nextElement(after) || after) return std::nullopt;  // one value only
        root = value;
    }
    if (!root) return std::nullopt;
    PropertyList out;
    if (!XmlReader().read(root, 0, out)) return std::nullopt;
    return out;
}

}  // namespace kit::detail
