/*
 * Checks the text forms that carry colour substitutions: numbers, CMYK destinations, cell texts
 * for display, and strings that join several entries. What one function writes is read back by
 * another, and the expected numbers show what the reader adds or limits on the way. Several
 * functions take the European flag directly or, without it, ask the preferred language; apart from
 * the Languages fixture, which changes that setting, the tests mostly pass the flag. The language
 * setting and the spot colour table are shared by the whole process, so a test that changes either
 * has to reset it.
 */
#include "plugin/substitution/SubstitutionOptionString.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/foundation/NSUserDefaults.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "plugin/substitution/SubstitutionEntryList.h"

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Marks a cell as holding a spot colour. The reader gets it as an argument, so the same text under
// another label is not looked up in the table.
constexpr const char* kLabel = "Spot";

// The scale depends on the reader: getValueFromCMYKString gives percent, getValueFromReplaceString
// gives fractions of 1.
struct CMYK {
    double c, m, y, k;
};

CMYK cmykOf(std::string_view text, bool europe) {
    // No expected result holds -1, so a component that the reader forgets to write fails the
    // comparison instead of passing for 0.
    CMYK v{-1, -1, -1, -1};
    getValueFromCMYKString(text, europe, v.c, v.m, v.y, v.k);
    return v;
}

CMYK replaceOf(std::string_view text, bool europe) {
    CMYK v{-1, -1, -1, -1};
    getValueFromReplaceString(text, kLabel, europe, v.c, v.m, v.y, v.k);
    return v;
}

// EXPECT_DOUBLE_EQ allows four units in the last place, which at 10 is far below 1e-11. The small
// offset of the CMYK reader is therefore visible here and has to be part of the expected values.
void expectCMYK(const CMYK& got, const CMYK& want, const std::string& what) {
    EXPECT_DOUBLE_EQ(got.c, want.c) << what;
    EXPECT_DOUBLE_EQ(got.m, want.m) << what;
    EXPECT_DOUBLE_EQ(got.y, want.y) << what;
    EXPECT_DOUBLE_EQ(got.k, want.k) << what;
}

// Sets the preferred languages for one test and forgets them after.
class Languages : public ::testing::Test {
  protected:
    // Runs after a failed assertion too, so the languages of one test cannot change the separators
    // another test gets from the calls without a flag.
    void TearDown() override { kit::NSUserDefaults::standardUserDefaults().resetForTesting(); }
    // Takes any array, so a test can also store what no real language list holds, such as a number
    // in first place.
    void prefer(kit::NSArray languages) {
        kit::NSUserDefaults::standardUserDefaults().setObject(kit::PropertyList(languages),
                                                              "AppleLanguages");
    }
};

// Only the first entry counts and its region does not matter: {"fr-CH", "en"} is European, while
// {"en", "de"} is not, though German comes second. Of the languages tried, French, German, Spanish
// and Italian switch the mode on and Dutch does not. An empty list, or a first item that is no
// string, gives false.
TEST_F(Languages, EuropeanModeFollowsTheFirstPreferredLanguage) {
    const struct {
        kit::NSArray languages;
        bool europe;
    } cases[] = {
        {{"fr-CH", "en"}, true},
        {{"de"}, true},
        {{"es-MX"}, true},
        {{"it"}, true},
        {{"fr-CA"}, true},
        {{"en", "de"}, false},
        {{"ja"}, false},
        {{"nl"}, false},
        {{}, false},
        {{kit::PropertyList(3)}, false},
    };
    for (const auto& c : cases) {
        prefer(c.languages);
        EXPECT_EQ(isEurope(), c.europe)
            << kit::xmlPropertyList(kit::PropertyList(c.languages)).value_or("");
    }
    // Asked anew at every use: the same call changes its answer with the setting.
    prefer({"de"});
    EXPECT_EQ(numberText(12.5), "12,50");
    // The list separator changes together with the decimal mark, because a comma inside 12,50
    // could no longer be told from one between entries.
    EXPECT_EQ(joinSubstitutionString({"A", "B"}), "A;B");
    prefer({"en"});
    EXPECT_EQ(numberText(12.5), "12.50");
    EXPECT_EQ(joinSubstitutionString({"A", "B"}), "A,B");
}

TEST(NumberText, TwoDecimalsInEitherMode) {
    EXPECT_EQ(numberText(12.5, false), "12.50");
    EXPECT_EQ(numberText(12.5, true), "12,50");
    EXPECT_EQ(numberText(0.004, false), "0.00");
    // 0.125 is exact in binary and lies halfway between 0.12 and 0.13. Alone it is written as
    // 0.12; the extra 1e-11 lifts it above the half, so it becomes 0.13.
    EXPECT_EQ(numberText(0.125 + 1e-11, false), "0.13");
    EXPECT_EQ(numberText(0.125, false), "0.12");
    EXPECT_EQ(numberText(100, true), "100,00");
}

// One overload formats four numbers with two decimals in the chosen mode. The other joins four
// texts without checking them, so an empty field leaves its letter bare, as the M does in
// "=C1MYxK4,5".
TEST(CMYKDestination, WrittenFromValuesOrFieldTexts) {
    EXPECT_EQ(cmykDestinationString(10, 0, 100, 5, false), "=C10.00M0.00Y100.00K5.00");
    EXPECT_EQ(cmykDestinationString(10, 0, 100, 5, true), "=C10,00M0,00Y100,00K5,00");
    // The field texts go in as they stand.
    EXPECT_EQ(cmykDestinationString("1", "", "x", "4,5"), "=C1MYxK4,5");
    // The first argument picks the source: true builds the CMYK text from the four fields and
    // ignores the name, false returns the name and ignores the fields.
    EXPECT_EQ(colorDestString(true, "1.00", "2.00", "3.00", "4.00", "DIC 2"),
              "=C1.00M2.00Y3.00K4.00");
    EXPECT_EQ(colorDestString(false, "1.00", "2.00", "3.00", "4.00", "DIC 2"), "DIC 2");
}

TEST(GetValueFromCMYKString, ReadsEachLetterWithTheRunningValue) {
    // The reader adds 1e-11 to each value it stores and then limits it to 0..100, so Y100.00 is
    // expected as exactly 100 and M0.00 as 1e-11. A letter without a number offsets the value in
    // hand once more: in "=C10MY5K0" C gives 10 + e, M gives 10 + 2e, and Y starts afresh with 5 +
    // e.
    const double e = 1e-11;
    const struct {
        const char* text;
        bool europe;
        CMYK want;
    } cases[] = {
        {"=C10.00M0.00Y100.00K5.00", false, {10 + e, e, 100, 5 + e}},
        {"=C10,00M0,00Y100,00K5,00", true, {10 + e, e, 100, 5 + e}},
        {"=C0.125M0Y0K0", false, {0.125 + e, e, e, e}},
        {"=C150M-3Y0K0", false, {100, 0, e, e}},
        // A missing number takes the running value of the letter before.
        {"=CM20Y0K0", false, {e, 20 + e, e, e}},
        {"=C10MY5K0", false, {10 + e, 10 + 2 * e, 5 + e, e}},
        // Written in European mode, read without it: the digits after the comma are lost.
        {"=C10,50M0,00Y0,00K0,00", false, {10 + e, e, e, e}},
        // A letter that comes again overwrites; one that is absent stays 0; lower case is text.
        {"C1C2", false, {2 + e, 0, 0, 0}},
        {"=c5m5", false, {0, 0, 0, 0}},
        {"", false, {0, 0, 0, 0}},
        {"K 7e1", false, {0, 0, 0, 70 + e}},
        // An exponent beyond any double; a "nan" counts as no number.
        {"=C1e400M-1e400", false, {100, 0, 0, 0}},
        {"=C5Mnan", false, {5 + e, 5 + 2 * e, 0, 0}},
        {"=C", false, {e, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // cmykOf fills the fields with -1 beforehand, so an expected 0 for an absent letter also
        // proves that the reader clears the components itself.
        expectCMYK(cmykOf(c.text, c.europe), c.want, c.text);
    }
    // What the offset does in the end: 0.125 read from a text is written as 0.13, not 0.12.
    EXPECT_EQ(numberText(cmykOf("=C0.125M0Y0K0", false).c, false), "0.13");
}

// In European mode the components are parted by a comma and a space, so that the comma inside
// 50,00 does not end a component. Text must be read with the flag it was written with. Percentages
// come back as fractions, 50.00 as 0.5.
TEST(CellTexts, WorkedExamplesReadBackInTheirMode) {
    EXPECT_EQ(cmykCellText(0, 50, 100, 0, false), "(C,M,Y,K) = (0.00,50.00,100.00,0.00)");
    EXPECT_EQ(cmykCellText(0, 50, 100, 0, true), "(C, M, Y, K) = (0,00, 50,00, 100,00, 0,00)");
    EXPECT_EQ(spotCellText(kLabel, "DIC 1"), "(Spot) = (DIC 1)");
    expectCMYK(replaceOf("(C,M,Y,K) = (0.00,50.00,100.00,0.00)", false), {0, 0.5, 1, 0}, "plain");
    expectCMYK(replaceOf("(C, M, Y, K) = (0,00, 50,00, 100,00, 0,00)", true), {0, 0.5, 1, 0},
               "european");
    // The expected values go through float because the reader does: 12.34f differs from the double
    // 12.34 by more than the comparison allows. Numbers such as 50 and 100 are exact in both types
    // and need no such step.
    expectCMYK(replaceOf(cmykCellText(12.34, 0, 0, 99.99, true), true),
               {static_cast<double>(12.34f) / 100, 0, 0, static_cast<double>(99.99f) / 100},
               "round trip");
}

// A spot cell holds only a name, so its colour comes from the shared table. The fourth to seventh
// comma-separated fields of a table value are the CMYK percentages: 10, 20, 30 and 40 for "DIC 1"
// become 0.1, 0.2, 0.3 and 0.4.
TEST(GetValueFromReplaceString, SpotCellsReadTheSharedTable) {
    SpotColorTable& table = SpotColorTable::shared();
    // The table is shared, so entries from elsewhere could otherwise mix with these. The last
    // expectation relies on the same reset further down.
    table.resetForTesting();
    table.setValue("DIC 1", "1.5,2,3,10.000000,20.000000,30.000000,40.000000,7,8,9,0");
    table.setValue("HOST", "0,0,0,25,50,75,100,0,12,0,0");
    table.setValue("ONE FIELD", "12.5");
    // A name of two bytes outside ASCII, to check that the cell reader hands the bytes to the
    // lookup unchanged.
    table.setValue("\xC3\xA9", "0,0,0,100,0,0,0,0,0,0,0");

    const struct {
        const char* text;
        CMYK want;
    } cases[] = {
        {"(Spot) = (DIC 1)", {0.1, 0.2, 0.3, 0.4}},
        {"(Spot) = (HOST)", {0.25, 0.5, 0.75, 1}},
        {"(Spot) = (\xC3\xA9)", {1, 0, 0, 0}},
        // White: a missing name, a value of one field, another label, a malformed text.
        {"(Spot) = (NOT THERE)", {0, 0, 0, 0}},
        {"(Spot) = (ONE FIELD)", {0, 0, 0, 0}},
        {"(Other) = (DIC 1)", {0, 0, 0, 0}},
        {"(Spot) = (DIC 1) = (DIC 1)", {0, 0, 0, 0}},
        {"(Spot)=(DIC 1)", {0, 0, 0, 0}},
        {"(Spot) = ", {0, 0, 0, 0}},
        {"(Spot) = (", {0, 0, 0, 0}},
        {"(C,M,Y,K) = (1,2,3)", {0, 0, 0, 0}},
        {"(C,M,Y,K) = (1,2,3,4,5)", {0, 0, 0, 0}},
        {"(C,M,Y,K) = (x,50,,100)", {0, 0.5, 0, 1}},
        {"", {0, 0, 0, 0}},
    };
    // A CMYK cell with three or five components is white as a whole. With four, a component that
    // is empty or no number counts as 0 and its neighbours are kept, so "(x,50,,100)" gives 0,
    // 0.5, 0 and 1.
    for (const auto& c : cases) {
        expectCMYK(replaceOf(c.text, false), c.want, c.text);
    }
    table.resetForTesting();
    expectCMYK(replaceOf("(Spot) = (DIC 1)", false), {0, 0, 0, 0}, "no table yet");
}

// The start of the text decides: empty means no destination, a leading "=" means CMYK, and
// otherwise the whole text is a spot colour name.
TEST(ProcessPlateGrammar, OneDestination) {
    using Kind = ProcessPlateDestination::Kind;
    EXPECT_EQ(parseProcessPlateString("", false).kind, Kind::None);
    const auto spot = parseProcessPlateString("DIC 2", false);
    EXPECT_EQ(spot.kind, Kind::Spot);
    EXPECT_EQ(spot.name, "DIC 2");
    const auto cmyk = parseProcessPlateString("=C10,50M0Y0K0", true);
    EXPECT_EQ(cmyk.kind, Kind::CMYK);
    // 10.5 shows that the flag reached the number reader; without it, reading would stop at the
    // comma and give 10.
    EXPECT_DOUBLE_EQ(cmyk.cyan, 10.5 + 1e-11);
    // A name that merely holds "=" after its start is still a name.
    EXPECT_EQ(parseProcessPlateString("A=C1", false).kind, Kind::Spot);
}

// The editor's table: entries read in place from the received string, entries added kept apart,
// both in one order however they are held; the received string may go away meanwhile.
TEST(SpotPlateGrammar, EntryListKeepsReceivedAndAddedEntriesInOrder) {
    SubstitutionEntryList list;
    {
        // The shared text leaves scope with this block, before anything is read from the list. The
        // list must hold its own share, or its entries would point into freed memory.
        const SubstitutionEntryList::SharedText received(
            std::string(",DIC 1=DIC 2,,TOYO 5==C0.00M50.00Y100.00K0.00,DIC 9,"));
        list = SubstitutionEntryList(received, ",");
    }
    EXPECT_THAT(list.strings(),
                ElementsAre("DIC 1=DIC 2", "TOYO 5==C0.00M50.00Y100.00K0.00", "DIC 9"));
    // Indexes count the entries present at that moment. erase(1) drops TOYO 5, the empty push_back
    // adds nothing, and erase(0) then drops DIC 1, which leaves DIC 9 from the received text
    // followed by the two added entries.
    list.erase(1);
    list.push_back("DIC 4=TOYO 4");
    list.push_back("");
    list.push_back("DIC 5");
    list.erase(0);
    // An assertion that ends the test, since the subscripts below would run past the end of a
    // shorter list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "DIC 9");
    EXPECT_EQ(list[1], "DIC 4=TOYO 4");
    EXPECT_EQ(list[2], "DIC 5");
    EXPECT_EQ(list.joined(";"), "DIC 9;DIC 4=TOYO 4;DIC 5");
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.joined(","), "");
    list.push_back("DIC 1");
    EXPECT_THAT(list.strings(), ElementsAre("DIC 1"));
    EXPECT_TRUE(
        SubstitutionEntryList(SubstitutionEntryList::SharedText(std::string(",,")), ",").empty());
}

// Splitting undoes joining as long as both get the same flag and no entry holds the separator.
// Empty pieces are dropped, so ",,DIC 1,," gives a single entry.
TEST(SpotPlateGrammar, SplitJoinAndForm) {
    const std::vector<std::string> entries = {"DIC 1=DIC 2", "TOYO 5==C0.00M50.00Y100.00K0.00",
                                              "DIC 9"};
    EXPECT_EQ(joinSubstitutionString(entries, false),
              "DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00,DIC 9");
    EXPECT_EQ(splitSubstitutionString("DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00,DIC 9", false),
              entries);
    const std::string european = "DIC 1=DIC 2;TOYO 5==C0,00M50,00Y100,00K0,00;DIC 9";
    EXPECT_EQ(
        joinSubstitutionString(
            {"DIC 1=DIC 2", "TOYO 5==" + std::string("C0,00M50,00Y100,00K0,00"), "DIC 9"}, true),
        european);
    EXPECT_THAT(splitSubstitutionString(european, true),
                ElementsAre("DIC 1=DIC 2", "TOYO 5==C0,00M50,00Y100,00K0,00", "DIC 9"));
    // Read without European mode it comes apart at the commas inside its numbers.
    EXPECT_THAT(splitSubstitutionString(european, false),
                ElementsAre("DIC 1=DIC 2;TOYO 5==C0", "00M50", "00Y100", "00K0", "00;DIC 9"));
    EXPECT_THAT(splitSubstitutionString(",,DIC 1,,", false), ElementsAre("DIC 1"));
    EXPECT_THAT(splitSubstitutionString("", false), IsEmpty());
    EXPECT_EQ(joinSubstitutionString({}, true), "");

    // Equal source and destination are shortened to the name alone, and the comparison minds case.
    // A CMYK destination brings its own leading "=", hence the "==" in the last result.
    EXPECT_EQ(formSubstitutionEntry("DIC 1", "DIC 2"), "DIC 1=DIC 2");
    EXPECT_EQ(formSubstitutionEntry("DIC 1", "DIC 1"), "DIC 1");
    EXPECT_EQ(formSubstitutionEntry("dic 1", "DIC 1"), "dic 1=DIC 1");
    EXPECT_EQ(formSubstitutionEntry("TOYO 5", cmykDestinationString(0, 50, 100, 0, false)),
              "TOYO 5==C0.00M50.00Y100.00K0.00");
}

// The entry is cut at each "=" and the pieces give its kind: one piece stands for itself, two name
// a spot colour, three with an empty middle hold CMYK, and four are invalid.
TEST(SpotPlateGrammar, EntriesByTheirPieces) {
    using Kind = SubstitutionEntry::Kind;
    const struct {
        const char* entry;
        Kind kind;
        const char* source;
        const char* destinationName;
        const char* destinationCell;  // nullptr: nothing
    } cases[] = {
        {"DIC 9", Kind::Itself, "DIC 9", "DIC 9", "(Spot) = (DIC 9)"},
        {"DIC 1=DIC 2", Kind::Spot, "DIC 1", "DIC 2", "(Spot) = (DIC 2)"},
        {"TOYO 5==C0.00M50.00Y100.00K0.00", Kind::CMYK, "TOYO 5", "",
         "(C,M,Y,K) = (0.00,50.00,100.00,0.00)"},
        {"A=B=C=D", Kind::Invalid, "A", "", nullptr},
        {"", Kind::Itself, "", "", "(Spot) = ()"},
        {"=", Kind::Spot, "", "", "(Spot) = ()"},
    };
    for (const auto& c : cases) {
        const SubstitutionEntry e = parseSubstitutionEntry(c.entry, false);
        EXPECT_EQ(e.kind, c.kind) << c.entry;
        EXPECT_EQ(e.source, c.source) << c.entry;
        EXPECT_EQ(e.destinationName, c.destinationName) << c.entry;
        EXPECT_EQ(sourceCellText(c.entry, kLabel), spotCellText(kLabel, c.source)) << c.entry;
        // An invalid entry has no destination cell at all, whereas an empty entry still has
        // "(Spot) = ()". The source cell exists for both, because the first piece is taken
        // whatever the kind.
        const auto cell = destinationCellText(c.entry, kLabel, false);
        if (c.destinationCell) {
            EXPECT_EQ(cell, std::string(c.destinationCell)) << c.entry;
        } else {
            EXPECT_EQ(cell, std::nullopt) << c.entry;
        }
    }
    const SubstitutionEntry cmyk = parseSubstitutionEntry("T==C0,00M50,50Y100,00K0,00", true);
    EXPECT_DOUBLE_EQ(cmyk.magenta, 50.5 + 1e-11);
    EXPECT_EQ(destinationCellText("T==C0,00M50,50Y100,00K0,00", kLabel, true),
              "(C, M, Y, K) = (0,00, 50,50, 100,00, 0,00)");
    // The empty piece between the two "=" is kept here, while splitting a whole list drops empty
    // pieces.
    EXPECT_THAT(substitutionEntryPieces("A==C1"), ElementsAre("A", "", "C1"));
}

// A name is usable exactly when the stored string gives it back, in the number format in use.
TEST(NamesThatReadBack, ByEachPlatesGrammar) {
    // This string holds one destination, so list separators do no harm. What fails is a leading
    // "=", which would be read as CMYK; the space in " =x" is enough to keep it a name.
    for (const char* name : {"", "DIC 1", "A=C1", "A,B", "A;B", "Red=", " =x"}) {
        EXPECT_TRUE(processPlateNameReadsBack(name)) << name;
    }
    for (const char* name : {"=", "=Red", "==C1M0Y0K0"}) {
        EXPECT_FALSE(processPlateNameReadsBack(name)) << name;
    }
    // The dotted form holds neither separator and so reads back in both modes. The form with
    // decimal commas would be cut apart in a plain list.
    const std::string cmyk = cmykDestinationString(0, 50, 100, 0, false);
    const std::string cmykEuropean = cmykDestinationString(0, 50, 100, 0, true);
    const struct {
        // A bare pointer: the last case stores cmyk.c_str(), so cmyk must outlive the table and
        // stay unchanged.
        const char* source;
        std::string destination;
        bool isCMYK;
        bool plain, european;  // reads back in each format
    } cases[] = {
        {"DIC 1", "DIC 2", false, true, true},   {"DIC 9", "DIC 9", false, true, true},
        {"TOYO 5", cmyk, true, true, true},      {"TOYO 5", cmykEuropean, true, false, true},
        {"A,B", "DIC 2", false, false, true},    {"A;B", "DIC 2", false, true, false},
        {"DIC 1", "R,G", false, false, true},    {"DIC 1", "R;G", false, true, false},
        {"A=B", "DIC 2", false, false, false},   {"A=B", "A=B", false, false, false},
        {"A=B", cmyk, true, false, false},       {"DIC 1", "C=D", false, false, false},
        {"DIC 1", "=Red", false, false, false},  {"DIC 1", "=", false, false, false},
        {"DIC 1", "==C1", false, false, false},  {"DIC 1", "", false, true, true},
        {"DIC 1", "=C1=M2", true, false, false}, {cmyk.c_str(), cmyk, true, false, false},
    };
    // A spot plate entry must survive two cuts, at the separator of the mode and at "=". "A,B" is
    // lost in plain mode only, "A;B" in European mode only, and "A=B" in both, even when mapped to
    // itself. An empty destination survives, because "DIC 1=" still has two pieces.
    for (const auto& c : cases) {
        EXPECT_EQ(substitutionEntryReadsBack(c.source, c.destination, c.isCMYK, false), c.plain)
            << c.source << " -> " << c.destination;
        EXPECT_EQ(substitutionEntryReadsBack(c.source, c.destination, c.isCMYK, true), c.european)
            << c.source << " -> " << c.destination << " (European)";
    }
}

}  // namespace
