// Feeds arbitrary text to the nib loader with an owner of the kind dialogs are: a broken nib
// must be an error naming the file, with no objects and the owner untouched, never a crash, a
// leak or undefined behaviour; a nib that loads must tear down cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/HostClasses.h"
#include "kit/appkit/AppKit.h"

namespace {

class Owner : public kit::NSWindowController,
              public kit::NSTableViewDataSource,
              public kit::NSTableViewDelegate {
  public:
    using kit::NSTableViewDelegate::tableView;
    const kit::NibConnections& nibConnections() const override {
        static const kit::NibConnections table =
            kit::NibConnections()
                .include(kit::NSWindowController::windowControllerConnections())
                .outlet("_okButton", &Owner::_okButton)
                .outlet("_field", &Owner::_field)
                .outlet("_table", &Owner::_table)
                .outlet("_popup", &Owner::_popup)
                .outlet("_view", &Owner::_view)
                .action("stopModal:", &Owner::stopModal);
        return table;
    }
    void stopModal(kit::NSObject*) {}
    kit::NSInteger numberOfRowsInTableView(kit::NSTableView*) override { return 3; }
    kit::ObjectValue tableView(kit::NSTableView*, kit::NSTableColumn*,
                               kit::NSInteger row) override {
        return kit::ObjectValue(row);
    }
    bool untouched() const {
        return !_okButton && !_field && !_table && !_popup && !_view && !window();
    }

    kit::NSButton* _okButton = nullptr;
    kit::NSTextField* _field = nullptr;
    kit::NSTableView* _table = nullptr;
    kit::NSPopUpButton* _popup = nullptr;
    kit::NSView* _view = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        host::registerHostClasses();
        return true;
    }();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        Owner owner;
        kit::NibLoadResult result = kit::loadNibText(text, "Fuzz.nib", &owner);
        if (!result) {
            if (result.error().rfind("Fuzz.nib", 0) != 0) std::abort();
            if (!result.topLevelObjects().empty() || !owner.untouched()) std::abort();
        }
    }
    kit::NSApplication::sharedApplication().resetForTesting();
    return 0;
}
