/*
 * Covers reading control descriptions from property lists, first as values in memory and then from
 * files. A reader is expected to keep what it can use, leave out or correct the rest, and name
 * each such part in a list of problems instead of giving up on the whole. The tests at the end
 * check which file the descriptions are taken from, the printer's own or the bundle's, and that a
 * failed read gives one message with the path in it.
 */
#include "host/ControlDescription.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using host::ControlDescription;
using kit::NSArray;
using kit::NSDictionary;
using kit::PropertyList;
using Kind = ControlDescription::Kind;

PropertyList item(const char* label, const char* key) {
    return PropertyList(NSDictionary{{"Label", label}, {"Key", key}});
}

// No Type is given on either level, so the kind follows from the contents: the outer description
// has Items and becomes a pop-up, while the child has none and becomes a text control.
TEST(ControlDescription, ReadsAPopUpWithChildren) {
    PropertyList d(NSDictionary{
        {"MainKeyword", "CmykColorCorrection"},
        {"Title", "CmykColorCorrectionTitle"},
        {"Items", NSArray{item("On", "True"), item("Off", "False")}},
        {"Default", "True"},
        {"Children", NSArray{PropertyList(NSDictionary{{"MainKeyword", "CmykDeviceLinkProfile"},
                                                       {"ButtonTitle", "Select"}})}},
    });
    ControlDescription c = ControlDescription::read(d);
    EXPECT_TRUE(c.problems.empty());
    EXPECT_EQ(c.mainKeyword, "CmykColorCorrection");
    EXPECT_EQ(c.kind, Kind::PopUp);  // Items without a Type
    ASSERT_EQ(c.items.size(), 2u);
    EXPECT_EQ(c.items[1].labelKey, "Off");
    EXPECT_EQ(c.items[1].key, "False");
    EXPECT_EQ(c.defaultValue, std::optional<std::string>("True"));
    ASSERT_EQ(c.children.size(), 1u);
    EXPECT_EQ(c.children[0].kind, Kind::Text);
    EXPECT_EQ(c.children[0].buttonTitleKey, std::optional<std::string>("Select"));
}

// Each case has a single fault and must give exactly one problem, so a fault may not set off
// further messages. Items and children are counted from 1 in the texts: the bad entry at index 0
// is reported as "item 1".
TEST(ControlDescription, DamagedPartsAreLeftOutAndNamed) {
    struct Case {
        NSDictionary description;
        const char* problem;
    } cases[] = {
        {{{"Type", "Dial"}}, "unknown Type Dial"},
        {{{"Type", 3}}, "Type is not a string"},
        {{{"Title", 3}}, "Title is not a string"},
        {{{"Items", "x"}}, "Items is not an array"},
        {{{"Items", NSArray{PropertyList("x"), item("A", "a")}}}, "item 1 has no string Key"},
        {{{"Minimum", 10}, {"Maximum", 5}}, "Maximum is below Minimum"},
        {{{"Increment", 0}}, "Increment is not above 0"},
        {{{"Decimals", 40}}, "Decimals is out of range"},
        {{{"Minimum", 1e300}}, "Minimum is out of range"},
        {{{"Editable", "yes"}}, "Editable is not a boolean"},
        {{{"Children", NSArray{PropertyList(NSDictionary{{"Title", "t"}})}}},
         "child 1 is not a description with a MainKeyword"},
        {{{"Colour", "red"}}, "unknown key Colour"},
    };
    for (const Case& c : cases) {
        ControlDescription d = ControlDescription::read(PropertyList(c.description));
        ASSERT_EQ(d.problems.size(), 1u) << c.problem;
        EXPECT_EQ(d.problems[0], c.problem);
    }
    // A Maximum below the Minimum is raised to it, here from 5 to 10, so the range is never upside
    // down.
    ControlDescription slider = ControlDescription::read(
        PropertyList(NSDictionary{{"Type", "Slider"}, {"Minimum", 10}, {"Maximum", 5}}));
    EXPECT_EQ(slider.maximum, 10);
    // The string at index 0 is dropped and the valid item moves up into its place, so the indexes
    // of items need not match those in the property list.
    ControlDescription popup = ControlDescription::read(
        PropertyList(NSDictionary{{"Items", NSArray{PropertyList("x"), item("A", "a")}}}));
    ASSERT_EQ(popup.items.size(), 1u);
    EXPECT_EQ(popup.items[0].key, "a");
    // Something that is no dictionary at all still gives a description, with the problem noted in
    // it.
    EXPECT_FALSE(ControlDescription::read(PropertyList("text")).problems.empty());
}

TEST(ControlDescription, NestingIsBounded) {
    PropertyList d(NSDictionary{{"MainKeyword", "K"}});
    // Built from the inside out: each pass wraps what there is so far as the one child of a new
    // description, which makes 51 levels after 50 passes.
    for (int i = 0; i < 50; ++i) {
        d = PropertyList(NSDictionary{{"MainKeyword", "K"}, {"Children", NSArray{d}}});
    }
    ControlDescription c = ControlDescription::read(d);
    int depth = 0;
    const ControlDescription* at = &c;
    while (!at->children.empty()) {
        at = &at->children[0];
        ++depth;
    }
    // The root and eight levels below it are kept. The cut is noted on the deepest description
    // that was kept, not on the root, so a caller has to look through the children to find it.
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(at->problems, std::vector<std::string>{"Children nested too deep"});
}

}  // namespace

namespace {

// Where the host's readers find a printer's control descriptions, and what they say when there
// are none to read.
TEST(ControlDescriptionsRead, ThePrintersFileElseTheBundlesWithOneReport) {
    host_test::TempDir dir;
    const std::string own = dir.write(
        "own.plist",
        "<plist><dict><key>Mine</key><dict><key>Type</key><string>Text</string></dict></dict>"
        "</plist>");
    const std::string damaged = dir.write("damaged.plist", "<plist><dict>");
    // Used as a real source below, so the built bundle must already hold its UI.plist when this
    // test runs.
    const std::string bundle = COLORPANE_BUNDLE_DIR;

    host::ControlDescriptionsRead read = host::readControlDescriptions(own, bundle);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.path, own);
    // The file holds the one key Mine. A count of 1 shows that the bundle's descriptions are not
    // merged into the printer's own.
    EXPECT_EQ(read.descriptions->size(), 1u);

    read = host::readControlDescriptions(std::nullopt, bundle);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.path, bundle + "/Contents/Resources/UI.plist");
    EXPECT_GT(read.descriptions->size(), 1u);

    // In the first two cases the bundle is good and the read still fails: once a printer names a
    // file, the bundle is no fallback for it. The bundle is turned to only when no file is named,
    // as in the third case.
    const struct {
        std::optional<std::string> uiFilePath;
        std::string bundle;
        std::string error;
    } failures[] = {
        {damaged, bundle,
         damaged + ": the control descriptions cannot be read (not a property list)"},
        {dir.file("missing.plist"), bundle,
         dir.file("missing.plist") +
             ": the control descriptions cannot be read (No such file or directory)"},
        {std::nullopt, dir.file("no.bundle"),
         dir.file("no.bundle") + ": the bundle holds no control descriptions (UI.plist)"},
    };
    for (const auto& f : failures) {
        read = host::readControlDescriptions(f.uiFilePath, f.bundle);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error, f.error);
    }
}

}  // namespace
