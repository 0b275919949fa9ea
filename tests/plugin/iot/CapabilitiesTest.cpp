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

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using Caps = IOTOptionUpdater::CapabilityDictionary;
using Entry = IOTOptionUpdater::PopupEntry;
using Groups = IOTOptionUpdater::GroupList;
using Strings = std::vector<std::string>;

// The table pins the rule that one listed key whose value is exactly "true" is enough. In the
// first row "singleTop" is "false", yet the answer is true because "singleBottom" still counts, so
// the search may not stop at the first key it finds. The comparison is by exact text: "TRUE" and
// "true " with a trailing space both fail.
TEST(Capabilities, PresentOnlyWhenExactlyTrue) {
    const Strings staple{"singleTop", "singleBottom"};
    const struct {
        const char* what;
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
        // An empty optional becomes a null pointer here, so the rows without a dictionary or key
        // list test null arguments, while Caps{} and Strings{} test present but empty ones.
        EXPECT_EQ(IOTOptionUpdater::isEnableWithDict(c.caps ? &*c.caps : nullptr,
                                                     c.keys ? &*c.keys : nullptr),
                  c.expected);
    }

    // The fold key holds "True" with a capital, so this dictionary has a staple but no fold. The
    // two checks must therefore read different keys and must both respect case.
    const Caps saddle{{"saddleFoldStaple", "true"}, {"saddleFoldNoStaple", "True"}};
    const Caps empty;
    EXPECT_TRUE(IOTOptionUpdater::hasStapleForTCBMWithDevice(&saddle));
    EXPECT_FALSE(IOTOptionUpdater::isFoldForTCBM(&saddle));
    const Caps fold{{"saddleFoldNoStaple", "true"}};
    EXPECT_TRUE(IOTOptionUpdater::isFoldForTCBM(&fold));
    EXPECT_FALSE(IOTOptionUpdater::hasStapleForTCBMWithDevice(&fold));
    // The cast gives both list elements the same pointer type; a bare nullptr beside &empty would
    // not let the loop deduce one.
    for (const Caps* none : {&empty, static_cast<const Caps*>(nullptr)}) {
        EXPECT_FALSE(IOTOptionUpdater::hasStapleForTCBMWithDevice(none));
        EXPECT_FALSE(IOTOptionUpdater::isFoldForTCBM(none));
    }
}

TEST(Capabilities, EntriesToDictionary) {
    using kit::NSArray;
    using kit::PropertyList;
    // An entry is a pair of label and key, in that order, and the dictionary turns it round: the
    // key looks up the label.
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
    ASSERT_TRUE(dict);
    // Of the eight entries, five are dropped for a wrong size or a half that is no string. Three
    // remain, two of them share the key "Auto" and the last one wins, which leaves two keys.
    EXPECT_EQ(*dict, (std::map<std::string, std::string>{{"Auto", "later"}, {"Empty", ""}}));
    // Null input gives no dictionary at all, which callers can tell from an empty one. The cast
    // selects the overload, since a bare nullptr would fit both.
    EXPECT_FALSE(IOTOptionUpdater::convertArrayToDict(static_cast<const NSArray*>(nullptr)));

    // The overload for pop-up entries keeps the same rules: entries of one or three parts are
    // skipped, and the second "Tray1" replaces "Tray 1" with "T".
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
    // Builds a bound control whose labels are the key plus " label", so a test can tell a
    // displayed label from a stored key. Without defaultKey the description has no "Default" entry
    // at all.
    std::unique_ptr<PPSPUIControl> popUp(const Strings& keys,
                                         std::optional<std::string> defaultKey = std::nullopt) {
        kit::NSArray items;
        for (const auto& k : keys)
            items.emplace_back(kit::NSDictionary{{"Label", k + " label"}, {"Key", k}});
        kit::NSDictionary d{{"MainKeyword", kKeyword}, {"Type", "PopUp"}, {"Items", items}};
        if (defaultKey) d.emplace("Default", *defaultKey);
        auto control = std::make_unique<PPSPUIControl>();
        control->bindToStore(&store);
        const kit::PropertyList description(d);
        control->setControlDictionary(&description, nullptr);
        control->updateControl();
        return control;
    }
    // Reads the second half of each entry, the key; at() throws on an entry that lacks one, which
    // fails the test rather than passing over it.
    static Strings keysOf(const PPSPUIControl& c) {
        Strings out;
        for (const auto& e : c.popUpEntries()) out.push_back(e.at(1));
        return out;
    }
    static constexpr const char* kKeyword = "StapleLocation";
    // Controls keep working on this store through the pointer given to bindToStore. As a fixture
    // member it outlives the controls local to a test body, and each test gets a new one.
    host::OptionStore store;
};

Strings stapleValues() {
    Groups keys, options;
    IOTOptionUpdater::getStapleOptionsWithKeyDevices(keys, options);
    Strings all{"None"};
    for (const auto& g : options) all.insert(all.end(), g.begin(), g.end());
    return all;
}

TEST_F(ControlFixture, PruningByCapabilities) {
    Groups keys, options;
    IOTOptionUpdater::getStapleOptionsWithKeyDevices(keys, options);
    // Neither entry may count as support: "zFold" has the right value but enables no staple group,
    // and "singleTop" has the wrong case.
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
        // The call under test hides its control, so each case needs a new one; reusing it would
        // let an earlier case satisfy the isHidden check.
        auto control = popUp(stapleValues());
        EXPECT_FALSE(
            IOTOptionUpdater::updatePopupButtonComponent(control.get(), c.caps, c.keys, c.options));
        EXPECT_TRUE(control->isHidden());
        EXPECT_EQ(keysOf(*control), stapleValues());
    }

    auto control = popUp(stapleValues());
    // Hidden beforehand, so that the check below proves the call shows the control again.
    control->setHidden(true);
    store.setValue(kKeyword, "LeftEdge");
    EXPECT_TRUE(IOTOptionUpdater::updatePopupButtonComponent(control.get(), &doubleStitch, &keys,
                                                             &options));
    EXPECT_FALSE(control->isHidden());
    // "None" survives although no capability names it: pruning takes away the values of
    // unsupported groups and leaves the rest of the list alone.
    EXPECT_EQ(keysOf(*control),
              (Strings{"None", "TopEdge", "BottomEdge", "LeftEdge", "RightEdge", "MixSizeEdge"}));
    EXPECT_EQ(store.value(kKeyword), "LeftEdge");
    EXPECT_EQ(control->displayedValue(), "LeftEdge label");
}

TEST_F(ControlFixture, UnevenGroupListsAreReadGroupByGroup) {
    // A group without keys is unsupported (its values go); a group without values removes
    // nothing.
    const Groups keys{{"a"}, {"b"}, {"c"}};
    // Groups are paired by index. "a" is supported and keeps A, "b" is not and loses B, and "c"
    // has no values to remove. D belongs to no group, so A, C and D stay.
    const Groups options{{"A"}, {"B"}};
    // Here the third group has its value, and C stays because "c" is true. The fourth group has
    // values but no keys, so D goes.
    const Groups moreOptions{{"A"}, {"B"}, {"C"}, {"D"}};
    const Caps caps{{"a", "true"}, {"c", "true"}};
    auto control = popUp({"A", "B", "C", "D"});
    EXPECT_TRUE(
        IOTOptionUpdater::updatePopupButtonComponent(control.get(), &caps, &keys, &options));
    EXPECT_EQ(keysOf(*control), (Strings{"A", "C", "D"}));
    control = popUp({"A", "B", "C", "D"});
    EXPECT_TRUE(
        IOTOptionUpdater::updatePopupButtonComponent(control.get(), &caps, &keys, &moreOptions));
    EXPECT_EQ(keysOf(*control), (Strings{"A", "C"}));
}

TEST_F(ControlFixture, RemovingItemsKeepsTheValueOrFallsBackToTheDefault) {
    const Strings removed{"TopLeftCorner", "Saddle"};

    auto withoutValue = popUp(stapleValues(), "Saddle");  // its default is among the removed
    // Building the control must not write a value by itself, or the fallback checked below would
    // prove nothing.
    ASSERT_FALSE(store.value(kKeyword));
    IOTOptionUpdater::updatePopupButtonComponent(withoutValue.get(), &removed);
    EXPECT_EQ(store.value(kKeyword), "None");  // the default entry of what is left
    EXPECT_EQ(withoutValue->displayedValue(), "None label");

    store.setValue(kKeyword, "TopLeftCorner");
    auto removedValue = popUp(stapleValues());
    IOTOptionUpdater::updatePopupButtonComponent(removedValue.get(), &removed);
    EXPECT_EQ(store.value(kKeyword), "TopLeftCorner");  // set again, though no longer listed
    // The stored value and the list may disagree after a removal: "TopLeftCorner" is still in the
    // store but is no longer offered.
    const Strings left = keysOf(*removedValue);
    EXPECT_EQ(std::count(left.begin(), left.end(), "Saddle"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "TopLeftCorner"), 0);

    // Nothing to remove, or nothing given: the control is left alone.
    const Strings none;
    // With the store empty, a fallback to the default would show up as a new value, so the check
    // below also proves that nothing was written.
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
    const IOTOptionUpdater::Record tray2{"2"};
    const std::vector<IOTOptionUpdater::Record> records{tray2};
    // The single record "2" yields two trays, as the lists expected below show: "Tray1" is there
    // without a record of its own.
    IOTOptionUpdater::getInputSlotArray(trays, &records, nullptr, nullptr, false);

    // The control shows the option's value: it stays.
    store.setValue(kKeyword, "Tray2");
    // Starts from a list with no key in common with the trays, so the check proves replacement and
    // not merging.
    auto shows = popUp({"Old"});
    IOTOptionUpdater::updateInputSlotPPSPUI(shows.get(), &trays);
    EXPECT_EQ(keysOf(*shows), (Strings{"Tray1", "Tray2"}));
    // The label comes from the loaded entries; the one made by popUp would have ended in " label".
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
    EXPECT_EQ(store.value(kKeyword), "Tray1");
    EXPECT_EQ(fallsBack->displayedValue(), "トレイ1");

    // No list leaves the control's own; no control is nothing.
    IOTOptionUpdater::updateInputSlotPPSPUI(fallsBack.get(), nullptr);
    // The list loaded by the previous call is still there, so null means no change and not an
    // empty list.
    EXPECT_EQ(keysOf(*fallsBack), (Strings{"Tray1", "Tray2"}));
    IOTOptionUpdater::updateInputSlotPPSPUI(nullptr, &trays);
}

}  // namespace
