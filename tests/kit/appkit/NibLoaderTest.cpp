/*
 * Loads nibs from text, from files and from a bundle, and checks the objects built, the owner's
 * connections and the error texts. Loading creates the objects through NibClassRegistry, links
 * them to the owner by the names in its NibConnections table, and then awakes them, the owner
 * last. A failed load yields an error and no top-level objects, and leaves the owner's outlets
 * unset. The later tests take the name table and the number parsing on their own. Fixture tests
 * share the class registry and the static list of awakenings, which SetUp clears.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "kit/appkit/AppKit.h"
#include "kit/appkit/NibValues.h"
#include "kit/appkit/NumberText.h"

using namespace kit;

namespace {

// An owner of the kind dialogs are: outlets, actions, a table data source, and a record of
// what it saw when it awoke.
class Owner : public NSWindowController, public NSTableViewDataSource {
  public:
    // Gives the loader the names a nib may use with this owner. The entries point to members of
    // the class and not to one object, so a single static table, built on the first call, serves
    // all owners. Including the window controller's own table is what makes the outlet "window"
    // known.
    const NibConnections& nibConnections() const override {
        static const NibConnections table =
            NibConnections()
                .include(NSWindowController::windowControllerConnections())
                .outlet("_okButton", &Owner::_okButton)
                .outlet("_field", &Owner::_field)
                .outlet("_table", &Owner::_table)
                .outlet("_popup", &Owner::_popup)
                .action("stopModal:", &Owner::stopModal);
        return table;
    }
    // Notes whether the outlets were already set at this moment; a check after the load could not
    // tell the order.
    void awakeFromNib() override {
        awokeWithOutlets = _okButton != nullptr && _table != nullptr && window() != nullptr;
        awakenings.push_back("owner");
    }
    void stopModal(NSObject* sender) { senders.push_back(sender); }
    NSInteger numberOfRowsInTableView(NSTableView*) override { return 2; }
    ObjectValue tableView(NSTableView*, NSTableColumn*, NSInteger row) override {
        return ObjectValue(row);
    }

    // Outlets only point at their objects, which belong to the window's tree, and they stay null
    // until a nib connects them.
    NSButton* _okButton = nullptr;
    NSTextField* _field = nullptr;
    NSTableView* _table = nullptr;
    NSPopUpButton* _popup = nullptr;
    std::vector<NSObject*> senders;
    bool awokeWithOutlets = false;
    // Shared by owners and host controls, so the order between different objects can be read from
    // one list.
    static inline std::vector<std::string> awakenings;
};

// A control class of a host, registered by name.
class HostControl : public NSView {
  public:
    // The keyword is part of the entry, so a control whose nib sets none is recorded as "host
    // control " with a trailing space.
    void awakeFromNib() override { Owner::awakenings.push_back("host control " + keyword); }
    std::string keyword;
};

// One window holding one case of most things a nib can express. The table's data source is the
// owner itself, the second tab page holds the host control, and the button's key equivalent is a
// carriage return, which makes it the window's default button. The outlet and action names must
// match those in Owner's table, or the load fails.
const char* const kDialog = R"(<?xml version="1.0" encoding="UTF-8"?>
<nib>
  <object class="NSWindow" id="window" outlet="window" title="Pick" frame="0 0 400 300">
    <object class="NSScrollView" frame="20 60 360 200">
      <object class="NSTableView" id="table" outlet="_table" dataSource="owner" frame="0 0 360 200">
        <tableColumn identifier="name" title="Name" width="200"/>
        <tableColumn identifier="comment" title="Comment" width="150"/>
      </object>
    </object>
    <object class="NSPopUpButton" outlet="_popup" selectedIndex="1" frame="20 270 200 26">
      <item title="All"/>
      <item title="DIC" tag="2"/>
    </object>
    <object class="NSTextField" outlet="_field" stringValue="12" editable="NO" backgroundColor="cmyk 0 0.5 0 0 1"/>
    <object class="NSTabView" tabViewType="6" selectedIndex="1">
      <tabViewItem label="Measurement" identifier="m"><object class="NSView"/></tabViewItem>
      <tabViewItem label="ICC" identifier="i">
        <object class="NSView"><object class="HostControl" tag="9"/></object>
      </tabViewItem>
    </object>
    <object class="NSStepper" minValue="0" maxValue="100" doubleValue="80" identifier="stepper"/>
    <object class="NSButton" id="ok" outlet="_okButton" action="stopModal:" title="OK" tag="1"
            keyEquivalent="&#13;" buttonType="pushOnPushOff" frame="300 12 80 32"/>
  </object>
</nib>
)";

class NibLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Owner::awakenings.clear();
        // The factory returns the base type, so the new control is moved into a unique_ptr to
        // NSObject.
        NibClassRegistry::shared().registerClass("HostControl", [] {
            auto c = std::make_unique<HostControl>();
            return std::unique_ptr<NSObject>(std::move(c));
        });
        // A setter that returns false rejects the value, and the load then fails with a "bad
        // value" error. An empty keyword is rejected here so that the error table below can use
        // it.
        NibClassRegistry::shared().registerProperty<HostControl>(
            "keyword", [](HostControl& c, const std::string& v) {
                c.keyword = v;
                return !v.empty();
            });
    }
    void TearDown() override { NSApplication::sharedApplication().resetForTesting(); }
};

TEST_F(NibLoaderTest, ConnectsOutletsActionsAndDataSourceThenAwakesTheOwnerLast) {
    Owner owner;
    NibLoadResult result = loadNibText(kDialog, "Pick.nib", &owner);
    ASSERT_TRUE(result) << result.error();
    // The scroll view, the popup and the rest belong to the window and are not counted as
    // top-level objects.
    ASSERT_EQ(result.topLevelObjects().size(), 1u);
    NSWindow* window = result.firstTopLevel<NSWindow>();
    EXPECT_EQ(owner.window(), window);
    EXPECT_EQ(window->identifier(), "Pick") << "a window is named after its nib";
    EXPECT_EQ(window->title(), "Pick");

    ASSERT_NE(owner._okButton, nullptr);
    EXPECT_EQ(owner._okButton->tag(), 1);
    EXPECT_EQ(owner._okButton->buttonType(), NSButtonTypePushOnPushOff);
    EXPECT_EQ(window->defaultButton(), owner._okButton);
    EXPECT_EQ(owner._table->dataSource(), &owner);
    // Two rows is the answer of Owner::numberOfRowsInTableView, so the table really asks the
    // connected data source.
    EXPECT_EQ(owner._table->numberOfRows(), 2);
    EXPECT_EQ(owner._table->tableColumnWithIdentifier("comment")->title(), "Comment");
    EXPECT_EQ(owner._popup->titleOfSelectedItem(), "DIC");
    EXPECT_EQ(owner._popup->selectedTag(), 2);
    EXPECT_FALSE(owner._field->isEditable());
    // The nib's "cmyk 0 0.5 0 0 1" gives the four inks followed by alpha, in the same order as the
    // arguments here.
    EXPECT_EQ(*owner._field->backgroundColor(), NSColor::colorWithDeviceCyan(0, 0.5, 0, 0, 1));
    auto* stepper = dynamic_cast<NSStepper*>(window->contentView()->viewWithIdentifier("stepper"));
    ASSERT_NE(stepper, nullptr);
    EXPECT_DOUBLE_EQ(stepper->doubleValue(), 80) << "values are set after their range";
    // Only the selected page can be reached by tag, so finding tag 9 also proves that
    // selectedIndex="1" took effect.
    EXPECT_NE(window->viewWithTag(9), nullptr) << "the selected page holds the host control";

    window->makeKeyAndOrderFront();
    owner._okButton->performClick();
    EXPECT_EQ(owner.senders, std::vector<NSObject*>{owner._okButton});
    EXPECT_TRUE(owner.awokeWithOutlets);
    // Objects from the nib awake before the owner, so the owner may rely on them in its own
    // awakeFromNib.
    EXPECT_EQ(Owner::awakenings, (std::vector<std::string>{"host control ", "owner"}));
    EXPECT_EQ(result.connectedOutlets(),
              (std::set<std::string>{"window", "_okButton", "_field", "_table", "_popup"}));
    EXPECT_EQ(result.connectedActions(), std::set<std::string>{"stopModal:"});
    window->orderOut();
}

// Each broken nib names the file, the line and the element, and leaves the owner untouched.
TEST_F(NibLoaderTest, LoadErrorsNameFileLineAndElement) {
    struct Case {
        const char* body;
        const char* message;
    };
    // The first row checks the whole message and the others only the telling part. The seventh row
    // has a valid _okButton before the faulty _table: that outlet too must stay null, so
    // connections may not be made one by one while later ones can still fail.
    const Case cases[] = {
        {R"(<object class="NSButton" outlet="_okButon"/>)",
         R"(Bad.nib:3: <object class="NSButton" outlet="_okButon">: unknown outlet "_okButon")"},
        {R"(<object class="NSBoutton"/>)", R"(unknown class "NSBoutton")"},
        {R"(<object class="NSButton" titel="OK"/>)", R"(unknown property "titel")"},
        {R"(<object class="NSButton" tag="one"/>)", R"(bad value "one" for property "tag")"},
        {R"(<object class="NSButton" action="stopModel:"/>)", R"(unknown action "stopModel:")"},
        {R"(<object class="NSView" outlet="_okButton"/>)",
         R"(outlet "_okButton" cannot hold this object)"},
        {R"(<object class="NSButton" outlet="_okButton"/><object class="NSView" outlet="_table"/>)",
         R"(outlet "_table" cannot hold this object)"},
        {R"(<object class="NSTableView" dataSource="nobody"/>)", R"(unknown reference "nobody")"},
        {R"(<object class="NSWindow"><object class="NSWindow"/></object>)", "is no view"},
        {R"(<object class="NSPopUpButton"><entry title="x"/></object>)",
         R"(<entry title="x">: unknown element here)"},
        {R"(<object class="HostControl" keyword=""/>)", R"(bad value "" for property "keyword")"},
        {R"(<object class="NSButton" id="a"/><object class="NSButton" id="a"/>)", "is used twice"},
    };
    for (const Case& c : cases) {
        Owner owner;
        std::string xml = std::string("<?xml version=\"1.0\"?>\n<nib>\n  ") + c.body + "\n</nib>\n";
        NibLoadResult result = loadNibText(xml, "Bad.nib", &owner);
        EXPECT_FALSE(result) << c.body;
        EXPECT_NE(result.error().find(c.message), std::string::npos)
            << "error: " << result.error() << "\nexpected: " << c.message;
        EXPECT_NE(result.error().find("Bad.nib:"), std::string::npos) << result.error();
        EXPECT_TRUE(result.topLevelObjects().empty());
        EXPECT_EQ(owner._okButton, nullptr);
        // Nothing may awake in a failed load, not even objects that were built before the error
        // was found.
        EXPECT_TRUE(Owner::awakenings.empty()) << c.body;
        Owner::awakenings.clear();
    }
}

TEST_F(NibLoaderTest, ADamagedFileOrAMissingNibIsAnErrorNotACrash) {
    Owner owner;
    NibLoadResult damaged = loadNibText("<nib><object class=\"NSView\">", "Broken.nib", &owner);
    EXPECT_FALSE(damaged);
    EXPECT_NE(damaged.error().find("Broken.nib:1: damaged XML"), std::string::npos)
        << damaged.error();
    // Well-formed XML is not enough: the root element must be <nib>.
    EXPECT_FALSE(loadNibText("<other/>", "Other.nib", &owner));
    EXPECT_FALSE(loadNibFile("/nonexistent/Panel.nib", &owner));
}

// Views nested `levels` deep, one to a line, the first on line 3.
std::string nestedViews(int levels) {
    std::string xml = "<?xml version=\"1.0\"?>\n<nib>\n";
    for (int i = 0; i < levels; ++i) xml += "<object class=\"NSView\">\n";
    for (int i = 0; i < levels; ++i) xml += "</object>";
    return xml + "\n</nib>\n";
}

TEST_F(NibLoaderTest, NestingIsBoundedAndTheTooDeepObjectNamed) {
    Owner owner;
    // 256 levels is the deepest nesting that loads.
    EXPECT_TRUE(loadNibText(nestedViews(256), "Deep.nib", &owner));
    for (int levels : {257, 20000}) {
        SCOPED_TRACE(levels);
        NibLoadResult result = loadNibText(nestedViews(levels), "Deep.nib", &owner);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error(),
                  "Deep.nib:259: <object class=\"NSView\">: objects nested deeper than 256");
        EXPECT_TRUE(result.topLevelObjects().empty());
    }
}

TEST_F(NibLoaderTest, OnlyARegularFileIsReadAndNeverWaitedOn) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("appkit-fifo-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Folder.nib");
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait forever and
    // the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir / "Fifo.nib").c_str(), 0600), 0);
    Owner owner;
    const NibLoadResult fifo = loadNibFile((dir / "Fifo.nib").string(), &owner);
    EXPECT_NE(fifo.error().find("Fifo.nib: the nib cannot be read ("), std::string::npos);
    EXPECT_NE(fifo.error().find("is not a regular file)"), std::string::npos) << fifo.error();
    // A folder whose name ends in .nib gets its own reason in the error, apart from other files
    // that are not regular.
    const NibLoadResult folder = loadNibFile((dir / "Folder.nib").string(), &owner);
    EXPECT_NE(folder.error().find("is a folder)"), std::string::npos) << folder.error();
    fs::remove_all(dir);
}

TEST_F(NibLoaderTest, AWindowControllerLoadsItsWindowFromTheBundle) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("appkit-nib-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Contents/Resources");
    // Written where the bundle looks for resources. The temporary stream closes at the end of the
    // statement, so the nib is complete on disk before it is loaded.
    std::ofstream(dir / "Contents/Resources/Pick.nib") << kDialog;
    auto bundle = NSBundle::bundleWithPath(dir.string());
    ASSERT_NE(bundle, nullptr);
    {
        // Both owners live in an inner block and are gone, with the window, before the folder is
        // removed.
        Owner owner;
        ASSERT_TRUE(owner.initWithWindowNibName("Pick", nullptr, *bundle)) << owner.loadError();
        ASSERT_NE(owner.window(), nullptr);
        EXPECT_EQ(owner.window()->windowController(), &owner);
        EXPECT_EQ(owner.windowNibName(), "Pick");
        EXPECT_EQ(owner.connectedActions(), std::set<std::string>{"stopModal:"});
        // A failed load leaves the controller without a window and keeps the reason in loadError,
        // which names the file looked for.
        Owner missing;
        EXPECT_FALSE(missing.initWithWindowNibName("Absent", nullptr, *bundle));
        EXPECT_NE(missing.loadError().find("Absent.nib"), std::string::npos);
        EXPECT_EQ(missing.window(), nullptr);
    }
    fs::remove_all(dir);
}

// A table's names: the last entry given of a name is the one connected, whether it came in
// through an include or was added after one, and a table asked, then added to, answers anew.
TEST(NibConnectionsTable, TheLastEntryOfANameCountsAndNamesAreListedInOrder) {
    NSButton first;
    NSButton second;
    NSButton third;
    // Makes a setter that ignores the objects passed to it and writes its label to a string, so
    // calling a found setter reveals which entry the table chose.
    auto setTo = [](std::string* out, const char* what) {
        return NibConnections::OutletSetter([out, what](NSObject&, NSObject*) {
            *out = what;
            return true;
        });
    };
    std::string set;
    NibConnections base;
    base.outlet("b", setTo(&set, "base b")).outlet("a", setTo(&set, "base a"));
    NibConnections table;
    // The order of the calls decides. "own b" comes before the include and loses to "base b",
    // while "own a" comes after it and beats "base a".
    table.outlet("b", setTo(&set, "own b")).include(base).outlet("a", setTo(&set, "own a"));
    table.outlet("ccc", setTo(&set, "ccc"));
    for (const auto& [name, expected] :
         {std::pair{"a", "own a"}, {"b", "base b"}, {"ccc", "ccc"}}) {
        const NibConnections::OutletSetter* setter = table.findOutlet(name);
        ASSERT_NE(setter, nullptr) << name;
        (*setter)(first, &second);
        EXPECT_EQ(set, expected);
    }
    // Names match as a whole: "c" is only the beginning of "ccc" and must not find it.
    EXPECT_EQ(table.findOutlet("c"), nullptr);
    EXPECT_EQ(table.findOutlet(""), nullptr);
    EXPECT_EQ(table.outletNames(), (std::vector<std::string>{"a", "b", "ccc"}));

    // Added after the table has answered lookups, so an order worked out for those must not be
    // used again. The name is still listed once.
    table.outlet("b", setTo(&set, "late b"));
    (*table.findOutlet("b"))(first, &third);
    EXPECT_EQ(set, "late b");
    EXPECT_EQ(table.outletNames(), (std::vector<std::string>{"a", "b", "ccc"}));

    // A copy of a table already asked answers on its own once the table is gone.
    auto kept = std::make_unique<NibConnections>(table);
    // Empties the original after the copy was taken. The copy must still find "ccc" and the
    // emptied table must not, so the two may share no state.
    table = NibConnections();
    ASSERT_NE(kept->findOutlet("ccc"), nullptr);
    (*kept->findOutlet("ccc"))(first, &second);
    EXPECT_EQ(set, "ccc");
    EXPECT_EQ(table.findOutlet("ccc"), nullptr);
}

// Frames and numbers in the forms a nib writes them, whole numbers and others alike.
TEST(NibValues, FramesAndNumbersReadExactlyOrNotAtAll) {
    struct Case {
        const char* text;
        bool ok;
        NSRect frame;
    };
    // Numbers may stand alone or in the braced form, with a sign, an exponent or leading zeros,
    // but there must be exactly four and nothing may follow. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it reads as the nearest one, 9007199254740992.
    const Case cases[] = {
        {"20 400 560 30", true, NSMakeRect(20, 400, 560, 30)},
        {"{{-1.5, 2}, {3e1, 4}}", true, NSMakeRect(-1.5, 2, 30, 4)},
        {"+1 -0 0.25 007", true, NSMakeRect(1, 0, 0.25, 7)},
        {"9007199254740993 0 0 0", true, NSMakeRect(9007199254740992.0, 0, 0, 0)},
        {"1 2 3", false, {}},
        {"1 2 3 4 5", false, {}},
        {"1 2 x 4", false, {}},
        {"1 2 - 4", false, {}},
        {"1 2 --3 4", false, {}},
        {"1 2 3 4x", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // Starts from a value no row expects, so a call that returns true without filling in the
        // frame fails the comparison.
        NSRect frame = NSMakeRect(-7, -7, -7, -7);
        EXPECT_EQ(NSRectFromString(c.text, frame), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(frame, c.frame) << c.text;
        }
    }
    // -0 and 0 compare equal, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(*detail::parseNumber("-0")));
    EXPECT_EQ(detail::parseNumber(" 12 "), 12.0);
    EXPECT_EQ(detail::parseNumber("-123456789012345"), -123456789012345.0);
    // Too large for a double to hold exactly, so the result must be rounded to the same double as
    // the literal.
    EXPECT_EQ(detail::parseNumber("1234567890123456789"), 1234567890123456789.0);
    // A fraction is refused and not cut down to 3.
    EXPECT_EQ(detail::parseInteger("3.5"), std::nullopt);
    EXPECT_EQ(detail::parseInteger("-3"), -3);
}

}  // namespace
