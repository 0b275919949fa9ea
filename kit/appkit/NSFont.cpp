#include "kit/appkit/NSFont.h"

#include <mutex>
#include <set>

#include "kit/appkit/NSStringDrawing.h"

namespace kit {

namespace {
// The names of the fonts made so far; never shrinks, and its strings never move.
const std::string* internedFontName(std::string_view name) {
    static std::mutex mutex;
    // Kept past the program's end, for fonts held by objects destroyed after it.
    static auto* const names = new std::set<std::string, std::less<>>;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = names->find(name);
    if (it == names->end()) it = names->emplace(name).first;
    return &*it;
}
}  // namespace

NSFont::NSFont(std::string_view name, CGFloat size) : _name(internedFontName(name)), _size(size) {}

NSFont NSFont::systemFontOfSize(CGFloat size) {
    // Every control starts with the system font: its name is looked up once.
    static const std::string* const name = internedFontName(".SystemFont");
    return NSFont(name, size > 0 ? size : systemFontSize());
}

NSFont NSFont::boldSystemFontOfSize(CGFloat size) {
    return NSFont(".SystemFont-Bold", size > 0 ? size : systemFontSize());
}

CGFloat NSFont::widthOfString(std::string_view text) const {
    return NSStringDrawing::sizeWithFont(text, *this).width;
}

}  // namespace kit
