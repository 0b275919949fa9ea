#include "host/HostCallback.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "host/PPSPUIControl.h"
#include "kit/appkit/KindCast.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"

namespace host {

namespace {

// What a view's class is to the collection, learnt once per class: testing every view of a
// pane with dynamic casts was most of what collecting its controls cost. A bundle's code is
// never unloaded, so a class is known by the address of its type information for good.
struct ViewClass {
    const std::type_info* type;
    bool tabView;
    bool control;
};

ViewClass viewClass(kit::NSView* view) {
    // The print dialog runs on the main thread alone.
    static std::vector<ViewClass> known;
    const std::type_info* type = &typeid(*view);
    for (const ViewClass& c : known) {
        if (c.type == type) {
            return c;
        }
    }
    known.push_back(ViewClass{type, dynamic_cast<kit::NSTabView*>(view) != nullptr,
                              dynamic_cast<PPSPUI*>(view) != nullptr});
    return known.back();
}

// One walk over a tree: `out` gathers the controls, `views` holds the views still to visit
// below each level, one list for the whole walk.
struct Collection {
    std::vector<PPSPUI*> out;
    std::vector<kit::NSView*> views;
};

void collect(kit::NSView* view, ViewClass c, Collection& walk);

void collectBelow(kit::NSView* subview, Collection& walk) {
    const ViewClass c = viewClass(subview);
    if (c.control) {
        // The class is known to be a control's, so no further dynamic cast is needed.
        walk.out.push_back(static_cast<PPSPUI*>(subview));
    }
    collect(subview, c, walk);
}

void collect(kit::NSView* view, ViewClass c, Collection& walk) {
    if (c.tabView) {
        // Every page, not only the one on show: the host completes the whole pane.
        for (kit::NSTabViewItem* item : static_cast<kit::NSTabView*>(view)->tabViewItems()) {
            if (item->view() != nullptr) {
                collectBelow(item->view(), walk);
            }
        }
    } else {
        // By index: the views below are added after these while they are visited.
        const std::size_t first = walk.views.size();
        view->addSubviewsTo(walk.views);
        const std::size_t end = walk.views.size();
        for (std::size_t i = first; i < end; ++i) {
            collectBelow(walk.views[i], walk);
        }
        walk.views.resize(first);
    }
}

kit::NSView* rootOf(kit::NSView* view) {
    while (view->superview() != nullptr) {
        view = view->superview();
    }
    return view;
}

std::optional<ListRows> page(const std::map<int, ListRows>& pages, std::int32_t kind) {
    auto it = pages.find(kind);
    if (it == pages.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

std::vector<PPSPUI*> printOptionControlsUnder(kit::NSView* view) {
    Collection walk;
    if (view != nullptr) {
        collect(view, viewClass(view), walk);
    }
    return std::move(walk.out);
}

HostCallback::HostCallback(OptionStore& store, const PrinterDescription& printer)
    : _store(store), _printer(printer) {
    registerHostClasses();
}

void HostCallback::complete(PPSPUIControl* control, const std::string& listKey) {
    if (control->store() != &_store) {
        control->bindToStore(&_store);
    }
    if (!control->hasMainKeyword() && !listKey.empty()) {
        control->setMainKeyword(listKey);
    }
    control->updateControl();
}

void HostCallback::buildPaneUi(PanePlugInInterface* pane, kit::NSBundle* bundle) {
    ++_buildCount;
    _builtPane = pane;
    _rootViews.clear();
    if (pane == nullptr) {
        return;
    }
    // Never panelView here: this call comes from inside the pane's first panelView, and a pane
    // whose nib failed to load would be asked to load it again, and again.
    const auto* list = pane->getListPPSPUI();
    if (list == nullptr) {
        return;
    }
    // Completing a control a second time would change nothing (completing only reads the
    // store), so the controls under the roots that the list named are done already.
    std::vector<PPSPUIControl*> completed;
    for (const auto& [key, control] : *list) {
        if (control == nullptr) {
            continue;
        }
        kit::NSView* root = rootOf(control);
        if (std::find(_rootViews.begin(), _rootViews.end(), root) == _rootViews.end()) {
            _rootViews.push_back(root);
        }
        if (auto* own = kit::kindCast<PPSPUIControl>(control)) {
            complete(own, key);
            completed.push_back(own);
        }
    }
    std::sort(completed.begin(), completed.end());
    for (kit::NSView* root : _rootViews) {
        for (PPSPUI* control : printOptionControlsUnder(root)) {
            auto* own = kit::kindCast<PPSPUIControl>(control);
            if (own != nullptr && !std::binary_search(completed.begin(), completed.end(), own)) {
                complete(own, "");
            }
        }
    }
}

std::optional<std::vector<PPSPUI*>> HostCallback::getPPSPUIControls(kit::NSView* view) {
    if (view == nullptr) {
        return std::nullopt;
    }
    return printOptionControlsUnder(view);
}

std::optional<std::string> HostCallback::getUIFilePath() { return _printer.uiFilePath; }

std::optional<std::string> HostCallback::getStringValueFromKey(const std::string& key) {
    return _store.value(key);
}

void HostCallback::setStringValue(const std::string& value, const std::string& key) {
    _store.setValue(key, value);
}

std::optional<std::string> HostCallback::isPOD() { return _printer.isPOD; }

std::optional<std::string> HostCallback::destinationAddress() {
    return _printer.destinationAddress;
}

std::optional<ListRows> HostCallback::getCMYKInputProfileFileList(std::int32_t kind) {
    return page(_printer.cmykInputProfiles, kind);
}

std::optional<ListRows> HostCallback::getOutputProfileFileList(std::int32_t kind) {
    return page(_printer.outputProfiles, kind);
}

std::optional<ListRows> HostCallback::getDeviceLinkFileList() { return _printer.deviceLinkFiles; }

std::optional<ListRows> HostCallback::getRGBInputProfileFileList() {
    return _printer.rgbInputProfiles;
}

std::optional<ListRows> HostCallback::getUserTrcProfileList() { return _printer.toneCurveFiles; }

std::optional<ListRows> HostCallback::getDensityAdjustProfileList() {
    return _printer.densityAdjustFiles;
}

std::optional<ListRows> HostCallback::getCmsSpotGetAllListData() { return _printer.spotColors; }

}  // namespace host
