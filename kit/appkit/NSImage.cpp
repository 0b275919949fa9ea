/*
 * Gives an image its content in one of two ways: by drawing between lockFocus and unlockFocus,
 * which make the image's own context current, or by loading a named file. For a named image, the
 * folder set by the innermost NamedImageScope supplies the path, the file's bytes go through the
 * P7 reader, and the resulting bitmap is attached. The folder is shared by the whole process.
 */
#include "kit/appkit/NSImage.h"

#include <set>
#include <sstream>

#include "kit/foundation/FileContents.h"
#include "kit/foundation/NSLog.h"

namespace kit {

NSImage::NSImage(NSSize size) : _size(size) {}

std::unique_ptr<NSImage> NSImage::imageWithSize(NSSize size) {
    // Written as a negated test so that NaN, which compares false with everything, is refused too.
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    return std::make_unique<NSImage>(size);
}

void NSImage::lockFocus() {
    NSGraphicsContext::pushContext(&_contents);
    ++_focusDepth;
}

void NSImage::unlockFocus() {
    // A call without a matching lockFocus does nothing. The pop below happens only while this
    // image's context is on top, so another context is not removed in its place.
    if (_focusDepth == 0) return;
    --_focusDepth;
    if (NSGraphicsContext::currentContext() == &_contents) NSGraphicsContext::popContext();
}

void NSImage::compositeToPoint(const NSPoint& point, NSCompositingOperation operation) const {
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    // An image that is itself the current drawing target is not composited into itself.
    if (ctx == nullptr || ctx == &_contents) return;
    ctx->compositeImage(*this, point, operation);
}

namespace {
std::string& imageFolder() {
    static std::string* folder = new std::string();
    return *folder;
}
}  // namespace

// Scopes nest: each saves the folder it replaces and its destructor puts it back, so they must end
// in the reverse order of their creation.
NSImage::NamedImageScope::NamedImageScope(std::string resourcePath) : _previous(imageFolder()) {
    imageFolder() = std::move(resourcePath);
}

NSImage::NamedImageScope::~NamedImageScope() { imageFolder() = _previous; }

// The result is never null: when the name is refused or the file cannot be used, the caller still
// gets an image with the name and the requested size, but without a bitmap.
std::shared_ptr<NSImage> NSImage::imageNamed(const std::string& name, NSSize size) {
    auto image = std::make_shared<NSImage>(size);
    image->setName(name);
    // A plain name only: a path would reach outside the bundle.
    if (imageFolder().empty() || name.empty() || name.find('/') != std::string::npos ||
        name[0] == '.')
        return image;
    const std::string path = imageFolder() + "/" + name + ".pam";
    std::string why;
    std::optional<std::string> bytes = detail::contentsOfRegularFile(path, 16u << 20, &why);
    if (!bytes) return image;  // no file: the image has no pixels
    std::optional<Bitmap> bitmap = readPortableArbitraryMap(*bytes, &why);
    if (!bitmap) {
        // An unreadable map is logged once per path, however often the image is asked for.
        static std::set<std::string> told;
        if (told.insert(path).second) NSLog("### image " + path + ": " + why);
        return image;
    }
    // A nib may name the image before it gives the view its frame: the file's size then.
    if (!(size.width > 0) || !(size.height > 0))
        image->setSize(NSMakeSize(bitmap->width, bitmap->height));
    image->setBitmap(std::move(*bitmap));
    return image;
}

std::optional<NSImage::Bitmap> NSImage::readPortableArbitraryMap(const std::string& bytes,
                                                                 std::string* why) {
    auto fail = [why](const std::string& reason) -> std::optional<Bitmap> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    if (bytes.compare(0, 3, "P7\n") != 0) return fail("not a P7 map");
    const std::size_t end = bytes.find("\nENDHDR\n");
    if (end == std::string::npos) return fail("no ENDHDR");
    std::istringstream header(bytes.substr(3, end - 3));
    // A field the header never gives keeps its -1 and so fails the checks below.
    long width = -1, height = -1, depth = -1, maxval = -1;
    std::string tupleType, word;
    while (header >> word) {
        if (word == "WIDTH")
            header >> width;
        else if (word == "HEIGHT")
            header >> height;
        else if (word == "DEPTH")
            header >> depth;
        else if (word == "MAXVAL")
            header >> maxval;
        else if (word == "TUPLTYPE")
            header >> tupleType;
        else if (!word.empty() && word[0] == '#')
            std::getline(header, word);
        else
            return fail("unknown header field " + word);
    }
    // The cap also bounds the later products: 4096 x 4096 x 4 is 67108864 bytes, which fits in 32
    // bits.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return fail("bad size");
    if (maxval != 255) return fail("MAXVAL must be 255");
    bool alpha = tupleType == "RGB_ALPHA" && depth == 4;
    if (!alpha && !(tupleType == "RGB" && depth == 3)) return fail("not RGB or RGB_ALPHA");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Skips the 8 characters of the end marker, both newlines included, to reach the first pixel
    // byte.
    const std::size_t start = end + 8;
    // The length must match exactly: a 2 x 2 RGB map needs 12 bytes, and trailing bytes are
    // refused as well.
    if (bytes.size() - start != count * static_cast<std::size_t>(depth))
        return fail("wrong length");
    Bitmap b;
    b.width = static_cast<int>(width);
    b.height = static_cast<int>(height);
    b.rgba.resize(count * 4);
    // The source advances by depth and the result by 4: in an RGB map, pixel 1 is read from bytes
    // 3 to 5 and stored at 4 to 6, with 255 at 7.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c)
            b.rgba[i * 4 + c] = static_cast<std::uint8_t>(bytes[start + i * depth + c]);
        b.rgba[i * 4 + 3] = alpha ? static_cast<std::uint8_t>(bytes[start + i * 4 + 3]) : 255;
    }
    return b;
}

}  // namespace kit
