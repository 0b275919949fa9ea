/*
 * Tests the object through which a pane reads the printer's data, reads and writes options, and
 * gets its controls completed. The first test fills a PrinterDescription in part and checks that
 * each unset field comes back as nullopt, while an empty list stays an empty list. The second
 * hands a fake two-page pane to buildPaneUi, after storing options, and checks that the listed
 * controls and a nested child end up bound to the store and showing its values. The store and the
 * description are passed to HostCallback first, and a value written through it is read back from
 * the same store.
 */
#include "host/HostCallback.h"

#include <gtest/gtest.h>

#include "host/PPSPUIControl.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIList;
using host::HostCallback;
using host::ListRows;
using host::OptionStore;
using host::PrinterDescription;
using kit::NSArray;
using kit::NSDictionary;
using kit::PropertyList;

TEST(HostCallback, AnswersFromThePrinterAndTheStore) {
    PrinterDescription printer;
    printer.isPOD = "DOM";
    printer.destinationAddress = "192.0.2.10";
    printer.uiFilePath = "/tmp/UI.plist";
    printer.deviceLinkFiles = ListRows{{"Link.icc"}};
    // Set but empty, which must stay distinct from unset: this one is answered with an empty list,
    // the RGB profiles left out here with nullopt.
    printer.toneCurveFiles = ListRows{};
    // Slot 1 alone is filled, so asking for index 0 must give nullopt and not slide on to the next
    // list.
    printer.cmykInputProfiles[1] = ListRows{{"Press.icc", "comment", "2024/01/05 10:00:00"}};
    printer.outputProfiles[0] = ListRows{{"Out"}};
    printer.spotColors = ListRows{{"1", "DIC", "DIC 1"}};
    OptionStore store;
    HostCallback host(store, printer);

    EXPECT_EQ(host.isPOD(), std::optional<std::string>("DOM"));
    EXPECT_EQ(host.destinationAddress(), std::optional<std::string>("192.0.2.10"));
    EXPECT_EQ(host.getUIFilePath(), std::optional<std::string>("/tmp/UI.plist"));
    EXPECT_EQ(host.getDeviceLinkFileList(), std::optional<ListRows>(ListRows{{"Link.icc"}}));
    EXPECT_EQ(host.getUserTrcProfileList(), std::optional<ListRows>(ListRows{}));
    EXPECT_EQ(host.getRGBInputProfileFileList(), std::nullopt);
    EXPECT_EQ(host.getDensityAdjustProfileList(), std::nullopt);
    EXPECT_EQ(host.getCMYKInputProfileFileList(0), std::nullopt);
    EXPECT_EQ(host.getCMYKInputProfileFileList(1)->at(0).at(0), "Press.icc");
    EXPECT_EQ(host.getOutputProfileFileList(0), std::optional<ListRows>(ListRows{{"Out"}}));
    // An index with no list behind it gives nullopt, and so does a negative one, so a caller can
    // ask without checking the index first.
    EXPECT_EQ(host.getOutputProfileFileList(1), std::nullopt);
    EXPECT_EQ(host.getOutputProfileFileList(2), std::nullopt);
    EXPECT_EQ(host.getOutputProfileFileList(-1), std::nullopt);
    EXPECT_EQ(host.getCmsSpotGetAllListData()->at(0).at(2), "DIC 1");

    EXPECT_EQ(host.getStringValueFromKey("RipMode"), std::nullopt);
    // The value comes first and the key second, the reverse of OptionStore::setValue.
    host.setStringValue("Appe", "RipMode");
    EXPECT_EQ(store.value("RipMode"), std::optional<std::string>("Appe"));
    EXPECT_EQ(host.getStringValueFromKey("RipMode"), std::optional<std::string>("Appe"));

    PrinterDescription silent;
    HostCallback none(store, silent);
    EXPECT_EQ(none.isPOD(), std::nullopt);
    EXPECT_EQ(none.destinationAddress(), std::nullopt);
    EXPECT_EQ(none.getUIFilePath(), std::nullopt);
    EXPECT_EQ(none.getCmsSpotGetAllListData(), std::nullopt);
}

// A pane of two pages whose controls the nib made outside any host (no store, no keyword).
class FakePane : public ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInInterface {
  public:
    // The root view owns the tab view, its pages and their controls; pageControls and list hold
    // plain pointers that are good only while root lives.
    FakePane() {
        root = std::make_unique<kit::NSView>();
        auto tabs = std::make_unique<kit::NSTabView>();
        for (int page = 0; page < 2; ++page) {
            auto item = std::make_unique<kit::NSTabViewItem>();
            auto view = std::make_unique<kit::NSView>();
            auto control = std::make_unique<PPSPUIControl>();
            pageControls.push_back(control.get());
            view->addSubview(std::move(control));
            item->setView(std::move(view));
            tabs->addTabViewItem(std::move(item));
        }
        auto* tabView = static_cast<kit::NSTabView*>(root->addSubview(std::move(tabs)));
        // The second page stays unselected, so the test also shows that controls on a page not in
        // front are found and completed.
        tabView->selectTabViewItemAtIndex(0);
        PropertyList parent(NSDictionary{
            {"MainKeyword", "ImagePhotoAutoCorrection"},
            {"Type", "CheckBox"},
            {"Children",
             NSArray{PropertyList(NSDictionary{{"MainKeyword", "ImageComposeDividedImage"},
                                               {"Type", "CheckBox"}})}}});
        // The Children entry makes a nested control that the pane's list doesn't name; it can be
        // reached only through its parent.
        pageControls[1]->setControlDictionary(&parent, nullptr);
        // The description file had no entry for the first.
        pageControls[0]->setControlDictionary(nullptr, nullptr);
        // The first control has no keyword of its own, so this map key is the one place its option
        // name can come from.
        list["ColorMode"] = pageControls[0];
        list["ImagePhotoAutoCorrection"] = pageControls[1];
    }
    bool initializePanel(kit::NSBundle*, host::PanePlugInCallbackProtocol*) override {
        return true;
    }
    kit::NSView* panelView() override {
        ++panelViewCalls;
        return root.get();
    }
    std::string panelName() override { return "Fake"; }
    void willShow() override {}
    const PPSPUIList* getListPPSPUI() override { return &list; }

    std::unique_ptr<kit::NSView> root;
    std::vector<PPSPUIControl*> pageControls;
    PPSPUIList list;
    int panelViewCalls = 0;
};

TEST(HostCallback, BuildPaneUiCompletesEveryControlOfEveryPage) {
    FakePane pane;
    OptionStore store;
    store.setValue("ColorMode", "Gray");
    store.setValue("ImageComposeDividedImage", "True");
    PrinterDescription printer;
    HostCallback host(store, printer);

    // Every control under the view, depth first, every page, a child right after its parent.
    std::optional<std::vector<host::PPSPUI*>> controls = host.getPPSPUIControls(pane.root.get());
    ASSERT_TRUE(controls.has_value());
    ASSERT_EQ(controls->size(), 3u);
    EXPECT_EQ(controls->at(0), pane.pageControls[0]);
    EXPECT_EQ(controls->at(1), pane.pageControls[1]);
    EXPECT_EQ(controls->at(2)->mainKeyword(), "ImageComposeDividedImage");
    EXPECT_EQ(host.getPPSPUIControls(nullptr), std::nullopt);
    // The view asked about isn't part of its own answer: a control without children gives an empty
    // list, while a null view gives nullopt.
    EXPECT_TRUE(host.getPPSPUIControls(pane.pageControls[0])->empty());

    host.buildPaneUi(&pane, nullptr);
    EXPECT_EQ(pane.panelViewCalls, 0);  // never asks for the view it is building
    EXPECT_EQ(host.builtPane(), &pane);
    EXPECT_EQ(host.builtRootViews(), std::vector<kit::NSView*>{pane.root.get()});
    // The nameless control takes its key in the control list and shows its option.
    EXPECT_EQ(pane.pageControls[0]->mainKeyword(), "ColorMode");
    EXPECT_EQ(pane.pageControls[0]->getStringValue(), std::optional<std::string>("Gray"));
    EXPECT_EQ(pane.pageControls[0]->textField()->stringValue(), "Gray");
    // The child isn't in the pane's list, so finding the store on it shows that completing a
    // parent reaches down to its children.
    auto* child = dynamic_cast<PPSPUIControl*>(pane.pageControls[1]->childControls().at(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->store(), &store);
    EXPECT_EQ(child->displayedValue(), "on");

    // A pane whose nib did not load has no list: nothing to build, nothing asked.
    struct EmptyPane : FakePane {
        const PPSPUIList* getListPPSPUI() override { return nullptr; }
    } empty;
    host.buildPaneUi(&empty, nullptr);
    host.buildPaneUi(nullptr, nullptr);
    EXPECT_EQ(empty.panelViewCalls, 0);
    // Three calls were made, and the ones with no list and with a null pane count too.
    EXPECT_EQ(host.buildCount(), 3);
}

}  // namespace
