// A pane of a third party's own, built outside the project against an installation: one empty
// view. It shows that the installed headers, the kit's library and the package files are enough.

#include <memory>
#include <string_view>

#include "kit/appkit/NSView.h"
#include "plugin/framework/PanePlugInInterface.h"

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;

class TinyPane : public PanePlugInInterface {
  public:
    bool initializePanel(kit::NSBundle*, PanePlugInCallbackProtocol*) override { return true; }
    kit::NSView* panelView() override {
        if (!_view) _view = std::make_unique<kit::NSView>();
        return _view.get();
    }
    std::string panelName() override { return "Tiny"; }
    void willShow() override {}
    const PPSPUIList* getListPPSPUI() override { return _view ? &_controls : nullptr; }

  private:
    std::unique_ptr<kit::NSView> _view;
    PPSPUIList _controls;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) PanePlugInInterface* ColorPanePlugInCreate(
    const char* className) {
    if (className == nullptr || std::string_view(className) != "TinyPane") return nullptr;
    return new TinyPane();
}
