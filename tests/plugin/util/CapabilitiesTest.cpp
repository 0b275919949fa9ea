// Capability tests, pruning and loading of print-option controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/OptionStore.h"
#include "host/PPSPUIControl.h"
#include "kit/foundation/PropertyList.h"
#include "plugin/util/IOTOptionUpdater.h"
#include "tests/support/RecordingHost.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using Caps = IOTOptionUpdater::CapabilityDictionary;
using Entry = IOTOptionUpdater::PopupEntry;
using Groups = IOTOptionUpdater::GroupList;
using Strings = std::vector<std::string>;

// One wanted key with the exact text "true" is enough, wherever it stands in the key list. Case
// and trailing spaces are not forgiven, and a null or empty argument on either side gives false,
// so the caller needs no check of its own.
TEST(Capabilities, PresentOnlyWhenExactlyTrue) {
    const Strings staple{"singleTop", "singleBottom"};
    const struct {
        const char* what;
        // Optional, so that a case can tell an absent argument from an empty one; std::nullopt
        // becomes a null pointer in the call below.
        std::optional<Caps> caps;
        std::optional<Strings> keys;
        bool expected;
    } cases[] = {
        {"second key true", Caps{{"singleTop", "false"}, {"singleBottom", "true"}}, staple, true},
        {"first key true", Caps{{"singleTop", "true"}}, staple, true},
        {"other case", Caps{{"singleTop", "TRUE"}, {"singleBottom", "True"}}, staple, false},
        {"other text", Caps{{"singleTop", "true "}, {"singleBottom", "yes"}}, staple, false},
        {"empty value", Caps{{"singleTop", ""}}, staple, false},
        {"keys missing from the device", Caps{{"quadStitch", "true"}}, staple, false},
        {"empty dictionary", Caps{}, staple, false},
        {"no dictionary", std::nullopt, staple, false},
        {"empty key list", Caps{{"singleTop", "true"}}, Strings{}, false},
        {"no key list", Caps{{"singleTop", "true"}}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IOTOptionUpdater::isEnableWithDict(c.caps ? &*c.caps : nullptr,
                                                     c.keys ? &*c.keys : nullptr),
                  c.expected);
    }

    // One key has the exact text and the other a capital, so the two queries must be looking at
    // different keys: staple at saddleFoldStaple, fold at saddleFoldNoStaple. The dictionary named
    // fold below turns the case round.
    const Caps saddle{{"saddleFoldStaple", "true"}, {"saddleFoldNoStaple", "True"}};
    const Caps empty;
    EXPECT_TRUE(IOTOptionUpdater::hasStapleForTCBMWithDevice(&saddle));
    EXPECT_FALSE(IOTOptionUpdater::isFoldForTCBM(&saddle));
    const Caps fold{{"saddleFoldNoStaple", "true"}};
    EXPECT_TRUE(IOTOptionUpdater::isFoldForTCBM(&fold));
    EXPECT_FALSE(IOTOptionUpdater::hasStapleForTCBMWithDevice(&fold));
    // The cast gives the null pointer the same type as &empty, without which the type of the
    // braced list could not be deduced.
    for (const Caps* none : {&empty, static_cast<const Caps*>(nullptr)}) {
        EXPECT_FALSE(IOTOptionUpdater::hasStapleForTCBMWithDevice(none));
        EXPECT_FALSE(IOTOptionUpdater::isFoldForTCBM(none));
    }
}

// An entry is a pair of label and key, and the dictionary turns it round so that the key finds the
// label. Whatever is not exactly two strings is skipped without failing the rest: of the eight
// items three count, and two of those share the key Auto.
TEST(Capabilities, EntriesToDictionary) {
    using kit::NSArray;
    using kit::PropertyList;
    const NSArray entries{
        PropertyList(NSArray{"Auto label", "Auto"}),
        PropertyList(NSArray{"one"}),                     // one item
        PropertyList(NSArray{"a", "b", "c"}),             // three items
        PropertyList(NSArray{"label", PropertyList(7)}),  // a half that is no string
        PropertyList(NSArray{PropertyList(NSArray{}), "k"}),
        PropertyList("not an entry"),
        PropertyList(NSArray{"", "Empty"}),      // an empty label is still a label
        PropertyList(NSArray{"later", "Auto"}),  // replaces the earlier label
    };
    auto dict = IOTOptionUpdater::convertArrayToDict(&entries);
    // A null list gives no dictionary at all, which differs from an empty one; the assertion
    // guards the dereference that follows.
    ASSERT_TRUE(dict);
    EXPECT_EQ(*dict, (std::map<std::string, std::string>{{"Auto", "later"}, {"Empty", ""}}));
    // The cast picks the overload, since a bare nullptr would fit the property-list form and the
    // pop-up form alike.
    EXPECT_FALSE(IOTOptionUpdater::convertArrayToDict(static_cast<const NSArray*>(nullptr)));

    // The same rules for the pop-up form: two of the four entries are pairs, both with the key
    // Tray1, so one label is left, the later "T".
    const std::vector<Entry> popup{{"Tray 1", "Tray1"}, {"short"}, {"a", "b", "c"}, {"T", "Tray1"}};
    auto fromPopup = IOTOptionUpdater::convertArrayToDict(&popup);
    ASSERT_TRUE(fromPopup);
    EXPECT_EQ(*fromPopup, (std::map<std::string, std::string>{{"Tray1", "T"}}));
    EXPECT_FALSE(
        IOTOptionUpdater::convertArrayToDict(static_cast<const std::vector<Entry>*>(nullptr)));
}

// The host's real print-option control, a pop-up over an option store.
class ControlFixture : public ::testing::Test {
  protected:
    // Builds a pop-up with the keys in the given order, each label being the key followed by "
    // label", so a test can tell from displayedValue which entry is shown. The store is bound
    // before the update, so that the update can find a value the test has already put there.
    std::unique_ptr<PPSPUIControl> popUp(const Strings& keys,
                                         std::optional<std::string> defaultKey = std::nullopt) {
        kit::NSArray items;
        for (const auto& k : keys)
            items.emplace_back(kit::NSDictionary{{"Label", k + " label"}, {"Key", k}});
        kit::NSDictionary d{{"MainKeyword", kKeyword}, {"Type", "PopUp"}, {"Items", items}};
        // Without a default key the field is left out altogether instead of being set to an empty
        // text.
        if (defaultKey) d.emplace("Default", *defaultKey);
        auto control = std::make_unique<PPSPUIControl>();
        // The control works on the fixture's store through this pointer and must not outlive it.
        // The tests keep their controls in local variables, which end before the fixture does.
        control->bindToStore(&store);
        const kit::PropertyList description(d);
        control->setControlDictionary(&description, nullptr);
        control->updateControl();
        return control;
    }
    // The key is the second item of a pop-up entry. at() throws on a shorter one, so a malformed
    // entry fails the test instead of being read past its end.
    static Strings keysOf(const PPSPUIControl& c) {
        Strings out;
        for (const auto& e : c.popUpEntries()) out.push_back(e.at(1));
        return out;
    }
    static constexpr const char* kKeyword = "StapleLocation";
    // The fixture is created anew for each test, so no option value passes from one test to the
    // next.
    host::OptionStore store;
};

// "None" is in no capability group, so pruning never removes it, and it stays in first place as
// the entry to fall back to.
Strings stapleValues() {
    Groups keys, options;
    IOTOptionUpdater::getStapleOptionsWithKeyDevices(keys, options);
    Strings all{"None"};
    for (const auto& g : options) all.insert(all.end(), g.begin(), g.end());
    return all;
}

// Groups are matched by position: one supported capability from keys[i] keeps the values in
// options[i]. With doubleStitch alone the second group stays, that is the five edge values, along
// with None.
TEST_F(ControlFixture, PruningByCapabilities) {
    Groups keys, options;
    IOTOptionUpdater::getStapleOptionsWithKeyDevices(keys, options);
    // zFold is on but is no staple key, and singleTop is spelled "True", so no group counts as
    // supported.
    const Caps noStaple{{"zFold", "true"}, {"singleTop", "True"}};
    const Caps doubleStitch{{"doubleStitch", "true"}};

    EXPECT_FALSE(
        IOTOptionUpdater::updatePopupButtonComponent(nullptr, &doubleStitch, &keys, &options));

    // Missing arguments, or nothing the device supports: hidden, list untouched.
    const struct {
        const char* what;
        const Caps* caps;
        const Groups* keys;
        const Groups* options;
    } hiddenCases[] = {
        {"no dictionary", nullptr, &keys, &options},
        {"no key list", &doubleStitch, nullptr, &options},
        {"no option list", &doubleStitch, &keys, nullptr},
        {"no staple capability", &noStaple, &keys, &options},
    };
    for (const auto& c : hiddenCases) {
        SCOPED_TRACE(c.what);
        // Built again for each case, because the call under test changes whether the control is
        // hidden.
        auto control = popUp(stapleValues());
        EXPECT_FALSE(
            IOTOptionUpdater::updatePopupButtonComponent(control.get(), c.caps, c.keys, c.options));
        EXPECT_TRUE(control->isHidden());
        EXPECT_EQ(keysOf(*control), stapleValues());
    }

    auto control = popUp(stapleValues());
    // Hidden beforehand, to show that a supported device brings the control back and does not
    // merely leave it visible.
    control->setHidden(true);
    // LeftEdge is among the values that stay, so it must come through the removal unchanged in the
    // store and in the label shown.
    store.setValue(kKeyword, "LeftEdge");
    EXPECT_TRUE(IOTOptionUpdater::updatePopupButtonComponent(control.get(), &doubleStitch, &keys,
                                                             &options));
    EXPECT_FALSE(control->isHidden());
    EXPECT_EQ(keysOf(*control),
              (Strings{"None", "TopEdge", "BottomEdge", "LeftEdge", "RightEdge", "MixSizeEdge"}));
    EXPECT_EQ(store.value(kKeyword), "LeftEdge");
    EXPECT_EQ(control->displayedValue(), "LeftEdge label");
}

TEST_F(ControlFixture, UnevenGroupListsAreReadGroupByGroup) {
    // A group without keys is unsupported (its values go); a group without values removes
    // nothing.
    const Groups keys{{"a"}, {"b"}, {"c"}};
    const Groups options{{"A"}, {"B"}};
    const Groups moreOptions{{"A"}, {"B"}, {"C"}, {"D"}};
    const Caps caps{{"a", "true"}, {"c", "true"}};
    auto control = popUp({"A", "B", "C", "D"});
    // b is unsupported, so B is removed. C and D stand in none of these option groups and stay for
    // that reason, although the third key group has no counterpart.
    EXPECT_TRUE(
        IOTOptionUpdater::updatePopupButtonComponent(control.get(), &caps, &keys, &options));
    EXPECT_EQ(keysOf(*control), (Strings{"A", "C", "D"}));
    control = popUp({"A", "B", "C", "D"});
    // The fourth option group has no key group to support it, so D goes together with B. C now has
    // a group of its own and stays because c is on.
    EXPECT_TRUE(
        IOTOptionUpdater::updatePopupButtonComponent(control.get(), &caps, &keys, &moreOptions));
    EXPECT_EQ(keysOf(*control), (Strings{"A", "C"}));
}

// The two-argument form takes the values to remove directly, without capabilities. A value the
// control had before is set again afterwards; if it had none, the default is chosen from what is
// left.
TEST_F(ControlFixture, RemovingItemsKeepsTheValueOrFallsBackToTheDefault) {
    const Strings removed{"TopLeftCorner", "Saddle"};

    auto withoutValue = popUp(stapleValues(), "Saddle");  // its default is among the removed
    // Building the control must not have written a value, or the call would find one and never
    // reach the default.
    ASSERT_FALSE(store.value(kKeyword));
    IOTOptionUpdater::updatePopupButtonComponent(withoutValue.get(), &removed);
    EXPECT_EQ(store.value(kKeyword), "None");  // the default entry of what is left
    EXPECT_EQ(withoutValue->displayedValue(), "None label");

    // Stored before the control is built, so that it is the control's value when its own entry is
    // removed.
    store.setValue(kKeyword, "TopLeftCorner");
    auto removedValue = popUp(stapleValues());
    IOTOptionUpdater::updatePopupButtonComponent(removedValue.get(), &removed);
    EXPECT_EQ(store.value(kKeyword), "TopLeftCorner");  // set again, though no longer listed
    const Strings left = keysOf(*removedValue);
    EXPECT_EQ(std::count(left.begin(), left.end(), "Saddle"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "TopLeftCorner"), 0);

    // Nothing to remove, or nothing given: the control is left alone.
    const Strings none;
    // Cleared first, so that a needless fall back to the default would show up as a value in the
    // store.
    store.removeValue(kKeyword);
    auto untouched = popUp(stapleValues());
    IOTOptionUpdater::updatePopupButtonComponent(untouched.get(), &none);
    IOTOptionUpdater::updatePopupButtonComponent(untouched.get(), nullptr);
    IOTOptionUpdater::updatePopupButtonComponent(nullptr, &removed);
    EXPECT_FALSE(store.value(kKeyword));
    EXPECT_EQ(keysOf(*untouched), stapleValues());
}

TEST_F(ControlFixture, LoadingAnInputSlotControl) {
    std::vector<Entry> trays;
    // Records carry codes: "2" becomes Tray2. No record gives Tray1, so it is added in front and
    // the list is Tray1, Tray2.
    const IOTOptionUpdater::Record tray2{"2"};
    const std::vector<IOTOptionUpdater::Record> records{tray2};
    IOTOptionUpdater::getInputSlotArray(trays, &records, nullptr, nullptr, false);

    // The control shows the option's value: it stays.
    store.setValue(kKeyword, "Tray2");
    // Starts with an unrelated entry, so that the check of the keys tells replacing the list from
    // adding to it.
    auto shows = popUp({"Old"});
    IOTOptionUpdater::updateInputSlotPPSPUI(shows.get(), &trays);
    EXPECT_EQ(keysOf(*shows), (Strings{"Tray1", "Tray2"}));
    EXPECT_EQ(shows->displayedValue(), "トレイ2");
    EXPECT_EQ(store.value(kKeyword), "Tray2");

    // A value the new list lacks is kept as it was.
    store.setValue(kKeyword, "Tray9");
    auto keeps = popUp({"Old"});
    IOTOptionUpdater::updateInputSlotPPSPUI(keeps.get(), &trays);
    EXPECT_EQ(store.value(kKeyword), "Tray9");

    // No value: the default entry of the new list.
    store.removeValue(kKeyword);
    auto fallsBack = popUp({"Old"});
    IOTOptionUpdater::updateInputSlotPPSPUI(fallsBack.get(), &trays);
    // Tray1, the first entry, becomes the default and is written to the store as well as shown.
    EXPECT_EQ(store.value(kKeyword), "Tray1");
    EXPECT_EQ(fallsBack->displayedValue(), "トレイ1");

    // No list leaves the control's own; no control is nothing.
    IOTOptionUpdater::updateInputSlotPPSPUI(fallsBack.get(), nullptr);
    // The entries from the call before are still there, so a null list does not mean an empty one.
    EXPECT_EQ(keysOf(*fallsBack), (Strings{"Tray1", "Tray2"}));
    IOTOptionUpdater::updateInputSlotPPSPUI(nullptr, &trays);
}

// What the operations ask of a control, step by step, seen through a control that records
// each call and answers updateWithPrintOption as told.
std::unique_ptr<colorpane_test::RecordingPPSPUI> recording(std::optional<std::string> value) {
    auto control = std::make_unique<colorpane_test::RecordingPPSPUI>();
    if (value) control->setStringValue(*value);
    // Giving the start value goes through the counted call, so the counter is set back; otherwise
    // each case with a value would show one call too many.
    control->setStringValueCount = 0;
    return control;
}

// The list is handed over once in each case. If updateWithPrintOption answers true, nothing more
// is set. If it answers false, the earlier value is set again or, when there was none, the default
// is asked for; the two never happen together.
TEST(ControlSteps, LoadingAnInputSlotControl) {
    std::vector<Entry> trays;
    IOTOptionUpdater::getInputSlotArray(trays, nullptr, nullptr, nullptr, false);
    const struct {
        const char* what;
        std::optional<std::string> value;
        // The answer the recording control gives from updateWithPrintOption, which decides the
        // path through the code under test.
        bool takesPrintOption;
        int setStringValueCalls, setDefaultCalls;
    } cases[] = {
        {"took the option's value", "Tray2", true, 0, 0},
        {"took it, having none before", std::nullopt, true, 0, 0},
        {"earlier value set again", "Tray9", false, 1, 0},
        {"no earlier value: the default", std::nullopt, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto control = recording(c.value);
        control->updateWithPrintOptionAnswer = c.takesPrintOption;
        IOTOptionUpdater::updateInputSlotPPSPUI(control.get(), &trays);
        // Compares the whole history of lists and not just the last one, so a second load would be
        // caught too.
        EXPECT_EQ(control->popupArrays, std::vector<std::vector<Entry>>{trays});
        EXPECT_EQ(control->setStringValueCount, c.setStringValueCalls);
        EXPECT_EQ(control->setDefaultCount, c.setDefaultCalls);
        // Holds on the default path as well, because the recording control counts the request for
        // a default without taking a value.
        EXPECT_EQ(control->getStringValue(), c.value);
    }
}

// The values of all unsupported groups go in a single removal call, strung together in table
// order: 5 corner, 3 saddle, 4 centre and 4 four-staple edge values, 16 in all.
TEST(ControlSteps, PruningRemovesTheUnsupportedGroupsInOrder) {
    Groups keys, options;
    IOTOptionUpdater::getStapleOptionsWithKeyDevices(keys, options);
    const Caps doubleStitch{{"doubleStitch", "true"}};
    const Caps none{{"doubleStitch", "false"}};

    auto withValue = recording("LeftEdge");
    EXPECT_TRUE(IOTOptionUpdater::updatePopupButtonComponent(withValue.get(), &doubleStitch, &keys,
                                                             &options));
    EXPECT_EQ(withValue->removedPopupValues,
              (std::vector<Strings>{{"TopLeftCorner", "TopRightCorner", "BottomLeftCorner",
                                     "BottomRightCorner", "MixSizeCorner", "SaddleInside",
                                     "SaddleOutside", "Saddle", "TopCenter", "BottomCenter",
                                     "LeftCenter", "RightCenter", "TopEdge4", "BottomEdge4",
                                     "LeftEdge4", "RightEdge4"}}));
    EXPECT_EQ(withValue->setStringValueCount, 1);  // the remembered value, set again
    EXPECT_EQ(withValue->getStringValue(), "LeftEdge");
    EXPECT_EQ(withValue->setDefaultCount, 0);

    // The same removal without a value to remember ends in the default, so exactly one of the two
    // counters moves.
    auto withoutValue = recording(std::nullopt);
    EXPECT_TRUE(IOTOptionUpdater::updatePopupButtonComponent(withoutValue.get(), &doubleStitch,
                                                             &keys, &options));
    EXPECT_EQ(withoutValue->setDefaultCount, 1);
    EXPECT_EQ(withoutValue->setStringValueCount, 0);

    // Every group supported: nothing to remove, so the list and the value are left alone.
    const Caps all{{"singleTop", "true"},
                   {"doubleStitch", "true"},
                   {"saddleFoldStaple", "true"},
                   {"singleStitch", "true"},
                   {"quadStitch", "true"}};
    // singleTop alone keeps the corner group, although singleBottom is not in the dictionary. The
    // control starts hidden because showing it is the one change that must still happen.
    auto everything = recording("Saddle");
    everything->setHidden(true);
    EXPECT_TRUE(
        IOTOptionUpdater::updatePopupButtonComponent(everything.get(), &all, &keys, &options));
    EXPECT_FALSE(everything->isHidden());
    EXPECT_TRUE(everything->removedPopupValues.empty());
    EXPECT_EQ(everything->setStringValueCount + everything->setDefaultCount, 0);

    // With no group supported, hiding is all that is asked of the control: no removal call, no
    // value set, no default.
    auto hidden = recording("LeftEdge");
    EXPECT_FALSE(
        IOTOptionUpdater::updatePopupButtonComponent(hidden.get(), &none, &keys, &options));
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(hidden->removedPopupValues.empty());
    EXPECT_EQ(hidden->setStringValueCount + hidden->setDefaultCount, 0);
}

}  // namespace
