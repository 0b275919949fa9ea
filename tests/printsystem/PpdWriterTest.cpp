// The press written as a PPD file: what the print system's own checker and reader make of it.

#include "printsystem/PpdWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "printsystem/PpdReader.h"
#include "tests/support/CupsScheduler.h"

namespace {

// Follows the press from its description to PPD text and back: the print system's checker must
// pass the text, and the host's reader must return the same options, choices and defaults. The
// sample panel becomes a PpdSource through ppdSourceForPanel, then text through ppdText, and is
// saved in the test scheduler's folder for cupstestppd or readPpdFile. Small hand-made sources,
// damaged files and PpdPrinter values cover escaping, clashing keywords, error texts and the merge
// of a PPD into the host's descriptions. samplePanel only notes a failed open and still returns
// the null pointer, so its callers must assert the panel before they use it.
std::unique_ptr<host::PrintPanel> samplePanel() {
    host::PrintPanel::OpenResult opened =
        host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
    EXPECT_TRUE(opened.panel) << opened.error;
    return std::move(opened.panel);
}

TEST(PpdWriter, TheSamplePressPassesTheChecker) {
    auto panel = samplePanel();
    ASSERT_TRUE(panel);
    host::PpdSourceResult source = host::ppdSourceForPanel(*panel);
    ASSERT_TRUE(source.ok()) << source.error;
    test_support::CupsScheduler tools;
    std::string path = tools.folder() + "/press.ppd";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the checker opens it.
    std::ofstream(path) << host::ppdText(source.source);
    std::string out, err;
    int status = tools.run({"cupstestppd", "-v", path}, &out, &err);
    EXPECT_EQ(status, 0) << out << err;
    // The output is searched as well as the status, so a FAIL line counts even when the tool ends
    // with 0.
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
}

}  // namespace

namespace {

// Every option of the control descriptions, children included, as the description has it.
void collect(const host::ControlDescription& d, std::vector<host::ControlDescription>& out) {
    // A group is no option in the file, so it is left out itself while its children are still
    // visited.
    if (d.kind != host::ControlDescription::Kind::Group) {
        out.push_back(d);
    }
    // Children of every kind are followed, not just those of groups, so an option nested under
    // another option is found too. A parent comes before its children in the result.
    for (const auto& c : d.children) {
        collect(c, out);
    }
}

// Every test gets a freshly written file. The member text and the file at path hold the same
// content, so a test can search for exact lines in the one or read the other back.
class WrittenPpd : public ::testing::Test {
  protected:
    void SetUp() override {
        panel = samplePanel();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // source, text and path without checking them again.
        ASSERT_TRUE(panel);
        host::PpdSourceResult s = host::ppdSourceForPanel(*panel);
        ASSERT_TRUE(s.ok()) << s.error;
        source = s.source;
        path = tools.folder() + "/press.ppd";
        text = host::ppdText(source);
        std::ofstream(path) << text;
    }
    std::unique_ptr<host::PrintPanel> panel;
    host::PpdSource source;
    test_support::CupsScheduler tools;
    std::string path;
    std::string text;
};

TEST_F(WrittenPpd, ReadsBackWithEveryOptionItsChoicesAndTheStartingValues) {
    host::PpdReadResult read = host::readPpdFile(path);
    ASSERT_TRUE(read.ok()) << read.error;
    std::vector<host::ControlDescription> all;
    for (const auto& d : source.controls) {
        collect(d, all);
    }
    // This floor keeps the loop below from passing on an empty or nearly empty list of options.
    ASSERT_GE(all.size(), 50u);
    const auto& start = source.startValues;
    for (const auto& d : all) {
        SCOPED_TRACE(d.mainKeyword);
        // The lookup uses the description's full keyword, even where the file holds a shortened
        // one. The keyword as written is in o->keyword, and that is the one held to 40 characters.
        const host::PpdOption* o = read.ppd.option(d.mainKeyword);
        ASSERT_NE(o, nullptr);
        EXPECT_LE(o->keyword.size(), 40u);
        std::vector<std::string> choices;
        for (const auto& c : o->choices) {
            choices.push_back(c.name);
        }
        using Kind = host::ControlDescription::Kind;
        // Comparing whole vectors checks the order too: the choices must stand in the file as the
        // items do in the pop-up, with none added or lost.
        if (d.kind == Kind::PopUp) {
            std::vector<std::string> keys;
            for (const auto& item : d.items) {
                keys.push_back(item.key);
            }
            EXPECT_EQ(choices, keys);
        } else if (d.kind == Kind::CheckBox) {
            // A check box becomes two choices, the value for on first and the value for off
            // second.
            EXPECT_EQ(choices, (std::vector<std::string>{d.onValue, d.offValue}));
        } else if (d.kind == Kind::Text) {
            // A free text cannot be listed as choices, so the option offers one fixed choice that
            // stands for no text, and the flag tells the reader that a text may be given.
            EXPECT_TRUE(o->freeText);
            EXPECT_EQ(choices, std::vector<std::string>{host::kNoTextChoice});
        } else if (d.kind == Kind::Slider) {
            // A slider is written as one choice for each whole step: from -5 to 5 that is 5 + 5 +
            // 1 = 11. The check holds only while the sliders of the sample press share this range.
            EXPECT_EQ(choices.front(), "-5");
            EXPECT_EQ(choices.back(), "5");
            EXPECT_EQ(choices.size(), 11u);
        }
        // The queue's defaults are the printer's starting values.
        if (d.kind != Kind::Text && start.count(d.mainKeyword) != 0) {
            // The count above keeps at() from throwing for an option without a starting value.
            // Text options are passed over because a PPD holds no default for them.
            EXPECT_EQ(o->defaultChoice, start.at(d.mainKeyword));
        }
    }
    // The host's own option of the rules is there too.
    ASSERT_NE(read.ppd.option("RipMode"), nullptr);
    // RipMode is looked up on its own because the loop above only visits the controls of the
    // source.
    EXPECT_EQ(read.ppd.option("RipMode")->choices.size(), 2u);
}

TEST_F(WrittenPpd, KeywordsTooLongForThePpdAreShortenedAndMappedBack) {
    // "Default" + 35 characters is beyond the 40 a PPD keyword may have.
    const std::string spot = "TwoColorPressSimulationSpotSpotName";
    // The short form must leave room for the prefixes that PPD lines put before a keyword: with 26
    // characters, "Default" makes 33 and "ParamCustom" 37, both within 40.
    std::string shortened = host::ppdKeywordFor(spot, true);
    EXPECT_LE(shortened.size(), 26u);
    // This line of the file ties the short keyword to the full one. Without such a record a reader
    // could not tell which option of the press the short keyword means.
    EXPECT_NE(text.find("*ColorPaneKeyword " + shortened + ": \"" + spot + "\""),
              std::string::npos);
    // A keyword that fits comes back unchanged, so only the long ones need a mapping.
    EXPECT_EQ(host::ppdKeywordFor("ColorMode", false), "ColorMode");
    host::PpdReadResult read = host::readPpdFile(path);
    ASSERT_TRUE(read.ok()) << read.error;
    // The option is found by its full name although the file opens it under the short one, which
    // shows that the reader applied the mapping.
    ASSERT_NE(read.ppd.option(spot), nullptr);
    EXPECT_EQ(read.ppd.option(spot)->keyword, shortened);
}

TEST_F(WrittenPpd, JapaneseTranslationsAndConstraints) {
    // Each entry is searched for as a piece of the text, not as a whole line, so "*ColorMode
    // Gray/" holds whatever label follows the slash. The entries cover translations, the custom
    // text parameter and constraints between two options as well as among three.
    for (const char* line : {
             "*ja.Translation ColorMode/カラーモード: \"\"",
             "*ColorMode Gray/",
             "*RgbColorCorrection Custom/",
             "*ja.Translation RipMode/RIPモード: \"\"",
             "*ParamCustomCmykImageProfileName Value/Text: 1 string 0 1023",
             "*UIConstraints: *RipMode Appe *ImageComposeDividedImage True",
             "*UIConstraints: *ImageComposeDividedImage False *ImageComposeAppDividedImage True",
             "*cupsUIConstraints Rule1: \"*ShadowTonePriority On *ColorMode Gray *ConvertCmyk "
             "True\"",
         }) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Labels lose the colon they carry beside a control.
    EXPECT_EQ(text.find("Color Mode:/"), std::string::npos);
    EXPECT_NE(text.find("*OpenUI *ColorMode/Color Mode: PickOne"), std::string::npos);
}

TEST(PpdWriter, TextsAreEscapedAndKeptShort) {
    host::PpdSource source;
    // A quotation mark would end the quoted PPD value early, so each one is written as a question
    // mark and the name becomes Press ?7?.
    source.printerName = "Press \"7\"";
    host::ControlDescription d;
    d.mainKeyword = "Finish";
    d.kind = host::ControlDescription::Kind::PopUp;
    d.titleKey = "FinishTitle";
    d.items = {{"LabelA", "A"}, {"LabelB", "B b"}};  // a key with a space cannot be a choice
    source.controls = {d};
    // A label ends at the colon, and angle brackets enclose hex codes, so all three characters are
    // written as hex: 3A, 3C and 3E. The last letter of the second label is the two octets C3 A9
    // in UTF-8, but the file gets its single code, E9.
    source.english = {{"FinishTitle", "Finish: <gloss>"}, {"LabelA", "Matt\xC3\xA9"}};
    // The title has 40 letters of one octet and 18 characters of three, 94 octets in all. The
    // expected text keeps 13 of the 18, which makes 79 octets; a 14th would make 82.
    source.japanese = {
        {"FinishTitle", std::string(40, 'x') + "仕上げ仕上げ仕上げ仕上げ仕上げ仕上げ"}};
    std::string text = host::ppdText(source);
    EXPECT_NE(text.find("*ModelName: \"Press ?7?\""), std::string::npos) << text;
    EXPECT_NE(text.find("*OpenUI *Finish/Finish<3A> <3C>gloss<3E>: PickOne"), std::string::npos)
        << text;
    EXPECT_NE(text.find("*Finish A/Matt<E9>: \"\""), std::string::npos) << text;
    // The choice is dropped as a whole rather than renamed, since a changed key would no longer
    // match the value the control uses.
    EXPECT_EQ(text.find("*Finish B"), std::string::npos) << text;
    // 40 + 13 x 3 octets would be beyond 80: cut before the character that does not fit.
    EXPECT_NE(text.find("*ja.Translation Finish/" + std::string(40, 'x') +
                        "仕上げ仕上げ仕上げ仕上げ仕: \"\""),
              std::string::npos)
        << text;
}

// A translation is written as UTF-8 only where the text is UTF-8: each byte of an overlong form,
// a surrogate or a cut sequence becomes '?', and whole characters stay as they are.
TEST(PpdWriter, TranslationsCarryNoDamagedUtf8) {
    host::PpdSource source;
    source.printerName = "Press";
    host::ControlDescription d;
    d.mainKeyword = "Finish";
    d.kind = host::ControlDescription::Kind::PopUp;
    d.titleKey = "FinishTitle";
    d.items = {{"LabelA", "A"}};
    source.controls = {d};
    source.english = {{"FinishTitle", "Finish"}, {"LabelA", "A"}};
    // The number of question marks equals the number of damaged octets: two for the overlong
    // letter, three for the surrogate, four for the code past the end of Unicode. The last case
    // ends in U+FFFD itself, which is a valid character and must not be taken for damage.
    const struct {
        const char* what;
        std::string japanese;
        std::string written;
    } cases[] = {
        {"an overlong 'A'", "x\xC1\x81y", "x??y"},
        {"an overlong slash", "x\xE0\x80\xAFy", "x???y"},
        {"a surrogate", "x\xED\xA0\x80y", "x???y"},
        {"past U+10FFFF", "x\xF4\x90\x80\x80y", "x????y"},
        {"a sequence cut short", "x\xE4\xB8", "x??"},
        {"whole characters", "仕上げ\xEF\xBF\xBD", "仕上げ\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the Japanese title changes from case to case; the rest of the source is shared.
        source.japanese = {{"FinishTitle", c.japanese}};
        const std::string text = host::ppdText(source);
        // The closing colon and empty quotes are part of the search, so a leftover octet after the
        // expected text would make it fail.
        EXPECT_NE(text.find("*ja.Translation Finish/" + c.written + ": \"\""), std::string::npos)
            << text;
    }
}

// The print system finds options by keyword in any case: two whose keywords differ only in case
// get keywords of their own, and the file reads back with both.
TEST(PpdWriter, KeywordsThatDifferOnlyInCaseStayApart) {
    host::PpdSource source;
    source.printerName = "Press";
    // Text controls without a title or items are enough here, since only the keywords matter.
    for (const char* keyword : {"MediaFinish", "Mediafinish"}) {
        host::ControlDescription d;
        d.mainKeyword = keyword;
        d.kind = host::ControlDescription::Kind::Text;
        source.controls.push_back(d);
    }
    test_support::CupsScheduler tools;
    const std::string path = tools.folder() + "/case.ppd";
    std::ofstream(path) << host::ppdText(source);
    host::PpdReadResult read = host::readPpdFile(path);
    ASSERT_TRUE(read.ok()) << read.error;
    // Both are looked up by the keyword of the description. What each is called in the file is
    // compared last, and there the two must differ.
    ASSERT_NE(read.ppd.option("MediaFinish"), nullptr);
    ASSERT_NE(read.ppd.option("Mediafinish"), nullptr);
    EXPECT_NE(read.ppd.option("MediaFinish")->keyword, read.ppd.option("Mediafinish")->keyword);
}

TEST(PpdReader, DamagedFilesGiveAClearError) {
    test_support::CupsScheduler tools;
    // The smallest file that the reader accepts. Most damaged cases are made by adding to it or
    // cutting it, so each has one thing wrong.
    const std::string good =
        "*PPD-Adobe: \"4.3\"\n*OpenUI *A/A: PickOne\n*DefaultA: X\n"
        "*A X/X: \"\"\n*CloseUI: *A\n";
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // The binary case asks for 30 octets of a literal that has 29 characters, so its closing NUL
    // goes into the file too. In the case of the bad default, the octet E9 stands on the third
    // line, and the message shows it as U+FFFD so that the error is itself valid UTF-8.
    const Case cases[] = {
        {"empty", "", "not a PPD file"},
        {"not a PPD", "%!PS-Adobe-3.0\nshowpage\n", "not a PPD file"},
        {"keyword beyond 40 characters", good + "*Default" + std::string(41, 'K') + ": X\n",
         "not a PPD file"},
        {"line beyond 255 characters", good + "*ModelName: \"" + std::string(300, 'm') + "\"\n",
         "not a PPD file"},
        {"binary", std::string("*PPD-Adobe: \"4.3\"\n\x01\x02\xff\xfe*OpenUI", 30),
         "not a PPD file"},
        {"no options", "*PPD-Adobe: \"4.3\"\n*ModelName: \"X\"\n", "describes no options"},
        // A keyword is taken as it stands: one that is not UTF-8 is named with its line.
        {"a default that is not UTF-8",
         good.substr(0, good.find("*DefaultA: X")) + "*DefaultA: X\xe9\n" +
             good.substr(good.find("*A X")),
         "line 3: the keyword \"X\xEF\xBF\xBD\" of A is not UTF-8 text"},
        // Cut short: the lenient reader takes what is there, so a lost end would pass for a
        // printer with fewer options.
        {"cut inside a line", good.substr(0, good.find("*CloseUI")) + "*A Y", "cut short"},
        {"cut before the option's end", good.substr(0, good.find("*CloseUI")), "cut short"},
        {"cut before the group's end",
         "*PPD-Adobe: \"4.3\"\n*OpenGroup: G/G\n" + good.substr(good.find("*OpenUI")), "cut short"},
    };
    for (const Case& c : cases) {
        std::string path = tools.folder() + "/damaged.ppd";
        // All cases share one path, so the file must be emptied each time. Binary mode keeps the
        // damaged octets as they are.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        host::PpdReadResult read = host::readPpdFile(path);
        EXPECT_FALSE(read.ok()) << c.name;
        // The checks do not stop the loop, and each one names its case, so one run shows every
        // case that fails.
        EXPECT_NE(read.error.find(path), std::string::npos) << c.name << ": " << read.error;
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(read.error.find("line 0"), std::string::npos) << c.name << ": " << read.error;
    }
    host::PpdReadResult missing = host::readPpdFile(tools.folder() + "/none.ppd");
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
    std::string path = tools.folder() + "/good.ppd";
    std::ofstream(path) << good;
    // The undamaged text must read well, or the refusals above would prove nothing about the
    // damage.
    EXPECT_TRUE(host::readPpdFile(path).ok()) << host::readPpdFile(path).error;
}

TEST(PpdReader, DefaultsBecomeStartingValuesAndChoicesThePopUpItems) {
    host::PpdPrinter ppd;
    ppd.modelName = "Model";
    // The first option is a plain choice, and the other two are marked as free text by their last
    // value. Their "None" stands for no text and must not end up as a starting value.
    ppd.options = {{"ColorMode",
                    "ColorMode",
                    "Color Mode",
                    {{"Gray", "Gray"}, {"Sepia", "Sepia tone"}},
                    "Gray",
                    false},
                   {"CmykImageProfileName",
                    "CmykImageProfileName",
                    "Profile",
                    {{"None", "None"}},
                    "None",
                    true},
                   {"RenderingProfileName",
                    "RenderingProfileName",
                    "Profile",
                    {{"None", "None"}},
                    "None",
                    true}};
    host::PrinterDescription printer;
    // RenderingProfileName is left out on purpose: it is the text option for which the description
    // has no value to keep.
    printer.options = {{"ColorMode", "Color"}, {"CmykImageProfileName", "Coated.icc"}};
    host::applyPpd(printer, ppd);
    EXPECT_EQ(printer.name, "Model");
    EXPECT_EQ(printer.options["ColorMode"], "Gray");
    // A PPD holds no text default: the description's stays, else the text is empty.
    EXPECT_EQ(printer.options["CmykImageProfileName"], "Coated.icc");
    EXPECT_EQ(printer.options["RenderingProfileName"], "");

    using kit::NSArray;
    using kit::NSDictionary;
    using kit::PropertyList;
    NSDictionary ui = {
        {"ColorMode",
         PropertyList(NSDictionary{
             {"MainKeyword", "ColorMode"},
             {"Items",
              NSArray{PropertyList(NSDictionary{{"Label", "ColorModeColor"}, {"Key", "Color"}}),
                      PropertyList(NSDictionary{{"Label", "ColorModeGray"}, {"Key", "Gray"}})}},
             {"Default", "Color"}})}};
    // The pop-up offers Color and Gray, the PPD Gray and Sepia. The result follows the PPD: Color
    // goes, Gray keeps the label key it had, so it can still be translated, and Sepia comes in
    // with the PPD's own text.
    NSDictionary merged = host::descriptionsWithPpd(ui, ppd);
    const PropertyList& d = merged.at("ColorMode");
    EXPECT_EQ(*d.objectForKey("Default")->string(), "Gray");
    const NSArray& items = *d.objectForKey("Items")->array();
    // The size must be certain before the items are indexed below.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(*items[0].objectForKey("Label")->string(), "ColorModeGray");  // kept its key
    EXPECT_EQ(*items[1].objectForKey("Key")->string(), "Sepia");
    EXPECT_EQ(*items[1].objectForKey("Label")->string(), "Sepia tone");  // the PPD's text
}

}  // namespace
