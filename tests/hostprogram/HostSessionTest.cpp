// The host program driven by session scripts, as a person or a print workflow uses it.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "kit/foundation/InstallLocation.h"
#include "tests/hostprogram/HostProgram.h"

namespace {

using host_e2e::contains;
using host_e2e::options;
using host_e2e::ProgramRun;
using host_e2e::Workspace;

// The script presses @update before select because the table has no rows until the list is
// fetched, and the show before it captures the report of the empty table. The ok line closes the
// dialog with the result 1, which the report gives in brackets.
TEST(HostProgram, ProfileFromTheICCPage) {
    Workspace w;
    w.write("s", R"(press CmykImageProfileName
dialog SelectProfileWindow
tab @icc
show
press @update
select "Customer Web.icc"
ok
)");
    ProgramRun r = w.run({"--script", "s"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "dialog opened: \"Select a Profile\" [SelectProfileWindow]"))
        << r.err;
    EXPECT_TRUE(contains(r.err, "dialog closed: \"Select a Profile\" [SelectProfileWindow] (1)"))
        << r.err;
    // Before the list is fetched the report says how to fetch it.
    EXPECT_TRUE(contains(r.err, "(no rows until \"Update List\" is pressed: it fetches the list)"))
        << r.err;
    // One choice in the dialog changes two options. The script never sets CmykImageProfileType, so
    // the value ICC must have come with the row picked on the ICC page.
    auto values = options(r.out);
    EXPECT_EQ(values["CmykImageProfileName"], "Customer Web.icc");
    EXPECT_EQ(values["CmykImageProfileType"], "ICC");
    // Only option lines on standard output.
    for (const auto& [key, value] : values) {
        // An empty key or one with a space in it would mean that report text had slipped in among
        // the KEY=VALUE lines, where a program reading them would take it for an option.
        EXPECT_FALSE(key.empty() || contains(key, " ")) << key;
    }
}

// The scripts do the checking here. A dialog line whose title does not match the open dialog stops
// the session with status 1, so a status of 0 means that the title appeared in the language asked
// for.
TEST(HostProgram, SelectionDialogsAreTitledInTheSessionsLanguage) {
    Workspace w;
    struct Case {
        const char* button;
        const char* language;
        const char* title;
    } cases[] = {
        {"CmykImageProfileName", "en", "Select a Profile"},
        {"CmykImageProfileName", "ja", "プロファイルの選択"},
        {"CmykDeviceLinkProfile", "en", "Select a File"},
        {"CmykDeviceLinkProfile", "ja", "ファイルの選択"},
    };
    for (const Case& c : cases) {
        // The file s is written anew in each round. The first case gives three lines: press
        // CmykImageProfileName, dialog "Select a Profile", cancel. The title is quoted because it
        // holds spaces, and the cancel is needed because a script that ends with a dialog open is
        // an error.
        w.write("s", std::string("press ") + c.button + "\ndialog \"" + c.title + "\"\ncancel\n");
        ProgramRun r = w.run({"--script", "s"}, std::string("LANGUAGE=") + c.language);
        EXPECT_EQ(r.status, 0) << c.title << "\n" << r.err;
    }
    // The spot colour dialog, from the substitution editor's Select... button.
    w.write("s", R"(tab @tabTwoColorPrint
set TwoColorPressSimulation On
press TwoColorPressSimulationSpotSpotName
click @selectButtonSrc
dialog "Select a Spot Color"
cancel
cancel
)");
    // Two dialogs are stacked at this point, so the script cancels twice: first the spot colour
    // dialog, then the substitution editor that opened it. With a single cancel the script would
    // end with the editor still open and the status would be 1.
    ProgramRun spot = w.run({"--script", "s"}, "LANGUAGE=en");
    EXPECT_EQ(spot.status, 0) << spot.err;
}

TEST(HostProgram, TheHostsPaneSpeaksTheSessionsLanguage) {
    Workspace w;
    struct Case {
        const char* language;
        const char* pane;
        const char* shown;
    } cases[] = {
        {"en", "Job",
         "pane \"Job\" (host)\n  RIP mode [RipMode] = \"Appe\", shows \"APPE\"  {Standard | APPE}"},
        {"ja", "ジョブ",
         "pane \"ジョブ\" (host)\n  RIPモード [RipMode] = \"Appe\", shows \"APPE\"  {標準 | APPE}"},
        // The identifier reaches the pane in any language.
        {"ja", "Job", "pane \"ジョブ\" (host)"},
    };
    for (const Case& c : cases) {
        // RipMode is set before show so that the report holds both the stored value Appe and the
        // item title APPE. In the third case the script says Job while the session is Japanese,
        // and the report must still carry the Japanese title.
        w.write("s", std::string("pane ") + c.pane + "\nset RipMode Appe\nshow\n");
        ProgramRun r = w.run({"--script", "s"}, std::string("LANGUAGE=") + c.language);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.err, c.shown)) << c.language << "\n" << r.err;
    }
}

// The expect line before cancel matters: it proves that the edit had reached the options while the
// dialog was open. Without it, an edit that had no effect at all would look the same as one that
// was correctly undone.
TEST(HostProgram, CancelledCMYKAdjustmentIsRestored) {
    Workspace w;
    w.write("s", R"(click @cmykEditButton
set CmykKPreservation False
set CmykQuickProfileGeneration True
expect CmykKPreservation False
cancel
expect CmykKPreservation True
)");
    ProgramRun r = w.run({"--script", "s", "--save", "saved.plist"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "dialog opened: \"CMYK Conversion\" [CMYKWindow]")) << r.err;
    auto values = options(r.out);
    EXPECT_EQ(values["CmykKPreservation"], "True");
    EXPECT_EQ(values["CmykQuickProfileGeneration"], "False");
    // The saved file must agree with standard output after the cancel. The text is matched with
    // its line break and tab, so a change in the way the property list is indented fails here too.
    EXPECT_TRUE(contains(host_e2e::slurp(w.path("saved.plist")),
                         "<key>CmykKPreservation</key>\n\t<string>True</string>"));
}

// The two alerts account for the extra ok lines. The first ok answers the alert for adding DIC 101
// again, the second the one for deleting a row, and the last closes the editor itself. Dropping
// one of them would leave a dialog open at the end of the script.
TEST(HostProgram, SpotPlateTableEditedAndSaved) {
    Workspace w;
    w.write("s", R"(tab @tabTwoColorPrint
set TwoColorPressSimulation On
press TwoColorPressSimulationSpotSpotName
# add
type @spotColorTextSrc "DIC 103"
pick @colorSpaceButton #2
type @spotColorText "TOYO 0105"
click @buttonAdd
# overwrite DIC 101 with a CMYK destination
type @spotColorTextSrc "DIC 101"
pick @colorSpaceButton #1
type @colorTextC 10
type @colorTextM 20
type @colorTextY 30
type @colorTextK 5
click @buttonAdd
ok
# delete the first row (DIC 102)
select 1
click @buttonDel
ok
ok
)");
    ProgramRun r = w.run({"--script", "s", "--save", "saved.plist"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Entries are joined by commas, with the source name before the first equals sign. A named
    // destination follows directly, as in DIC 103=TOYO 0105. A CMYK destination starts with an
    // equals sign of its own, hence the double one after DIC 101, and its numbers take two
    // decimals, so the typed 5 becomes K5.00.
    const std::string edited = "DIC 103=TOYO 0105,DIC 101==C10.00M20.00Y30.00K5.00";
    EXPECT_EQ(options(r.out)["TwoColorPressSimulationSpotSpotName"], edited);
    EXPECT_TRUE(contains(r.err, "alert opened:")) << r.err;

    // The saved options start the next session.
    ProgramRun again = w.run({"--options", "saved.plist", "--script", w.write("e", "show\n")});
    // The second session's script holds nothing but show, so it changes no option. The value it
    // prints can therefore differ from the edited one only if saving or loading altered it.
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(options(again.out)["TwoColorPressSimulationSpotSpotName"], edited);
}

TEST(HostProgram, ProcessPlateCMYKDestinationInEuropeanMode) {
    Workspace w;
    w.write("s", R"(tab @tabTwoColorPrint
set TwoColorPressSimulation On
press TwoColorPressSimulationMSpotName
pick @colorSpaceButton #1
type @colorTextM "87,5"
type @colorTextK 3
ok
)");
    // LANGUAGE=de decides the decimal sign even though LC_ALL is C. The typed 87,5 becomes M87,50
    // and 3 becomes K3,00, while C and Y, which the script leaves alone, come out as 0,00. No
    // source name stands before the equals sign, because the plate is fixed by the option itself.
    ProgramRun r = w.run({"--script", "s"}, "LANGUAGE=de LC_ALL=C");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(options(r.out)["TwoColorPressSimulationMSpotName"], "=C0,00M87,50Y0,00K3,00");
}

TEST(HostProgram, RulesReachableFromTheHostsPane) {
    Workspace w;
    w.write("s", R"(pane Job
set RipMode Appe
pane plug-in
tab @cmsRGBPhoto
show
)");
    // RipMode is changed on the host's pane, but its effect is looked for on the plug-in's. The
    // script has to go back with "pane plug-in" before the tab line, since @cmsRGBPhoto is a page
    // of that pane.
    ProgramRun r = w.run({"--script", "s"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "[ImageComposeDividedImage] = \"False\", shows off (disabled)"))
        << r.err;
}

// A printer whose control descriptions are missing or damaged: the pane still shows and takes
// its values.
TEST(HostProgram, PaneWithoutControlDescriptionsStaysUsable) {
    Workspace w;
    // The text breaks off inside the dictionary, so it cannot be parsed. The loop below runs the
    // same session once with this file and once with a name for which no file exists, and expects
    // the same result from both.
    w.write("damaged-UI.plist", "<plist><dict><key>ColorMode</key>");
    w.write("s", "type ColorMode Color\nshow\n");
    for (const char* uiFile : {"no-such-UI.plist", "damaged-UI.plist"}) {
        // The printer description starts ColorMode at Gray. The Color found after the run can then
        // have come only from the script's type line and not from the starting value.
        w.write("bare.plist",
                std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                            "<key>UIFilePath</key><string>") +
                    uiFile +
                    "</string>"
                    "<key>Options</key><dict><key>ColorMode</key><string>Gray</string></dict>"
                    "</dict></plist>");
        ProgramRun r = w.run({"--printer", "bare.plist", "--script", "s"});
        ASSERT_EQ(r.status, 0) << uiFile << r.err;
        EXPECT_EQ(options(r.out)["ColorMode"], "Color") << uiFile;
        // In an ordinary report a title stands before the bracket, as in RIP mode [RipMode]. Here
        // the bracket follows the indent directly, because no description supplies a title, and
        // the value is shown as it is stored.
        EXPECT_TRUE(contains(r.err, "    [ColorMode] = \"Color\"\n")) << uiFile << r.err;
    }
}

// Each rule between options, driven as a person does: the options it reads are changed through
// their controls (the host's own pane holds the one the pane does not show), and what the person
// then sees is checked. Controls may be named by the title shown beside them.
TEST(HostProgram, EveryRuleOfThePaneIsReachable) {
    Workspace w;
    w.write("s", R"(set "Correction Method" DeviceLink
show
set CmykColorCorrectionProfileType InputProfile
show
tab @tabColorAdjustment
set "Prioritize Shadow Tones" On
tab @tabCMS
set ColorMode Gray
tab @cmsRGB
show
tab @cmsCMYK
click "Edit CMYK Conversion..."
set CmykKPreservation False
show
set CmykKPreservation True
show
ok
pane Job
set RipMode Appe
pane plug-in
tab @cmsRGBPhoto
show
)");
    ProgramRun r = w.run({"--script", "s"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The reports of the six show lines, in order.
    std::vector<std::string> shows;
    // The report repeats each script line after "> ". A piece runs from "> show" up to the line
    // break before the next repeated line. In "> show\nA\n> tab @x" the piece starts at 0, the
    // break is found at 8, and the result is "> show\nA". The last piece has no such break and
    // runs to the end of the text, which is what npos means to substr.
    for (std::size_t at = r.err.find("> show\n"); at != std::string::npos;) {
        std::size_t next = r.err.find("\n> ", at + 1);
        shows.push_back(r.err.substr(at, next == std::string::npos ? next : next - at));
        at = next == std::string::npos ? next : r.err.find("> show\n", next);
    }
    // The count is asserted before the pieces are used by index. If a show line were added to the
    // script or removed from it, the numbers below would point at the wrong reports.
    ASSERT_EQ(shows.size(), 6u) << r.err;
    const std::string editButton = "button \"Edit CMYK Conversion...\" @cmykEditButton";
    EXPECT_TRUE(contains(shows[0], editButton + " (disabled)\n")) << shows[0];
    // The line break right after the identifier is what proves that the button is enabled, since a
    // disabled one has " (disabled)" in between. Without the break this check would also pass for
    // the report before it.
    EXPECT_TRUE(contains(shows[1], editButton + "\n")) << shows[1];
    EXPECT_TRUE(contains(shows[2], "[ConvertCmyk] = \"False\", shows off (disabled)")) << shows[2];
    // Reports 3 and 4 are both taken inside the CMYK dialog. With CmykKPreservation at False the
    // CmykKReset box is disabled, and setting it back to True enables it again. The stored value
    // stays False throughout, so the rule touches the state of the control and not the option.
    EXPECT_TRUE(contains(shows[3], "[CmykKReset] = \"False\", shows off (disabled)")) << shows[3];
    EXPECT_TRUE(contains(shows[4], "[CmykKReset] = \"False\", shows off\n")) << shows[4];
    EXPECT_TRUE(contains(shows[4], "[CmykK100Reset] = \"False\", shows off\n")) << shows[4];
    EXPECT_TRUE(contains(shows[5], "[ImageComposeDividedImage] = \"False\", shows off (disabled)"))
        << shows[5];
}

// The session scripts/demo runs: every page, a profile dialog, the CMYK adjustment dialog and the
// spot plate's substitution editor, in any language.
TEST(HostProgram, TheDemoSessionRuns) {
    Workspace w;
    // The script is read straight from the source tree and not copied into the workspace, so the
    // demo that is tested is the very file that ships with the sources.
    const std::string demo = std::string(COLORPANE_SOURCE_DIR) + "/hostprogram/demo.script";
    for (const char* language : {"LANGUAGE=en", "LANGUAGE=ja"}) {
        ProgramRun r = w.run({"--script", demo}, language);
        ASSERT_EQ(r.status, 0) << language << r.err;
        for (const char* page :
             {"pane Job", "tab @cmsCMYK", "tab @cmsRGB", "tab @cmsRGBPhoto", "tab @cmsSpot",
              "tab @cmsOutput", "tab @tabColorAdjustment", "tab @tabTwoColorPrint"}) {
            EXPECT_TRUE(contains(r.err, std::string("> ") + page + "\n")) << page;
        }
        // Each dialog is reported as it opens, titled in the session's language.
        std::set<std::string> opened;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("dialog opened: ", 0) == 0) {
                // The identifier is the last word of the line, so the text after the last space is
                // taken. From dialog opened: "CMYK Conversion" [CMYKWindow] this leaves
                // [CMYKWindow]. It does not depend on the language, unlike the title, which may
                // also hold spaces.
                opened.insert(line.substr(line.rfind(' ') + 1));
            }
        }
        EXPECT_EQ(opened, (std::set<std::string>{"[SelectProfileWindow]", "[CMYKWindow]",
                                                 "[ZR_CMYKPlateSubstUI]"}))
            << language;
        auto values = options(r.out);
        EXPECT_EQ(values["CmykImageProfileName"], "Customer Coated.icc") << language;
        EXPECT_EQ(values["CmykKPreservation"], "True") << language;
        // The comma in front means that the entry must follow another one: the demo has to add to
        // the table and not replace what was there.
        EXPECT_TRUE(contains(values["TwoColorPressSimulationSpotSpotName"], ",DIC 110=TOYO 0120"))
            << language;
    }
}

TEST(HostProgram, BadScriptLinesStopWithTheirNumber) {
    struct Case {
        std::string script;
        std::string says;
    } cases[] = {
        {"show\nfrobnicate now\n", "line 2: unknown command \"frobnicate\""},
        {"set ColorMode\n", "line 1: wrong number of words; write: set KEYWORD VALUE"},
        {"type @x \"open\n", "line 1: a quoted text is not closed"},
        {"\n# note\nset ColorMode Sepia\n",
         "line 3: ColorMode has no item of the value \"Sepia\" (values: \"Color\", \"Gray\")"},
        {"set TwoColorPressSimulation On\n",
         "line 1: \"TwoColorPressSimulation\" is not shown in the pane \"Color\"; it is on the "
         "pane \"Color\", page \"Two-Color Print\""},
        {"set NoSuchOption 1\n", "line 1: no control \"NoSuchOption\" in the pane \"Color\""},
        {"click \"\"\n", "line 1: no control \"\" in the pane \"Color\""},
        {"click @cmykEditButton\nset CmykKPreservation False\n",
         "line 2: the script ended while \"CMYK Conversion\" [CMYKWindow] is open"},
        {"click @cmykEditButton\npane Job\n",
         "line 2: \"pane\" is for the print panel, and \"CMYK Conversion\" [CMYKWindow] is open"},
        {"expect ColorMode Gray\n", "line 1: ColorMode is \"Color\", not \"Gray\""},
        {"expect NoSuch x\n", "line 1: unknown keyword \"NoSuch\": no control of the panel"},
        {"expect Colormode\n", "line 1: unknown keyword \"Colormode\""},
        {"ok\n", "line 1: no dialog is open to confirm"},
        {"alert\n", "line 1: no alert is open"},
        {"click @cmykEditButton\ndialog SelectWindow\n",
         "line 2: the dialog open is \"CMYK Conversion\" [CMYKWindow], not \"SelectWindow\""},
        {"press CmykImageProfileName\nselect \"No Such.icc\"\n",
         "line 2: no row of the table shows \"No Such.icc\""},
        {"tab @cmsRGBPhoto\nset ImageComposeAppDividedImage True\n",
         "line 2: ImageComposeAppDividedImage is disabled"},
    };
    Workspace w;
    // A file already stands at the save path, so the check after each run shows that a stopped
    // script leaves the earlier save as it was, and not merely that no new file appears.
    w.write("old.plist", "untouched");
    for (const Case& c : cases) {
        w.write("s", c.script);
        ProgramRun r = w.run({"--script", "s", "--save", "old.plist"});
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_TRUE(contains(r.err, "colorpane-host: s " + c.says)) << r.err;
        // Standard output stays empty even when earlier lines succeeded, as show does in the first
        // case. The options are printed after the whole script has run, so a workflow cannot pick
        // up a half-finished set.
        EXPECT_EQ(r.out, "") << c.script;
        EXPECT_EQ(host_e2e::slurp(w.path("old.plist")), "untouched") << c.script;
    }
}

TEST(HostProgram, BadInputsAreClearErrors) {
    Workspace w;
    w.write("damaged.plist", "<plist><dict><key>Name</key>");
    // The offset in the expected message follows from this text. The markup before the value is 83
    // bytes long, the bytes 0x93 and 0xFA at 83 and 84 form one character, and 0xFF at 85 cannot
    // begin another. Any change to the markup moves that number.
    w.write("sjis.plist",
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><plist><dict><key>ColorMode</key>"
            "<string>\x93\xFA\xFF</string></dict></plist>");
    w.write("typo.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>SpotColours</key><array/>"
            "</dict></plist>");
    // The row number in the message counts from one and the position within the row from zero. The
    // string 1 at position 0 is accepted, and the true at position 1 is the one refused.
    w.write("shortrow.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>SpotColors</key>"
            "<array><array><string>1</string><true/></array></array></dict></plist>");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--printer", "missing.plist"}, "missing.plist: cannot read the printer description"},
        {{"--printer", "damaged.plist"},
         "damaged.plist: the printer description is not a property list"},
        {{"--printer", "typo.plist"}, "typo.plist: SpotColours: unknown key"},
        {{"--printer", "shortrow.plist"},
         "shortrow.plist: SpotColors row 1 position 1: must be a string or a number"},
        {{"--options", "damaged.plist"}, "damaged.plist: not a property list"},
        {{"--options", "sjis.plist"},
         "sjis.plist: cannot read the options file (not Shift_JIS text: byte 0xFF at offset 85 "
         "begins no character)"},
        {{"--bundle", "nowhere.plugin"}, "no plug-in bundle at nowhere.plugin"},
    };
    for (const Case& c : cases) {
        ProgramRun r = w.run(c.args);
        // Status 2 stands for input that stops the program before a session starts, while a script
        // that fails on one of its lines ends with 1. Callers can tell the two apart without
        // reading the message.
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The libraries' names are read in the encoding the user default names for the run; one the
// system does not convert is refused by its name before anything is read.
TEST(HostProgram, AnUnknownNameEncodingIsRefused) {
    Workspace w;
    ProgramRun r = w.run({}, "NSDefaultCStringEncoding=NO-SUCH-9");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err,
                         "colorpane-host: the user default NSDefaultCStringEncoding names "
                         "\"NO-SUCH-9\", an encoding this system does not convert\n"))
        << r.err;
    EXPECT_EQ(r.out, "");
    // The same setting with an encoding the system knows must let the program run to a normal end.
    // This shows that the refusal above is about the name and not about the default being set.
    EXPECT_EQ(w.run({}, "NSDefaultCStringEncoding=SHIFT_JIS").status, 0);
}

TEST(HostProgram, CommandLineErrorsNameTheOption) {
    Workspace w;
    w.write("s", "show\n");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--frobnicate=1"}, "unknown option --frobnicate\n"},
        {{"-x"}, "unknown option -x"},
        {{"--s", "x"},
         "ambiguous option --s (--script, --save, --server, --save-preset, --system, "
         "--separations)"},
        {{"--window=1"}, "--window takes no value"},
        {{"--help=1"}, "--help takes no value"},
        {{"--lp=yes"}, "--lp-options takes no value"},
        {{"--script"}, "--script needs a value (FILE)"},
        {{"--script="}, "--script needs a value (FILE)"},
        {{"--script", "--save", "out.plist"}, "--script needs a value (FILE)"},
        {{"--save", "a", "--script", "s", "--save=b"}, "--save given twice"},
        {{"--bundle", "x", "--bundle", "y"}, "--bundle given twice"},
        {{"--help", "-h"}, "--help given twice"},
        {{"--script", "s", "stray"}, "unexpected argument stray"},
        {{"--", "--script", "s"}, "unexpected argument --script"},
    };
    // A shortened name is resolved before its value is judged, so --lp=yes is reported under the
    // full name --lp-options. A word that starts with dashes is not taken as a value: in "--script
    // --save out.plist" it is --script that lacks one. After a bare -- nothing is an option any
    // more, and --script becomes a stray argument.
    for (const Case& c : cases) {
        ProgramRun r = w.run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_TRUE(contains(r.err, "colorpane-host: " + c.says)) << r.err;
        EXPECT_TRUE(contains(r.err, "--help")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Both forms of a value, a prefix that names one option, and -- at the end.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--script=s", "--save=saved.plist", "--"}, {"--scr", "s", "--save", "saved.plist"}}) {
        // Both rounds save under the same name. Without this removal the file left by the first
        // round would satisfy the check of the second even if that one saved nothing.
        std::filesystem::remove(w.path("saved.plist"));
        ProgramRun r = w.run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out, "ColorMode=Color\n")) << r.out;
        EXPECT_TRUE(std::filesystem::exists(w.path("saved.plist")));
    }
}

TEST(HostProgram, DoubtfulSavedOptionsAreToldAndKept) {
    Workspace w;
    w.write("o.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
            "<key>ColorMode</key><string>Sepia</string>"
            "<key>NoSuch</key><string>x</string>"
            "<key>RipMode</key><string>Appe</string>"
            "<key>CmykImageProfileName</key><string>Gone.icc</string>"
            "</dict></plist>");
    // An expect line works for NoSuch because the loaded options hold it, although no control
    // shows it. A keyword found in neither place would stop the script.
    w.write("s", "expect NoSuch x\n");
    ProgramRun r = w.run({"--options", "o.plist", "--script", "s"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err,
                         "colorpane-host: warning: o.plist: option \"ColorMode\" = "
                         "\"Sepia\": not a value of its pop-up (values: \"Color\", "
                         "\"Gray\")"))
        << r.err;
    EXPECT_TRUE(contains(r.err,
                         "warning: o.plist: option \"NoSuch\" = \"x\": no control of the "
                         "panel shows this option"))
        << r.err;
    // RipMode has a valid value and a control on the host's own pane, so it deserves no warning.
    // The check covers the whole error output, so the script must not do anything that reports
    // RipMode there.
    EXPECT_FALSE(contains(r.err, "RipMode")) << r.err;
    auto values = options(r.out);
    // A warning does not change the value. What was loaded goes out as it came in, including a
    // value the pop-up lacks and an option that no control shows.
    EXPECT_EQ(values["ColorMode"], "Sepia");
    EXPECT_EQ(values["NoSuch"], "x");
}

// Printed as it is, this value would give two lines, Comment=a and RipMode=Appe, and the second
// would read as a real option. The program refuses the whole output instead, with status 1, and
// writes no saved file either.
TEST(HostProgram, AValueWithALineBreakIsNoKeyValueLine) {
    Workspace w;
    w.write("o.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
            "<key>Comment</key><string>a\nRipMode=Appe</string></dict></plist>");
    w.write("s", "show\n");
    ProgramRun r = w.run({"--options", "o.plist", "--script", "s", "--save", "saved.plist"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(contains(r.err, "the option \"Comment\" holds a line break")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(w.path("saved.plist")));
}

TEST(HostProgram, ACarriageReturnOrAKeywordsEqualsSignIsNoKeyValueLine) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"Comment", "a&#13;RipMode=Appe"}, {"Ink=Limit", "x"}};
    // The carriage return is written as a character reference because an XML parser turns a bare
    // one into a line feed, which would repeat the test above. An equals sign in a keyword is just
    // as ambiguous: Ink=Limit with the value x would print as Ink=Limit=x and be read as Ink with
    // the value Limit=x.
    for (const Case& c : cases) {
        Workspace w;
        w.write("o.plist",
                std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>") + c.key +
                    "</key><string>" + c.value + "</string></dict></plist>");
        w.write("s", "show\n");
        ProgramRun r = w.run({"--options", "o.plist", "--script", "s"});
        EXPECT_EQ(r.status, 1) << c.key;
        EXPECT_EQ(r.out, "") << c.key;
        EXPECT_TRUE(contains(r.err, std::string("the option \"") + c.key + "\" holds a line break"))
            << r.err;
    }
}

TEST(HostProgram, ScriptsThatCannotBeReadAreErrors) {
    Workspace w;
    std::filesystem::create_directory(w.path("folder"));
    w.write("locked", "show\n");
    std::filesystem::permissions(w.path("locked"), std::filesystem::perms::none);
    struct Case {
        std::string script;
        std::string says;
    } cases[] = {
        {"folder", "folder: cannot read the script (Is a directory)"},
        {"missing", "missing: cannot read the script (No such file or directory)"},
        {"locked", "locked: cannot read the script (Permission denied)"},
    };
    for (const Case& c : cases) {
        if (c.script == "locked" && ::geteuid() == 0) {
            continue;  // the superuser reads what is locked
        }
        ProgramRun r = w.run({"--script", c.script, "--save", "saved.plist"});
        // A script that cannot be opened counts as bad input, hence status 2 and not the 1 of a
        // script with a bad line. The session does not start, so nothing is printed or saved.
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_TRUE(contains(r.err, "colorpane-host: " + c.says)) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(std::filesystem::exists(w.path("saved.plist")));
    }
    // A script handed over through a pipe is read to its end.
    ProgramRun piped = w.run({"--script", "/dev/stdin"}, "", "", "expect ColorMode Color\n");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(contains(piped.err, "> expect ColorMode Color")) << piped.err;
}

TEST(HostProgram, OutputThatCannotBeWrittenFailsAndSavesNothing) {
    Workspace w;
    w.write("s", "set ColorMode Gray\n");
    struct Case {
        std::vector<std::string> args;
        std::string output;
        std::string says;
    } cases[] = {
        {{"--script", "s", "--save", "saved.plist"},
         ">/dev/full",
         "standard output: No space left on device; nothing was saved"},
        {{"--save", "saved.plist"}, ">/dev/full", "standard output: No space left on device"},
        {{"--script", "s", "--save", "saved.plist"},
         ">&-",
         "standard output is closed (Bad file descriptor)"},
        {{"--help"}, ">/dev/full", "standard output: No space left on device"},
    };
    // The third argument of run is a shell redirection. /dev/full can be opened but fails each
    // write for lack of space, and >&- starts the program with standard output closed. The options
    // are saved only once the output has been written, so a failure there must leave no
    // saved.plist.
    for (const Case& c : cases) {
        ProgramRun r = w.run(c.args, "", c.output);
        EXPECT_EQ(r.status, 1) << c.output << " " << c.says;
        EXPECT_TRUE(contains(r.err, "colorpane-host: " + c.says)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(w.path("saved.plist"))) << c.says;
    }
}

// The programs find their parts from where they are installed, or from COLORPANE_PREFIX; an
// installation without the host's strings says so and reads in English, never silently.
TEST(HostProgram, AMissingStringsBundleIsAWarningAndTheHostReadsInEnglish) {
    Workspace w;
    // Giving --bundle keeps the pane available, so only the host's own strings are absent.
    // Japanese is asked for because in an English session the fallback to English could not be
    // seen.
    ProgramRun r =
        w.run({"--bundle", COLORPANE_BUNDLE_DIR}, "COLORPANE_PREFIX=/nonexistent LANGUAGE=ja");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err,
                         "warning: the host's strings bundle is not at "
                         "/nonexistent/share/colorpane/ColorPaneHost.bundle "
                         "(COLORPANE_PREFIX=/nonexistent); the host's texts stay in English"))
        << r.err;
    EXPECT_TRUE(contains(r.out, "RIP mode [RipMode]")) << r.out;
    // The pane's own texts come from its bundle, which was given: they are Japanese.
    EXPECT_TRUE(contains(r.out, "pane \"カラー\" (plug-in)")) << r.out;
    // Without --bundle, the pane is looked for under the prefix too, and its absence is named.
    ProgramRun missing = w.run({}, "COLORPANE_PREFIX=/nonexistent");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(contains(missing.err, "/nonexistent/")) << missing.err;
}

// --version tells the project's version, in every program.
TEST(HostProgram, EveryProgramTellsItsVersion) {
    Workspace w;
    for (const char* program : {"colorpane-host", "colorpane-tool", "colorpane-print"}) {
        const std::string out = w.path("version");
        // The command is built by hand because three different programs are started here. The
        // offscreen platform lets Qt start without a display, and the quotes keep paths with
        // spaces in one piece.
        const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + COLORPANE_BIN_DIR +
                                    "/" + program + "' --version >'" + out + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << program;
        std::ifstream in(out);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, std::string(program) + " " + kit::colorPaneVersion()) << program;
    }
}

TEST(HostProgram, HelpListsTheSessionCommands) {
    Workspace w;
    ProgramRun r = w.run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* part : {"--script FILE", "--save FILE", "set KEYWORD VALUE",
                             "select [TABLE] ROW|TEXT", "expect KEYWORD [VALUE]"}) {
        EXPECT_TRUE(contains(r.out, part)) << part << "\n" << r.out;
    }
    // It names the full description where this build (or installation) keeps it.
    const std::string doc = std::string(COLORPANE_BIN_DIR) + "/../doc/colorpane-host.md";
    // The end of the path is enough for this check, so the directory in front may be spelled in
    // any way. The next line then makes sure that the document really exists beside the program
    // folder.
    EXPECT_TRUE(contains(r.out, "/doc/colorpane-host.md")) << r.out;
    EXPECT_TRUE(std::filesystem::exists(doc)) << doc;
}

TEST(HostProgram, AFailedSaveIsAnErrorAndLeavesNothingBehind) {
    Workspace w;
    w.write("s", "set ColorMode Gray\n");
    ProgramRun r = w.run({"--script", "s", "--save", "no/such/folder/saved.plist"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err,
                         "colorpane-host: no/such/folder/saved.plist: the options could not "
                         "be saved (No such file or directory)"))
        << r.err;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(w.path(""))) {
        // The comparison gives 1 or 0, so the sum counts the entries other than the two files that
        // hold the captured output. With s, stdout and stderr in the folder it is 1; a leftover
        // temporary file would make it 2.
        files += entry.path().filename() != "stdout" && entry.path().filename() != "stderr";
    }
    EXPECT_EQ(files, 1);  // the script only
}

TEST(HostProgram, PrintsThePanesAndSavesOverTheOldFile) {
    Workspace w;
    w.write("saved.plist", "old");
    // Without a script the panes are printed on standard output, where a script run prints its
    // option lines. The old file at the save path makes this a test of replacing a file, not just
    // of creating one.
    ProgramRun r = w.run({"--save", "saved.plist"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "printer \"Sample production press\"\npane \"Job\" (host)\n"));
    EXPECT_TRUE(contains(r.out, "page 3 \"Two-Color Print\" @twoColorPrint"));
    EXPECT_TRUE(contains(r.out, "[CmykImageProfileName] = \"ISO Coated v2\""));
    std::string saved = host_e2e::slurp(w.path("saved.plist"));
    EXPECT_TRUE(contains(saved, "<key>RipMode</key>")) << saved;
    // The temporary file was renamed over the target; nothing else is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(w.path(""))) {
        files += entry.path().filename() != "stdout" && entry.path().filename() != "stderr";
    }
    EXPECT_EQ(files, 1);
}

}  // namespace
