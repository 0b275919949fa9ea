#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <memory>
#include <string>

#include "kit/appkit/NSGeometry.h"
#include "kit/appkit/RecordingGraphicsContext.h"
#include "kit/foundation/NSObject.h"

namespace kit {

// An image: a size and what has been drawn into it. Drawing goes into the image between
// lockFocus and unlockFocus; the image keeps those operations as its contents (headless, there
// are no pixels). An image named in a nib carries only its name and size.
class NSImage : public NSObject {
  public:
    explicit NSImage(NSSize size);
    // nullptr for an empty or negative size: such an image cannot be made.
    static std::unique_ptr<NSImage> imageWithSize(NSSize size);

    NSSize size() const { return _size; }
    void setSize(NSSize size) { _size = size; }
    const std::string& name() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // Directs drawing into the image until unlockFocus (nests like the platform's).
    void lockFocus();
    void unlockFocus();
    bool isFocused() const { return _focusDepth > 0; }

    // Composites the image with its bottom-left corner at the point into the current context.
    void compositeToPoint(const NSPoint& point, NSCompositingOperation operation) const;

    const std::vector<RecordingGraphicsContext::Operation>& contents() const {
        return _contents.operations();
    }

    // Pixels: an image read from a file has them (8-bit red, green, blue, alpha, rows from the
    // top), shown at the image's size. Headless nothing looks at them; a front end draws them.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };
    const std::optional<Bitmap>& bitmap() const { return _bitmap; }
    void setBitmap(Bitmap bitmap) { _bitmap = std::move(bitmap); }

    // An image a nib names: `<name>.pam` among the resources of the bundle whose nib is being
    // loaded (NamedImageScope), with its pixels; without such a file, or with one that cannot
    // be read (logged), an image of the name and size alone. An empty size is the file's.
    static std::shared_ptr<NSImage> imageNamed(const std::string& name, NSSize size);
    // While one exists, images are looked up in this resource folder. Scopes nest.
    class NamedImageScope {
      public:
        explicit NamedImageScope(std::string resourcePath);
        ~NamedImageScope();
        NamedImageScope(const NamedImageScope&) = delete;
        NamedImageScope& operator=(const NamedImageScope&) = delete;

      private:
        std::string _previous;
    };
    // Reads a portable arbitrary map (P7, TUPLTYPE RGB_ALPHA or RGB, MAXVAL 255); nothing,
    // with the reason, for anything else.
    static std::optional<Bitmap> readPortableArbitraryMap(const std::string& bytes,
                                                          std::string* why = nullptr);

  private:
    NSSize _size;
    std::string _name;
    RecordingGraphicsContext _contents;
    int _focusDepth = 0;
    std::optional<Bitmap> _bitmap;
};

}  // namespace kit
