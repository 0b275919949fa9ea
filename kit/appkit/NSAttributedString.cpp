#include "kit/appkit/NSAttributedString.h"

#include <algorithm>
#include <utility>

#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSStringDrawing.h"
#include "kit/appkit/NumberText.h"

namespace kit {

namespace {

const NSTextAttributes& noAttributes() {
    static const NSTextAttributes none;
    return none;
}

const std::vector<NSAttributedString::Run>& noRuns() {
    static const std::vector<NSAttributedString::Run> none;
    return none;
}

}  // namespace

const NSTextAttributes& NSAttributedString::Run::attributes() const {
    return sharedAttributes ? *sharedAttributes : noAttributes();
}

NSAttributedString::SharedAttributes NSAttributedString::share(NSTextAttributes attributes) {
    if (attributes == noAttributes()) return nullptr;
    return std::make_shared<const NSTextAttributes>(std::move(attributes));
}

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes) {
    append(std::move(text), std::move(attributes));
}

NSAttributedString::NSAttributedString(std::string text, SharedAttributes attributes) {
    append(std::move(text), std::move(attributes));
}

NSAttributedString::NSAttributedString(std::vector<Run> runs) {
    std::erase_if(runs, [](const Run& r) { return r.text.empty(); });
    if (runs.empty()) return;
    for (Run& r : runs)
        if (r.sharedAttributes && *r.sharedAttributes == noAttributes()) r.sharedAttributes = nullptr;
    _runs = std::make_shared<const std::vector<Run>>(std::move(runs));
}

const std::vector<NSAttributedString::Run>& NSAttributedString::runs() const {
    return _runs ? *_runs : noRuns();
}

std::vector<NSAttributedString::Run>& NSAttributedString::writableRuns() {
    // Runs shared with a copy are copied before they change.
    if (!_runs || _runs.use_count() > 1) {
        _runs = std::make_shared<std::vector<Run>>(runs());
    }
    return const_cast<std::vector<Run>&>(*_runs);
}

bool NSAttributedString::operator==(const NSAttributedString& other) const {
    return _runs == other._runs || runs() == other.runs();
}

std::string NSAttributedString::string() const {
    std::size_t n = 0;
    for (const auto& run : runs()) n += run.text.size();
    std::string s;
    s.reserve(n);
    for (const auto& run : runs()) s += run.text;
    return s;
}

std::size_t NSAttributedString::length() const { return detail::utf8Length(string()); }

void NSAttributedString::append(std::string text, NSTextAttributes attributes) {
    if (text.empty()) return;
    append(std::move(text), share(std::move(attributes)));
}

void NSAttributedString::append(std::string text, SharedAttributes attributes) {
    if (text.empty()) return;
    if (attributes && *attributes == noAttributes()) attributes = nullptr;
    writableRuns().push_back(Run{std::move(text), std::move(attributes)});
}

void NSAttributedString::appendAttributedString(const NSAttributedString& other) {
    if (other.runs().empty()) return;
    if (runs().empty()) {
        _runs = other._runs;  // shared until either changes
        return;
    }
    const std::vector<Run> theirs = other.runs();  // `other` may be this string
    auto& mine = writableRuns();
    mine.insert(mine.end(), theirs.begin(), theirs.end());
}

NSSize NSAttributedString::size() const {
    NSSize s;
    for (const auto& run : runs()) {
        NSFont font = run.attributes().font.value_or(NSFont::systemFontOfSize(0));
        const NSSize runSize = NSStringDrawing::sizeWithFont(run.text, font);
        s.width += runSize.width;
        s.height = std::max(s.height, runSize.height);
    }
    return s;
}

void NSAttributedString::drawInRect(const NSRect& rect) const {
    if (runs().empty()) return;
    if (NSGraphicsContext* ctx = NSGraphicsContext::currentContext()) ctx->drawText(*this, rect);
}

void drawInRect(const std::string& text, const NSRect& rect, const NSTextAttributes& attributes) {
    NSAttributedString(text, attributes).drawInRect(rect);
}

}  // namespace kit
