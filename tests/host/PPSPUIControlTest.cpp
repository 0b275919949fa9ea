/*
 * Drives one option control through its four forms (pop-up, check box, slider and text field) and
 * compares what it shows with what an option store holds. The shared fixture binds a store, hands
 * over a description dictionary and then updates the control, in that order. The tests then change
 * a value from one side, by a user action on the control or by a direct write to the store, and
 * look for it on the other. Posts records the notifications sent on the way, so that a silent
 * change can be told from an announced one.
 */
#include "host/PPSPUIControl.h"

#include <gtest/gtest.h>

#include "host/HostClasses.h"
#include "host/SliderControl.h"
#include "kit/appkit/NibClassRegistry.h"
#include "kit/foundation/NSLog.h"
#include "tests/host/HostFixture.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PopupEntry;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using host::OptionStore;
using host_test::Posts;
using host_test::StringsBundle;
using kit::NSArray;
using kit::NSDictionary;
using kit::PropertyList;

// The two halves play different parts: the Label goes through the strings table to become the
// visible title, while the Key is what lands in the store. With the table below, item("ModeGray",
// "Gray") shows Greyscale and stores Gray.
PropertyList item(const char* label, const char* key) {
    return PropertyList(NSDictionary{{"Label", label}, {"Key", key}});
}

// Expected titles in the tests are the right-hand sides of this table. A text without an entry
// here is shown as it stands, which the tool tip NoSuchKey relies on.
const char* const kStrings = R"("ModeTitle" = "Colour mode";
"ModeColor" = "Colour";
"ModeGray" = "Greyscale";
"Select" = "Select...";
)";

// Controls made in a test body are locals, so they are destroyed before the fixture's store that
// they point to. A test that needs the opposite order has to make a shorter-lived store of its
// own.
class ControlTest : public ::testing::Test {
  protected:
    StringsBundle strings{kStrings};
    OptionStore store;

    std::unique_ptr<PPSPUIControl> make(NSDictionary description) {
        auto control = std::make_unique<PPSPUIControl>();
        control->bindToStore(&store);
        // The control receives the address of this local, which is gone when make returns. Later
        // calls such as setDefault still need the description's entries, so the control must not
        // depend on this pointer after the setup.
        PropertyList d(std::move(description));
        control->setControlDictionary(&d, strings.bundle());
        control->updateControl();
        return control;
    }

    // There is no Type entry: the Items alone make this a pop-up. Default holds a key, not a
    // label, so it is Gray that gets stored and Greyscale that gets shown.
    std::unique_ptr<PPSPUIControl> popUp() {
        return make({{"MainKeyword", "ColorMode"},
                     {"Title", "ModeTitle"},
                     {"Items", NSArray{item("ModeColor", "Color"), item("ModeGray", "Gray")}},
                     {"Default", "Gray"}});
    }
};

TEST_F(ControlTest, PopUpShowsTheOptionAndAnnouncesTheUsersPickAfterStoringIt) {
    store.setValue("ColorMode", "Gray");
    auto control = popUp();
    EXPECT_EQ(control->mainKeyword(), "ColorMode");
    EXPECT_EQ(control->label()->stringValue(), "Colour mode");
    EXPECT_EQ(control->popUpButton()->itemTitles(),
              (std::vector<std::string>{"Colour", "Greyscale"}));
    EXPECT_EQ(control->displayedValue(), "Greyscale");

    // The lambda reads the store at the moment of each post, which is how the order of storing and
    // announcing becomes visible in posts.seen. The _Button name is watched as well, so a stray
    // post under it would break the comparison of names.
    Posts posts({"ColorMode", "ColorMode_Button"},
                [&] { return store.value("ColorMode").value_or("(none)"); });
    EXPECT_TRUE(control->pickItemWithTitle("Colour"));
    EXPECT_EQ(posts.names(), std::vector<std::string>{"ColorMode"});
    EXPECT_EQ(posts.seen, std::vector<std::string>{"Color"});  // stored before the post
    EXPECT_EQ(posts.senders, std::vector<const kit::NSObject*>{nullptr});

    // The same item again changes nothing and announces nothing; neither does a disabled
    // control, nor a title it lacks.
    EXPECT_TRUE(control->pickItem(0));
    control->setEnabled(false);
    EXPECT_FALSE(control->isEnabled());
    EXPECT_FALSE(control->popUpButton()->isEnabled());
    EXPECT_FALSE(control->pickItem(1));
    control->setEnabled(true);
    // Gray is the key of the second entry, while its title is Greyscale. Picking by title doesn't
    // fall back to keys.
    EXPECT_FALSE(control->pickItemWithTitle("Gray"));
    EXPECT_EQ(posts.names().size(), 1u);
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>("Color"));

    // A value written past the control (by the pane through the host) shows at once, silently.
    store.setValue("ColorMode", "Gray");
    EXPECT_EQ(control->displayedValue(), "Greyscale");
    // Sepia is not in the list. The selection is cleared, yet the control still reports the stored
    // text, so a value it can't show isn't lost.
    store.setValue("ColorMode", "Sepia");
    EXPECT_EQ(control->popUpButton()->indexOfSelectedItem(), kit::NSNotFoundIndex);
    EXPECT_EQ(control->getStringValue(), std::optional<std::string>("Sepia"));
    EXPECT_EQ(posts.names().size(), 1u);
}

TEST_F(ControlTest, PopUpListOperations) {
    auto control = popUp();
    // No value: nothing selected, and the control cannot show the option.
    EXPECT_EQ(control->popUpButton()->indexOfSelectedItem(), kit::NSNotFoundIndex);
    EXPECT_FALSE(control->updateWithPrintOption());
    // Writes the description's Default into the store, which had no value until now.
    control->setDefault();
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>("Gray"));

    // A new list: labels as given, duplicates listed once with their last key, short entries
    // skipped, an empty label shows the key. The option is not touched.
    control->setPopupButtonArray(
        {{"Tray 1", "Tray1"}, {"Auto"}, {"", "Gray"}, {"Tray 2", "Tray2"}, {"Tray 1", "Tray1b"}});
    // Duplicates are judged by label, and the later one also decides the place. The first Tray 1
    // gives way to the last, which leaves Gray, Tray 2 and Tray 1 with the key Tray1b.
    EXPECT_EQ(
        control->popUpEntries(),
        (std::vector<PopupEntry>{{"Gray", "Gray"}, {"Tray 2", "Tray2"}, {"Tray 1", "Tray1b"}}));
    // The stored Gray is still a key in the new list, so the control can show it, now under the
    // label Gray instead of Greyscale.
    EXPECT_TRUE(control->updateWithPrintOption());
    EXPECT_EQ(control->displayedValue(), "Gray");

    // Removing the selected entry leaves nothing selected and the value as it was.
    control->removePopupButtonArray({"Gray", "NotThere"});
    // NotThere matches no entry and is passed over without disturbing the rest of the removal.
    EXPECT_EQ(control->popUpButton()->itemTitles(), (std::vector<std::string>{"Tray 2", "Tray 1"}));
    EXPECT_EQ(control->popUpButton()->indexOfSelectedItem(), kit::NSNotFoundIndex);
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>("Gray"));
    EXPECT_FALSE(control->updateWithPrintOption());

    // The description's default is gone from the list: the first entry is the default.
    control->setDefault();
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>("Tray2"));
    EXPECT_TRUE(control->pickItem(1));
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>("Tray1b"));
    // A new list shows the value at once, wherever it now stands.
    control->setPopupButtonArray({{"Auto", "Auto"}, {"Tray 1", "Tray1b"}});
    // The stored value is Tray1b from the pick above, and that key is now second in the list,
    // hence index 1.
    EXPECT_EQ(control->popUpButton()->indexOfSelectedItem(), 1);

    // An empty list has no default: the value stays.
    control->setPopupButtonArray({});
    control->setDefault();
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>("Tray1b"));
}

TEST_F(ControlTest, CheckBoxValuesAndStates) {
    auto control = make({{"MainKeyword", "CmykBlackPointCompensation"},
                         {"Type", "CheckBox"},
                         {"Title", "ModeTitle"},
                         {"OnValue", "On"},
                         {"OffValue", "Off"}});
    EXPECT_EQ(control->label(), nullptr);  // the box carries the title
    EXPECT_EQ(control->checkBox()->title(), "Colour mode");
    // The store has no value for this keyword yet, and the box shows that as the mixed state
    // rather than as off.
    EXPECT_EQ(control->displayedValue(), "mixed");
    Posts posts({"CmykBlackPointCompensation"});
    // Each step sets the stored value, clicks once and expects the result. Only the exact OnValue
    // counts as on: a missing value, Off and even True all turn into On, while On turns into Off.
    struct Step {
        std::optional<std::string> before;
        std::string after;
    } steps[] = {{std::nullopt, "On"}, {"True", "On"}, {"On", "Off"}, {"Off", "On"}};
    for (const Step& s : steps) {
        if (s.before) {
            store.setValue("CmykBlackPointCompensation", *s.before);
        } else {
            store.removeValue("CmykBlackPointCompensation");
        }
        EXPECT_TRUE(control->clickCheckBox());
        EXPECT_EQ(store.value("CmykBlackPointCompensation"), std::optional<std::string>(s.after));
        EXPECT_EQ(control->displayedValue(), s.after == "On" ? "on" : "off");
    }
    // Four clicks give four posts. The direct writes and the removal between them add none.
    EXPECT_EQ(posts.names().size(), 4u);
    // The description has no Default, so the box falls back to its OffValue.
    control->setDefault();
    EXPECT_EQ(store.value("CmykBlackPointCompensation"), std::optional<std::string>("Off"));
}

TEST_F(ControlTest, SliderStaysOnItsStepsWithinItsRange) {
    auto control = make({{"MainKeyword", "BrightnessControl"},
                         {"Type", "Slider"},
                         {"Minimum", -5},
                         {"Maximum", 5},
                         {"Increment", 0.5},
                         {"Decimals", 1}});
    Posts posts({"BrightnessControl"});
    // A target is held within the range and then rounded to the nearest step counted in halves,
    // and the text gets one decimal. So 1.3 lies between 1.0 and 1.5 and goes to 1.5, 0.2 goes to
    // 0.0, -9 stops at -5.0 and 40 at 5.0.
    struct Move {
        double to;
        const char* value;
    } moves[] = {{1.3, "1.5"}, {-9, "-5.0"}, {40, "5.0"}, {0.2, "0.0"}};
    for (const Move& m : moves) {
        EXPECT_TRUE(control->moveSlider(m.to));
        EXPECT_EQ(store.value("BrightnessControl"), std::optional<std::string>(m.value)) << m.to;
        EXPECT_EQ(control->displayedValue(), m.value);
    }
    EXPECT_EQ(posts.names().size(), 4u);
    EXPECT_TRUE(control->moveSlider(0.1));  // lands on the same step: nothing to announce
    EXPECT_EQ(posts.names().size(), 4u);
    // Text that is not a number puts the slider at its minimum.
    store.setValue("BrightnessControl", "junk");
    EXPECT_EQ(control->slider()->doubleValue(), -5);
    // A hidden control refuses the user's move, but setDefault still writes to the store. Without
    // a Default entry the value is the Minimum, written with one decimal.
    control->setHidden(true);
    EXPECT_FALSE(control->moveSlider(2));
    control->setDefault();
    EXPECT_EQ(store.value("BrightnessControl"), std::optional<std::string>("-5.0"));
}

TEST_F(ControlTest, TextWithSelectionButton) {
    auto control = make({{"MainKeyword", "CmykDeviceLinkProfile"},
                         {"Type", "Text"},
                         {"ButtonTitle", "Select"},
                         {"ToolTip", "NoSuchKey"}});
    EXPECT_EQ(control->button()->title(), "Select...");
    EXPECT_EQ(control->button()->toolTip(), "NoSuchKey");
    Posts posts({"CmykDeviceLinkProfile", "CmykDeviceLinkProfile_Button"});
    // Not editable: the name comes from the selection dialog.
    EXPECT_FALSE(control->typeText("x"));
    EXPECT_TRUE(control->pressButton());
    // The button posts the keyword with _Button added and stores nothing itself. Whoever listens
    // has to supply the value, as the direct write below does.
    EXPECT_EQ(posts.names(), std::vector<std::string>{"CmykDeviceLinkProfile_Button"});
    EXPECT_FALSE(store.hasValue("CmykDeviceLinkProfile"));
    store.setValue("CmykDeviceLinkProfile", "ISO Coated v2_Coated");
    // The field follows a write to the store without a call to updateControl.
    EXPECT_EQ(control->textField()->stringValue(), "ISO Coated v2_Coated");
    control->setEnabled(false);
    EXPECT_FALSE(control->pressButton());
    EXPECT_EQ(posts.names().size(), 1u);

    // With Editable set, typing stores the text and posts under the plain keyword. There is no
    // ButtonTitle here, so no button exists and pressing it reports false.
    auto editable = make({{"MainKeyword", "JobName"}, {"Type", "Text"}, {"Editable", true}});
    Posts typed({"JobName"});
    EXPECT_TRUE(editable->typeText("Brochure"));
    EXPECT_EQ(store.value("JobName"), std::optional<std::string>("Brochure"));
    EXPECT_EQ(typed.names(), std::vector<std::string>{"JobName"});
    EXPECT_EQ(editable->button(), nullptr);
    EXPECT_FALSE(editable->pressButton());
}

TEST_F(ControlTest, ChildrenAreSubviewsWithTheirOwnKeywordsAndTheParentsStore) {
    auto control =
        make({{"MainKeyword", "ImagePhotoAutoCorrection"},
              {"Type", "CheckBox"},
              {"Children",
               NSArray{PropertyList(NSDictionary{{"MainKeyword", "ImageComposeDividedImage"},
                                                 {"Type", "CheckBox"},
                                                 {"Enabled", false}}),
                       PropertyList(NSDictionary{{"MainKeyword", "ImageComposeAppDividedImage"},
                                                 {"Type", "CheckBox"}})}}});
    auto children = control->childControls();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->mainKeyword(), "ImageComposeDividedImage");
    EXPECT_EQ(children[1]->mainKeyword(), "ImageComposeAppDividedImage");
    EXPECT_EQ(children[0]->superview(), control.get());
    // Enabled in a child's own dictionary applies to that child alone; its sibling, which lacks
    // the entry, starts enabled.
    EXPECT_FALSE(children[0]->isEnabled());
    EXPECT_TRUE(children[1]->isEnabled());
    // Children keep their own enabled state when the parent's changes.
    control->setEnabled(false);
    EXPECT_TRUE(children[1]->isEnabled());
    // The child was never bound by the test, so finding the value in the fixture's store shows
    // that it took over the parent's store.
    children[1]->setStringValue("True");
    EXPECT_EQ(store.value("ImageComposeAppDividedImage"), std::optional<std::string>("True"));
    // The parent's frame holds its row and its children's rows, children below it.
    EXPECT_GE(control->frame().size.height, 3 * 24.0);
    EXPECT_LT(children[1]->frame().origin.y, children[0]->frame().origin.y);
}

TEST_F(ControlTest, WithoutADescriptionOrAStore) {
    // Nothing in the file: a text control that shows its option, once it has a keyword.
    auto bare = std::make_unique<PPSPUIControl>();
    bare->bindToStore(&store);
    bare->setControlDictionary(nullptr, strings.bundle());
    bare->updateControl();
    EXPECT_EQ(bare->mainKeyword(), "");
    EXPECT_FALSE(bare->hasDescription());
    store.setValue("RipMode", "Appe");
    // The store has a value for RipMode, but a control without a keyword has nothing to look up
    // and returns no value.
    EXPECT_EQ(bare->getStringValue(), std::nullopt);
    // Setting the keyword is enough to bring in the stored value; no further update is needed.
    bare->setMainKeyword("RipMode");
    EXPECT_EQ(bare->textField()->stringValue(), "Appe");
    Posts posts({"RipMode"});
    EXPECT_TRUE(bare->typeText("Standard"));
    EXPECT_EQ(store.value("RipMode"), std::optional<std::string>("Standard"));
    EXPECT_EQ(posts.names().size(), 1u);

    // No store: the control keeps its value until one is bound, then shows the store's.
    auto loose = std::make_unique<PPSPUIControl>();
    EXPECT_EQ(loose->store(), nullptr);
    loose->setMainKeyword("RipMode");
    loose->setStringValue("Appe");
    EXPECT_EQ(loose->getStringValue(), std::optional<std::string>("Appe"));
    loose->bindToStore(&store);
    // On binding, the store's Standard wins over the Appe that the control had kept for itself.
    EXPECT_EQ(loose->getStringValue(), std::optional<std::string>("Standard"));
}

TEST_F(ControlTest, StoreClosingFirstLeavesControlsUsable) {
    auto control = std::make_unique<PPSPUIControl>();
    {
        // The inner block destroys this store while the control is still bound to it. The control
        // must then drop its pointer, and the value goes with the store, because it was kept there
        // and not in the control.
        OptionStore shortLived;
        control->bindToStore(&shortLived);
        control->setMainKeyword("ColorMode");
        control->setStringValue("Gray");
    }
    EXPECT_EQ(control->store(), nullptr);
    EXPECT_EQ(control->getStringValue(), std::nullopt);
    control->setStringValue("Color");  // no crash, kept by the control
    EXPECT_EQ(control->getStringValue(), std::optional<std::string>("Color"));
}

TEST_F(ControlTest, DamagedDescriptionIsLoggedAndStillWorks) {
    std::vector<std::string> lines;
    // The capture holds a reference to the local vector, so it has to be taken off again before
    // the test ends. Otherwise a later log line would write into a destroyed object.
    kit::NSLogSetCaptureForTesting([&](const std::string& line) { lines.push_back(line); });
    auto control = make({{"MainKeyword", "ColorMode"},
                         {"Type", "Wheel"},
                         {"Items", NSArray{PropertyList(3), item("ModeGray", "Gray")}}});
    kit::NSLogSetCaptureForTesting({});
    // Items are numbered from 1 in the messages, and their faults are reported before the unknown
    // Type.
    EXPECT_EQ(lines, (std::vector<std::string>{"### UI ColorMode: item 1 has no string Key",
                                               "### UI ColorMode: unknown Type Wheel"}));
    // Items without a known Type: a pop-up with the good entry.
    EXPECT_TRUE(control->pickItem(0));
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>("Gray"));
}

TEST_F(ControlTest, NibRegistryMakesControlsThatBelongToTheBuildingStore) {
    host::registerHostClasses();
    // The second call is deliberate: registering the same classes again must do no harm.
    host::registerHostClasses();
    kit::NibClassRegistry& registry = kit::NibClassRegistry::shared();
    std::unique_ptr<kit::NSObject> outside = registry.create(PPSPUIControl::kClassName);
    std::unique_ptr<kit::NSObject> inside;
    {
        // While this scope lives, controls made by the registry are bound to its store. The one
        // created before it has none, and the one created inside keeps its store after the scope
        // has ended.
        PPSPUIControl::StoreScope scope(&store);
        inside = registry.create("ComNORVESTAX4MORAV1ProductionPress_PluginPPSPUI");
    }
    ASSERT_NE(dynamic_cast<PPSPUIControl*>(inside.get()), nullptr);
    EXPECT_EQ(dynamic_cast<PPSPUIControl*>(inside.get())->store(), &store);
    EXPECT_EQ(dynamic_cast<PPSPUIControl*>(outside.get())->store(), nullptr);
    // Sets the property by its name in text, and the result is then read back through the typed
    // control.
    EXPECT_EQ(registry.setProperty(*inside, "mainKeyword", "RipMode"),
              kit::NibClassRegistry::PropertyResult::Set);
    EXPECT_EQ(dynamic_cast<PPSPUIControl*>(inside.get())->mainKeyword(), "RipMode");
}

}  // namespace
