/*
 * Opens the print panel of a job: loads the plug-in bundle, fills an option store, lets the
 * plug-in build its view and adds a host pane for the rule options that view lacks. The order
 * matters, since the callback object is made from the store and the printer, and the host pane can
 * be filled only once the plug-in's view can be searched. The walk in controls() serves both that
 * search and the lookup by keyword. A failed load, a missing view or a standard exception comes
 * back as an error text without a panel.
 */
#include "host/PrintPanel.h"

#include <algorithm>
#include <exception>

#include "host/HostText.h"
#include "host/PPSPUIControl.h"
#include "kit/foundation/NSBundle.h"

namespace host {

namespace {

using kit::NSArray;
using kit::NSDictionary;
using kit::PropertyList;

PropertyList entry(const char* label, const char* key) {
    return PropertyList(NSDictionary{{"Label", label}, {"Key", key}});
}

}  // namespace

// The host's own descriptions of the options it shows; titles and labels are keys of the
// host's strings table.
PropertyList PrintPanel::hostDescription(const std::string& keyword) {
    if (keyword == "RipMode") {
        return PropertyList(
            NSDictionary{{"MainKeyword", keyword},
                         {"Type", "PopUp"},
                         {"Title", "RIP mode"},
                         {"Items", NSArray{entry("Standard", "Standard"), entry("APPE", "Appe")}},
                         {"Default", "Standard"}});
    }
    if (keyword == "CmykColorCorrectionProfileType") {
        return PropertyList(NSDictionary{
            {"MainKeyword", keyword},
            {"Type", "PopUp"},
            {"Title", "CMYK profile type"},
            {"Items",
             NSArray{entry("Device link", "DeviceLink"), entry("Input profile", "InputProfile")}}});
    }
    // Any other option: its value as text, typed by the user.
    return PropertyList(NSDictionary{
        {"MainKeyword", keyword}, {"Type", "Text"}, {"Title", keyword}, {"Editable", true}});
}

namespace {

// Adds a control before its children. The search keeps a control that is reached by two ways,
// through the view and through the pane's list, from appearing twice, and it also stops the
// recursion at a control already visited.
void addWithDescendants(PPSPUIControl* control, std::vector<PPSPUIControl*>& out) {
    if (std::find(out.begin(), out.end(), control) != out.end()) {
        return;
    }
    out.push_back(control);
    for (PPSPUIControl* child : control->children()) {
        addWithDescendants(child, out);
    }
}

}  // namespace

const std::vector<std::string>& PrintPanel::ruleOptionKeys() {
    // Built at the first call and kept, so the returned reference stays valid. The order here is
    // the order of the controls in the host pane, top to bottom.
    static const std::vector<std::string> keys = {"RipMode",
                                                  "CmykColorCorrection",
                                                  "CmykColorCorrectionProfileType",
                                                  "ShadowTonePriority",
                                                  "ColorMode",
                                                  "ImagePhotoAutoCorrection",
                                                  "ImageComposeDividedImage",
                                                  "CmykQuickProfileGeneration",
                                                  "CmykKPreservation"};
    return keys;
}

PrintPanel::OpenResult PrintPanel::open(const std::string& bundlePath, PrinterDescription printer,
                                        const std::map<std::string, std::string>& startOptions) {
    OpenResult result;
    BundleLoadResult loaded = loadPlugInBundle(bundlePath);
    if (!loaded.ok()) {
        result.error = loaded.error;
        return result;
    }
    std::unique_ptr<PrintPanel> panel(new PrintPanel());
    panel->_printer = std::make_unique<PrinterDescription>(std::move(printer));
    panel->_store = std::make_unique<OptionStore>();
    panel->_store->setValues(panel->_printer->options);
    // Must come second so that a start option wins: with RipMode "Standard" from the printer and
    // "Appe" here, the panel starts with "Appe".
    panel->_store->setValues(startOptions);
    panel->_callback = std::make_unique<HostCallback>(*panel->_store, *panel->_printer);
    panel->_plugIn = std::move(loaded.plugIn);

    try {
        PanePlugInInterface* pane = panel->pane();
        pane->initializePanel(panel->bundle(), panel->_callback.get());
        {
            // The scope covers only the building of the view and ends before the name is asked
            // for; buildHostPanes opens its own.
            PPSPUIControl::StoreScope scope(panel->_store.get());
            panel->_paneView = pane->panelView();
        }
        // The early return destroys the local panel and with it the plug-in, so the caller gets
        // only the error.
        if (panel->_paneView == nullptr) {
            result.error =
                "the pane of " + bundlePath + " could not be built (its nib did not load)";
            return result;
        }
        panel->_paneName = pane->panelName();
        // Needs _paneView to be set already, because controls() starts its walk there.
        panel->buildHostPanes();
        pane->willShow();
        // Set directly, not through showPane, which would call willShow a second time.
        panel->_shownPane = panel->_paneView;
    } catch (const std::exception& e) {
        result.error = "building the pane of " + bundlePath + " failed: " + e.what();
        return result;
    }
    result.panel = std::move(panel);
    return result;
}

PrintPanel::~PrintPanel() {
    // This body runs before the members are destroyed, so the store, the callback object and the
    // printer still exist while the plug-in goes.
    _plugIn.reset();
    _hostPanes.clear();
}

void PrintPanel::buildHostPanes() {
    // Which of the rule options the pane shows, each control's keyword read once.
    const std::vector<std::string>& ruleKeys = ruleOptionKeys();
    // Runs parallel to ruleKeys: shown[i] tells whether ruleKeys[i] already has a control.
    // _hostPanes is still empty here, so controls() finds only the plug-in's.
    std::vector<bool> shown(ruleKeys.size(), false);
    for (PPSPUIControl* control : controls()) {
        const std::string keyword = control->mainKeyword();
        for (std::size_t i = 0; i < ruleKeys.size(); ++i) {
            if (ruleKeys[i] == keyword) shown[i] = true;
        }
    }
    HostPane job;
    // Named in the session's language; its identifier stays "Job" for scripts.
    job.name = hostText("Job");
    job.view = std::make_unique<kit::NSView>(kit::NSMakeRect(0, 0, 520, 400));
    job.view->setIdentifier("Job");
    PPSPUIControl::StoreScope scope(_store.get());
    // The upper edge of the next control, going down from the top of the 400 high view. The first
    // control is placed at y 376; if it keeps its height of 24, the next one goes to 352.
    double top = 400;
    for (std::size_t i = 0; i < ruleKeys.size(); ++i) {
        if (shown[i]) {
            continue;
        }
        const std::string& keyword = ruleKeys[i];
        auto control = std::make_unique<PPSPUIControl>(kit::NSMakeRect(0, top - 24, 508, 24));
        PropertyList description = hostDescription(keyword);
        control->setControlDictionary(&description, hostBundle());
        control->updateControl();
        // Read after updateControl, so that a control whose frame changed there still gets the
        // next one placed right below it.
        top = control->frame().origin.y;
        job.view->addSubview(std::move(control));
    }
    _hostPanes.push_back(std::move(job));
}

std::vector<PPSPUIControl*> PrintPanel::controls() const {
    std::vector<PPSPUIControl*> out;
    for (PPSPUI* control : printOptionControlsUnder(_paneView)) {
        if (auto* own = dynamic_cast<PPSPUIControl*>(control)) {
            addWithDescendants(own, out);
        }
    }
    // The pane's list also holds the controls of its CMYK adjustment dialog, outside its view.
    if (PanePlugInInterface* p = pane()) {
        if (const auto* list = p->getListPPSPUI()) {
            for (const auto& [key, control] : *list) {
                if (auto* own = dynamic_cast<PPSPUIControl*>(control)) {
                    addWithDescendants(own, out);
                }
            }
        }
    }
    for (const HostPane& hostPane : _hostPanes) {
        for (PPSPUI* control : printOptionControlsUnder(hostPane.view.get())) {
            if (auto* own = dynamic_cast<PPSPUIControl*>(control)) {
                addWithDescendants(own, out);
            }
        }
    }
    return out;
}

// Walks all controls anew at each call and keeps nothing, so a control added since is found. Gives
// nullptr when no control has the keyword.
PPSPUIControl* PrintPanel::controlForKeyword(const std::string& keyword) const {
    for (PPSPUIControl* control : controls()) {
        if (control->mainKeyword() == keyword) {
            return control;
        }
    }
    return nullptr;
}

std::vector<PrintPanel::PaneEntry> PrintPanel::panes() const {
    std::vector<PaneEntry> list;
    for (const HostPane& pane : _hostPanes) list.push_back(PaneEntry{pane.name, pane.view.get()});
    if (_paneView != nullptr) list.push_back(PaneEntry{_paneName, _paneView});
    return list;
}

void PrintPanel::showPane(kit::NSView* pane) {
    if (pane == nullptr) return;
    // Compared before _shownPane is overwritten. Showing the pane that is already shown tells
    // neither the plug-in nor the listener.
    bool again = pane == _shownPane;
    _shownPane = pane;
    if (!again && pane == _paneView && this->pane() != nullptr) this->pane()->willShow();
    if (!again && shownPaneChanged) shownPaneChanged();
}

}  // namespace host
