#include "plugin/cmyk/CMYKWindowController.h"

#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSLog.h"
#include "plugin/framework/PPSPUI.h"
#include "plugin/util/ControlDescriptions.h"
#include "plugin/util/NotifyUnit.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// The four options of the dialog, in the order they are bound.
constexpr const char* kQuickProfileGeneration = "CmykQuickProfileGeneration";
constexpr const char* kKPreservation = "CmykKPreservation";
constexpr const char* kKReset = "CmykKReset";
constexpr const char* kK100Reset = "CmykK100Reset";

}  // namespace

CMYKWindowController::CMYKWindowController() = default;

CMYKWindowController::~CMYKWindowController() {
    // The centre does not own its observers: without this a post after the dialog is gone
    // would call into freed memory.
    NotifyUnit::removeObserver(this);
}

const kit::NibConnections& CMYKWindowController::nibConnections() const {
    static const kit::NibConnections table =
        kit::NibConnections()
            .include(kit::NSWindowController::windowControllerConnections())
            .outlet("_cmykOk", &CMYKWindowController::_cmykOk)
            .outlet("_cmykCancel", &CMYKWindowController::_cmykCancel)
            .outlet("_ppsp_CmykQuickProfileGeneration",
                    &CMYKWindowController::_ppsp_CmykQuickProfileGeneration)
            .outlet("_ppsp_CmykKPreservation", &CMYKWindowController::_ppsp_CmykKPreservation)
            .outlet("_ppsp_CmykKReset", &CMYKWindowController::_ppsp_CmykKReset)
            .outlet("_ppsp_CmykK100Reset", &CMYKWindowController::_ppsp_CmykK100Reset)
            .action("stopModal:", &CMYKWindowController::stopModal);
    return table;
}

CMYKWindowController* CMYKWindowController::initWithBundle(kit::NSBundle* bundle,
                                                           PanePlugInCallbackProtocol* callback,
                                                           const kit::NSDictionary* descriptions) {
    // The window comes from the bundle that holds the dialog; without one there is no window
    // and the dialog works with no controls.
    if (bundle != nullptr && !isWindowLoaded()) {
        initWithWindowNibName(kNibName, this, *bundle);
    }
    _ppspuiList.clear();
    _backupSettings.clear();
    if (bundle != nullptr) {
        _plugInBundle = bundle;
    }
    if (callback != nullptr) {
        _pluginCallbackObject = callback;
    }
    initializeUI(descriptions);
    return this;
}

void CMYKWindowController::initializeUI(const kit::NSDictionary* descriptions) {
    auto localized = [this](const char* key) {
        return _plugInBundle != nullptr ? _plugInBundle->localizedStringForKey(key, "", "")
                                        : std::string();
    };
    if (kit::NSWindow* w = window()) {
        w->setTitle(localized("CMYKWindowController"));
    }
    if (_cmykOk != nullptr) {
        _cmykOk->setTitle(localized("LABEL_OK"));
    }
    if (_cmykCancel != nullptr) {
        _cmykCancel->setTitle(localized("LABEL_CANCEL"));
    }

    const std::pair<const char*, PPSPUI*> controls[] = {
        {kQuickProfileGeneration, _ppsp_CmykQuickProfileGeneration},
        {kKPreservation, _ppsp_CmykKPreservation},
        {kKReset, _ppsp_CmykKReset},
        {kK100Reset, _ppsp_CmykK100Reset},
    };
    if (descriptions != nullptr) {
        // Only the dialog's own four are kept of the pane's descriptions.
        kit::NSDictionary own;
        for (const auto& [keyword, control] : controls) {
            if (auto it = descriptions->find(keyword); it != descriptions->end()) {
                own.emplace(it->first, it->second);
            }
        }
        _uiDict = ControlDescriptions::held(std::move(own));
    } else {
        _uiDict = readControlDescriptions(_pluginCallbackObject, _plugInBundle);
    }
    for (const auto& [keyword, control] : controls) {
        if (control == nullptr) {
            continue;
        }
        control->setControlDictionary(_uiDict.find(keyword), _plugInBundle);
        control->updateControl();
    }
    // A control the nib lacks has no place in the list: the host would have nothing to build.
    for (const auto& [keyword, control] : controls) {
        if (control != nullptr) {
            _ppspuiList[keyword] = control;
        }
    }

    // Removing first keeps a second initialisation from doubling the deliveries.
    NotifyUnit::removeObserver(this);
    NotifyUnit::addObserver(
        this, [this](const kit::NSNotification& n) { changeCMYKParam(n); },
        kQuickProfileGeneration);
    NotifyUnit::addObserver(
        this, [this](const kit::NSNotification& n) { changeCMYKParam(n); }, kKPreservation);

    doBackup();
}

void CMYKWindowController::changeCMYKParam(const kit::NSNotification&) {
    std::optional<std::string> qpg;
    std::optional<std::string> kp;
    if (_pluginCallbackObject != nullptr) {
        qpg = _pluginCallbackObject->getStringValueFromKey(kQuickProfileGeneration);
        kp = _pluginCallbackObject->getStringValueFromKey(kKPreservation);
    }
    // A value the host does not know counts as the state in which K is not kept.
    const bool enable = qpg && *qpg != "True" && kp && *kp != "False";
    for (PPSPUI* control : {_ppsp_CmykKReset, _ppsp_CmykK100Reset}) {
        if (control != nullptr) {
            control->setEnabled(enable);
        }
    }
}

kit::NSInteger CMYKWindowController::runModal(kit::NSObject*) {
    doBackup();
    if (window() == nullptr) {
        // Without its window (a bundle whose "CMYKWindow" is missing or damaged) the dialog
        // cannot be shown; nothing was changed, and the answer is that of Cancel.
        kit::NSLog("### CMYKWindowController: no window to run" +
                   (loadError().empty() ? std::string() : ": " + loadError()));
        return 0;
    }
    return kit::NSApplication::sharedApplication().runModalForWindow(window());
}

void CMYKWindowController::stopModal(kit::NSObject* sender) {
    const auto* view = dynamic_cast<const kit::NSView*>(sender);
    const kit::NSInteger tag = view != nullptr ? view->tag() : 0;
    kit::NSWindow* w = window();
    // An edit still in progress ends first: ending it writes and announces what was typed, so
    // on Cancel the restore must come after it, or the typed value would outlive the Cancel.
    if (w != nullptr) {
        w->makeFirstResponder(nullptr);
    }
    if (tag == 0) {
        doRestore();
    }
    if (w != nullptr) {
        w->orderOut(this);
    }
    kit::NSApplication::sharedApplication().stopModalWithCode(tag);
}

void CMYKWindowController::doBackup() {
    _backupSettings.clear();
    for (const auto& [keyword, control] : _ppspuiList) {
        if (control != nullptr) {
            doBackupPPSPUI(control);
        }
    }
}

void CMYKWindowController::doBackupPPSPUI(PPSPUI* ppspui) {
    if (ppspui == nullptr) {
        return;
    }
    const std::optional<std::string> value = ppspui->getStringValue();
    _backupSettings[ppspui->mainKeyword()] = value.value_or("");
    for (PPSPUI* child : ppspui->childControls()) {
        doBackupPPSPUI(child);
    }
}

void CMYKWindowController::doRestore() {
    std::vector<std::string> notificationNames;
    for (const auto& [keyword, control] : _ppspuiList) {
        if (control != nullptr) {
            doRestorePPSPUI(control, notificationNames);
        }
    }
    // Every value is back before the first announcement, so each listener sees the whole
    // restored state, not a half of it.
    for (const std::string& name : notificationNames) {
        NotifyUnit::postNotificationName(name);
    }
    _backupSettings.clear();
}

void CMYKWindowController::doRestorePPSPUI(PPSPUI* ppspui,
                                           std::vector<std::string>& notificationNames) {
    if (ppspui == nullptr) {
        return;
    }
    const std::string keyword = ppspui->mainKeyword();
    if (auto it = _backupSettings.find(keyword); it != _backupSettings.end()) {
        const std::optional<std::string> current = ppspui->getStringValue();
        if (!current || *current != it->second) {
            ppspui->setStringValue(it->second);
            notificationNames.push_back(keyword);
        }
    }
    for (PPSPUI* child : ppspui->childControls()) {
        doRestorePPSPUI(child, notificationNames);
    }
}

PPSPUI* CMYKWindowController::findPPSPUI(const std::string& mainKeyword) const {
    for (const auto& [keyword, control] : _ppspuiList) {
        if (PPSPUI* found = findPPSPUI(mainKeyword, control)) {
            return found;
        }
    }
    return nullptr;
}

PPSPUI* CMYKWindowController::findPPSPUI(const std::string& mainKeyword, PPSPUI* ppspui) const {
    if (ppspui == nullptr) {
        return nullptr;
    }
    if (ppspui->mainKeyword() == mainKeyword) {
        return ppspui;
    }
    for (PPSPUI* child : ppspui->childControls()) {
        if (PPSPUI* found = findPPSPUI(mainKeyword, child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
