#pragma once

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

  private:
    NSSize _size;
    std::string _name;
    RecordingGraphicsContext _contents;
    int _focusDepth = 0;
};

}  // namespace kit
