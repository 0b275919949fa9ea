#include "kit/appkit/NSAttributedString.h"

#include <algorithm>

#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSStringDrawing.h"
#include "kit/appkit/NumberText.h"

namespace kit {

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes) {
    append(std::move(text), std::move(attributes));
}

std::string NSAttributedString::string() const {
    std::string s;
    for (const auto& run : _runs) s += run.text;
    return s;
}

std::size_t NSAttributedString::length() const { return detail::utf8Length(string()); }

void NSAttributedString::append(std::string text, NSTextAttributes attributes) {
    if (text.empty()) return;
    _runs.push_back(Run{std::move(text), std::move(attributes)});
}

void NSAttributedString::appendAttributedString(const NSAttributedString& other) {
    for (const auto& run : other._runs) _runs.push_back(run);
}

NSSize NSAttributedString::size() const {
    NSSize s;
    for (const auto& run : _runs) {
        NSFont font = run.attributes.font.value_or(NSFont::systemFontOfSize(0));
        const NSSize runSize = NSStringDrawing::sizeWithFont(run.text, font);
        s.width += runSize.width;
        s.height = std::max(s.height, runSize.height);
    }
    return s;
}

void NSAttributedString::drawInRect(const NSRect& rect) const {
    if (_runs.empty()) return;
    if (NSGraphicsContext* ctx = NSGraphicsContext::currentContext()) ctx->drawText(*this, rect);
}

void drawInRect(const std::string& text, const NSRect& rect, const NSTextAttributes& attributes) {
    NSAttributedString(text, attributes).drawInRect(rect);
}

}  // namespace kit
