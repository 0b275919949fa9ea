#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/BundleLoader.h"
#include "host/HostCallback.h"
#include "host/OptionStore.h"
#include "host/PrinterDescription.h"
#include "kit/appkit/NSView.h"

namespace host {

// One of the host's own panes: a name and its view (owned), holding print-option controls.
struct HostPane {
    std::string name;
    std::unique_ptr<kit::NSView> view;
};

// The print panel of one job: the printer, its print options, the host callback object, the
// plug-in's pane and the host's own panes beside it. Opening it loads the plug-in bundle, hands
// the pane its bundle and the callback object, builds the pane (its controls belong to this
// panel's option store) and shows it once.
//
// The host's own pane "Job" holds RipMode and every other option that the pane's rules read
// and the pane does not show, so that a person can reach every rule.
class PrintPanel {
  public:
    struct OpenResult {
        std::unique_ptr<PrintPanel> panel;
        std::string error;  // empty on success
    };
    // startOptions are laid over the printer's own starting values.
    static OpenResult open(const std::string& bundlePath, PrinterDescription printer,
                           const std::map<std::string, std::string>& startOptions = {});

    PrintPanel(const PrintPanel&) = delete;
    PrintPanel& operator=(const PrintPanel&) = delete;
    // The pane goes first (its teardown still reaches the host), then the host's panes.
    ~PrintPanel();

    OptionStore& store() { return *_store; }
    HostCallback& callback() { return *_callback; }
    const PrinterDescription& printer() const { return *_printer; }
    PanePlugInInterface* pane() const { return _plugIn ? _plugIn->principal() : nullptr; }
    kit::NSBundle* bundle() const { return _plugIn ? _plugIn->bundle() : nullptr; }
    kit::NSView* paneView() const { return _paneView; }
    const std::string& paneName() const { return _paneName; }
    const std::vector<HostPane>& hostPanes() const { return _hostPanes; }

    // The panes in the order a print dialog lists them: the host's own, then the plug-in's.
    struct PaneEntry {
        std::string name;
        kit::NSView* view;
    };
    std::vector<PaneEntry> panes() const;
    // The pane a person sees: the plug-in's when the panel opens. Showing the plug-in's pane
    // again after another tells the pane first, as a print dialog does before each showing.
    kit::NSView* shownPane() const { return _shownPane; }
    void showPane(kit::NSView* pane);
    // Told after the shown pane changed (a window shows the other pane).
    std::function<void()> shownPaneChanged;

    // Every print-option control of the panel (the pane's and the host's), depth first.
    std::vector<PPSPUIControl*> controls() const;
    // The first control of the keyword: the pane's first, then the host's.
    PPSPUIControl* controlForKeyword(const std::string& keyword) const;

    // The options the pane's rules read; the host shows those the pane does not.
    static const std::vector<std::string>& ruleOptionKeys();
    // The host's own control description of such an option (its titles are texts, not keys).
    static kit::PropertyList hostDescription(const std::string& keyword);

  private:
    PrintPanel() = default;
    void buildHostPanes();

    std::unique_ptr<PrinterDescription> _printer;
    std::unique_ptr<OptionStore> _store;
    std::unique_ptr<HostCallback> _callback;
    std::vector<HostPane> _hostPanes;
    std::unique_ptr<LoadedPlugIn> _plugIn;
    kit::NSView* _paneView = nullptr;
    kit::NSView* _shownPane = nullptr;
    std::string _paneName;
};

}  // namespace host
