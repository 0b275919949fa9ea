// XML property list text of a value.
#include <cstdio>
#include <string>
#include <string_view>

#include "kit/foundation/PropertyList.h"
#include "kit/foundation/PropertyListReaders.h"
#include "kit/foundation/Utf8.h"

namespace kit {

namespace {

using detail::appendBase64;
using detail::appendDateText;
using detail::appendRealText;

// Appends the text escaped for XML 1.0; false when it holds what XML 1.0 cannot carry: NUL and
// the other control characters but tab, line feed and carriage return (a character reference
// to them is no well-formed XML either), U+FFFE, U+FFFF and bytes that are not UTF-8.
bool escapeXml(std::string& out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t len = utf8CharacterLength(s, i);
            if (len == 1) return false;
            // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
            if (len == 3 && u == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
                static_cast<unsigned char>(s[i + 2]) >= 0xBE)
                return false;
            out.append(s.substr(i, len));
            i += len;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // A carriage return written as itself would be read back as a line end.
            case '\r': out += "&#13;"; break;
            case '\t':
            case '\n': out += c; break;
            default:
                if (u < 0x20) return false;
                out += c;
        }
        ++i;
    }
    return true;
}

// What the error names: a short, printable excerpt of the text.
std::string describeText(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < 40; ++i) {
        const auto u = static_cast<unsigned char>(s[i]);
        if (u < 0x20 || u >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += s[i];
        }
    }
    if (s.size() > 40) out += "…";
    return out + "\"";
}

// False, with the error, for a string or key that XML cannot carry (see escapeXml).
bool writeXml(std::string& out, const PropertyList& v, int indent, std::string* error) {
    auto text = [&](std::string_view s, const char* what) {
        if (escapeXml(out, s)) return true;
        if (error)
            *error = std::string("the ") + what + " " + describeText(s) +
                     " holds a character that a property list cannot carry";
        return false;
    };
    out.append(static_cast<std::size_t>(indent), '\t');
    if (const auto* s = v.string()) {
        out += "<string>";
        if (!text(*s, "string")) return false;
        out += "</string>\n";
    } else if (const auto* i = v.integer()) {
        out += "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (const auto* u = v.largeUnsignedInteger()) {
        out += "<integer>" + std::to_string(*u) + "</integer>\n";
    } else if (const auto* r = v.real()) {
        out += "<real>";
        appendRealText(out, *r);
        out += "</real>\n";
    } else if (const auto* b = v.boolean()) {
        out += *b ? "<true/>\n" : "<false/>\n";
    } else if (const auto* d = v.date()) {
        out += "<date>";
        appendDateText(out, *d);
        out += "</date>\n";
    } else if (const auto* data = v.data()) {
        out += "<data>";
        appendBase64(out, *data);
        out += "</data>\n";
    } else if (const auto* a = v.array()) {
        if (a->empty()) {
            out += "<array/>\n";
            return true;
        }
        out += "<array>\n";
        for (const auto& item : *a)
            if (!writeXml(out, item, indent + 1, error)) return false;
        out.append(static_cast<std::size_t>(indent), '\t');
        out += "</array>\n";
    } else if (const auto* dict = v.dictionary()) {
        if (dict->empty()) {
            out += "<dict/>\n";
            return true;
        }
        out += "<dict>\n";
        for (const auto& [key, item] : *dict) {
            out.append(static_cast<std::size_t>(indent) + 1, '\t');
            out += "<key>";
            if (!text(key, "key")) return false;
            out += "</key>\n";
            if (!writeXml(out, item, indent + 1, error)) return false;
        }
        out.append(static_cast<std::size_t>(indent), '\t');
        out += "</dict>\n";
    }
    return true;
}

}  // namespace

std::optional<std::string> xmlPropertyList(const PropertyList& value, std::string* error) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    if (!writeXml(out, value, 0, error)) return std::nullopt;
    out += "</plist>\n";
    return out;
}

}  // namespace kit
