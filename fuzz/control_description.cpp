// Feeds arbitrary property lists to the print-option control as its control description, as
// the pane hands each control the value under its main keyword: a malformed description must
// leave out what is wrong and still give a control that shows and takes a value.
#include <cstddef>
#include <cstdint>

#include "host/ControlDescription.h"
#include "host/OptionStore.h"
#include "host/PPSPUIControl.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        kit::NSLogSetCaptureForTesting([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const auto plist = kit::propertyListWithData(data, size);
    if (!plist) return 0;
    (void)host::ControlDescription::read(*plist);
    {
        host::OptionStore store;
        store.setValue("Fuzz", "1");
        ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl control;
        control.setMainKeyword("Fuzz");
        control.bindToStore(&store);
        control.setControlDictionary(&*plist, nullptr);
        control.updateControl();
        (void)control.displayedValue();
        (void)control.shownTitle();
        control.pickItem(0);
        control.pickItem(1);
        control.clickCheckBox();
        control.moveSlider(50);
        control.typeText("text");
        control.pressButton();
        control.setDefault();
        (void)control.updateWithPrintOption();
        for (auto* child : control.children()) {
            child->pickItem(0);
            child->clickCheckBox();
            (void)child->displayedValue();
        }
        (void)control.getStringValue();
    }
    kit::NSNotificationCenter::defaultCenter().resetForTesting();
    return 0;
}
