/*
 * Checks how .strings tables are parsed, how a bundle on disk finds its resources and localised
 * texts, and how the preferred languages are worked out. The table tests hand bytes straight to
 * the parser, while the bundle tests write a small plug-in folder, open it with NSBundle and look
 * things up under a chosen language list. That list is the AppleLanguages value of the shared
 * NSUserDefaults, with the locale environment variables behind it when nothing is set. Defaults
 * and environment belong to the whole process, so the fixtures reset the defaults before and after
 * a test, and the environment fixture also saves and restores the variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSUserDefaults.h"
#include "tests/kit/foundation/TempDir.h"

using namespace kit;

namespace {

// The length goes along with the pointer because UTF-16 text holds zero bytes, at which a C string
// would end. An empty optional means the text was rejected, which differs from a table without
// entries.
std::optional<std::map<std::string, std::string>> parse(const std::string& bytes) {
    return parseStringsTable(bytes.data(), bytes.size());
}

// Writes the byte order mark and then each 16-bit unit in the chosen order: U+65E5 becomes 65 E5
// in big endian and E5 65 in little endian. A surrogate pair is already two units in the input and
// needs no special care.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

TEST(StringsTable, ReadsEntriesCommentsAndEscapes) {
    // The doubled backslashes leave the escapes for the table parser to decode; with single ones
    // the C++ compiler would decode them first.
    auto t = parse(
        "/* a block\n comment */ \"LABEL_OK\" = \"OK\";\n"
        "// a line comment\n"
        "\"esc\" = \"a\\nb\\t\\\"q\\\" \\\\ \\U00e9\\U65E5 \\UD83D\\UDE00 \\101\";\n"
        "\"self\";\n"
        "bare_Word = \"x\"; \"dup\" = \"1\"; \"dup\" = \"2\";\n"
        "\"empty\" = \"\";");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at("LABEL_OK"), "OK");
    // \U takes UTF-16 units in hexadecimal, so the pair D83D DE00 is joined to U+1F600, four bytes
    // in UTF-8. \101 is octal: 64 + 1 = 65, the letter A.
    EXPECT_EQ(t->at("esc"), "a\nb\t\"q\" \\ \xC3\xA9\xE6\x97\xA5 \xF0\x9F\x98\x80 A");
    // A key without a value stands for itself.
    EXPECT_EQ(t->at("self"), "self");
    EXPECT_EQ(t->at("bare_Word"), "x");
    EXPECT_EQ(t->at("dup"), "2");
    EXPECT_EQ(t->at("empty"), "");
    // Seven entries were written, but the two for "dup" share one key.
    EXPECT_EQ(t->size(), 6u);
}

TEST(StringsTable, ReadsUtf16WithEitherByteOrder) {
    // The first value needs both bytes of its units, so a swapped byte order cannot pass unseen.
    // The escape in the second shows that escapes are decoded after the conversion from UTF-16.
    const std::u16string text = u"\"k\" = \"\u65E5\u672C\"; /* c */ \"e\" = \"\\n\";";
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        auto t = parse(utf16(text, big));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->at("k"), "\xE6\x97\xA5\xE6\x9C\xAC");
        EXPECT_EQ(t->at("e"), "\n");
    }
    EXPECT_TRUE(parse("\xEF\xBB\xBF\"k\" = \"v\";"));  // UTF-8 with its byte order mark
}

TEST(StringsTable, DamagedTextGivesNothing) {
    // One fault each, in order: no closing semicolon, an open string, no value, no equals sign, an
    // open comment, no key, a backslash at the end of the input, a byte that UTF-8 never uses, and
    // \U without a hexadecimal digit. One fault rejects the table as a whole.
    for (const char* bad :
         {"\"k\" = \"v\"", "\"k\" = \"v", "\"k\" = ;", "\"k\" \"v\";", "/* never closed",
          "= \"v\";", "\"k\" = \"\\", "\"k\" = \"\xFF\";", "\"k\" = \"\\U\";"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse(bad));
    }
    // Three bytes: the mark and half a unit.
    EXPECT_FALSE(parse("\xFF\xFE\""));                        // odd UTF-16 length
    // The length 4 is needed: built from the bare literal, the string would stop before the zero
    // byte and be rejected for its odd length instead of for the unit DC00.
    EXPECT_FALSE(parse(std::string("\xFE\xFF\xDC\x00", 4)));  // lone low surrogate
    // Text without entries is valid and gives an empty table, not a failure.
    auto empty = parse("  // nothing but a comment\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// A bundle with a development region of "en", English and German tables and a Japanese one.
class BundleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears a language setting that an earlier test in this process may have left.
        NSUserDefaults::standardUserDefaults().resetForTesting();
        _dir.write("B.plugin/Contents/Info.plist",
                   "<plist><dict><key>CFBundleDevelopmentRegion</key><string>en</string>"
                   "<key>CFBundleName</key><string>B</string></dict></plist>");
        _dir.write("B.plugin/Contents/Resources/UI.plist", "<plist><dict/></plist>");
        // Only_en and Title are in no other table, so under another language they can only come
        // from the development region.
        _dir.write("B.plugin/Contents/Resources/en.lproj/Localizable.strings",
                   "\"OK\" = \"OK\"; \"Only_en\" = \"english\"; \"Title\" = \"Title\";");
        _dir.write("B.plugin/Contents/Resources/de.lproj/Localizable.strings", "\"OK\" = \"Gut\";");
        _dir.write("B.plugin/Contents/Resources/de.lproj/Other.strings", "\"OK\" = \"Anders\";");
        // UTF-16 in little endian, so lookups through a bundle have to cope with that encoding as
        // well as with UTF-8.
        _dir.write("B.plugin/Contents/Resources/ja.lproj/Localizable.strings",
                   utf16(u"\"OK\" = \"\u306F\u3044\";", false));
        _dir.write("B.plugin/Contents/Resources/ja.lproj/Panel.nib", "<nib/>");
        _bundle = NSBundle::bundleWithPath(_dir.path("B.plugin"));
        // A fatal failure here makes GoogleTest skip the test body, so the tests may use _bundle
        // without checking it for null.
        ASSERT_TRUE(_bundle);
    }
    void TearDown() override { NSUserDefaults::standardUserDefaults().resetForTesting(); }

    // Stores the list as the explicit AppleLanguages setting, most wanted language first. The
    // bundle is not told: the tests rely on its next lookup noticing the change.
    void prefer(const std::vector<std::string>& langs) {
        NSArray a;
        for (const auto& l : langs) a.emplace_back(l);
        NSUserDefaults::standardUserDefaults().setObject(PropertyList(a), "AppleLanguages");
    }

    // Declared before _bundle and so destroyed after it: the folder object outlives the bundle
    // that reads from it.
    TempDir _dir;
    std::unique_ptr<NSBundle> _bundle;
};

// A property-list resource is read once for the bundle's life, however many readers ask.
TEST_F(BundleFixture, ADictionaryResourceIsReadOnce) {
    _dir.write("B.plugin/Contents/Resources/Rules.plist",
               "<plist><dict><key>A</key><string>1</string></dict></plist>");
    _dir.write("B.plugin/Contents/Resources/Damaged.plist", "<plist><dict>");
    _dir.write("B.plugin/Contents/Resources/List.plist", "<plist><array/></plist>");
    std::string error;
    const NSDictionary* first = _bundle->dictionaryForResource("Rules", "plist", &error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(first->at("A"), PropertyList("1"));
    // The file now holds an empty dictionary. Reading it again would give size 0, so the same
    // pointer and the size 1 below show that the first result was kept.
    _dir.write("B.plugin/Contents/Resources/Rules.plist", "<plist><dict/></plist>");
    // The same pointer, not just an equal value: callers may hold on to the dictionary while
    // others ask for it.
    EXPECT_EQ(_bundle->dictionaryForResource("Rules", "plist"), first);
    EXPECT_EQ(first->size(), 1u);

    // Null covers three different failures, and only the error text tells them apart: no file, a
    // file that does not parse, and a valid list whose root is an array.
    for (const auto& [name, why] :
         {std::pair<const char*, const char*>{"Missing", "no such resource"},
          {"Damaged", "not a property list"},
          {"List", "the property list holds no dictionary"}}) {
        // Without this, a message left from the case before could hide that no new one was set.
        error.clear();
        EXPECT_EQ(_bundle->dictionaryForResource(name, "plist", &error), nullptr) << name;
        EXPECT_EQ(error, why) << name;
    }
}

TEST_F(BundleFixture, LayoutAndResources) {
    EXPECT_EQ(*_bundle->objectForInfoDictionaryKey("CFBundleName"), "B");
    // The names come without their .lproj ending and in alphabetical order.
    EXPECT_EQ(_bundle->localizations(), (std::vector<std::string>{"de", "en", "ja"}));
    EXPECT_EQ(*_bundle->pathForResource("UI", "plist"), _bundle->resourcePath() + "/UI.plist");
    // With an empty type the name is taken as it stands, its extension included.
    EXPECT_EQ(*_bundle->pathForResource("UI.plist", ""), _bundle->resourcePath() + "/UI.plist");
    EXPECT_FALSE(_bundle->pathForResource("Missing", "plist"));
    EXPECT_FALSE(_bundle->pathForResource("Panel", "nib"));  // only in ja, which nobody prefers
    prefer({"ja"});
    EXPECT_EQ(*_bundle->pathForResource("Panel", "nib"),
              _bundle->resourcePath() + "/ja.lproj/Panel.nib");
    EXPECT_FALSE(NSBundle::bundleWithPath(_dir.path("Nowhere.plugin")));
}

// The listing follows symbolic links as a lookup by path would: a link to a file is a resource,
// a link to a folder named .lproj a localisation; a dangling link, a link to a folder and a
// folder named only ".lproj" are neither.
TEST_F(BundleFixture, ListedResourcesFollowSymbolicLinks) {
    namespace fs = std::filesystem;
    const std::string res = _bundle->resourcePath();
    _dir.write("Elsewhere/Shared.txt", "shared");
    _dir.write("Elsewhere/fr/Localizable.strings", "\"OK\" = \"Bien\";");
    _dir.write("B.plugin/Contents/Resources/.lproj/Hidden.txt", "hidden");
    fs::create_symlink(_dir.path("Elsewhere/Shared.txt"), res + "/Linked.txt");
    fs::create_symlink(_dir.path("Elsewhere/Shared.txt"), res + "/de.lproj/Linked.txt");
    // The link's own name makes it a localisation; the folder it leads to is called just "fr".
    fs::create_symlink(_dir.path("Elsewhere/fr"), res + "/fr.lproj");
    fs::create_symlink(_dir.path("Elsewhere"), res + "/Folder.txt");
    // Nothing was ever written at the target.
    fs::create_symlink(_dir.path("Nowhere.txt"), res + "/Dangling.txt");
    // Opened once the links exist, so its listing cannot be older than they are.
    auto bundle = NSBundle::bundleWithPath(_dir.path("B.plugin"));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->localizations(), (std::vector<std::string>{"de", "en", "fr", "ja"}));
    prefer({"fr", "de"});
    // Both Resources and de.lproj have a Linked.txt; the one in Resources itself wins even though
    // German is preferred.
    EXPECT_EQ(bundle->pathForResource("Linked", "txt").value_or("-"), res + "/Linked.txt");
    EXPECT_FALSE(bundle->pathForResource("Folder", "txt"));
    EXPECT_FALSE(bundle->pathForResource("Dangling", "txt"));
    EXPECT_FALSE(bundle->pathForResource("Hidden", "txt"));
    EXPECT_EQ(bundle->localizedStringForKey("OK", "", ""), "Bien");
    // With the link in Resources gone, a newly opened bundle tries fr, which has no such file, and
    // then finds the one in de.lproj.
    fs::remove(res + "/Linked.txt");
    auto again = NSBundle::bundleWithPath(_dir.path("B.plugin"));
    EXPECT_EQ(again->pathForResource("Linked", "txt").value_or("-"), res + "/de.lproj/Linked.txt");
}

// Resource lookups follow the preferred languages as they change, with the same fallbacks as the
// texts, and reach into sub-folders of Resources and of a localisation.
TEST_F(BundleFixture, ResourcesFollowThePreferredLanguages) {
    _dir.write("B.plugin/Contents/Resources/de.lproj/Panel.nib", "<nib/>");
    _dir.write("B.plugin/Contents/Resources/en.lproj/Only.txt", "en");
    _dir.write("B.plugin/Contents/Resources/Images/Swatch.png", "png");
    _dir.write("B.plugin/Contents/Resources/ja.lproj/Help/Index.html", "<html/>");
    const std::string res = _bundle->resourcePath();
    // The order tried is Resources itself, the preferred languages in turn, then the development
    // region. For {"de-CH", "ja"} there is no de-CH folder, so the region is dropped and de.lproj
    // answers before ja is reached.
    struct Case {
        std::vector<std::string> langs;
        const char* name;
        const char* type;
        const char* expected;  // below Resources; null: nothing
    } cases[] = {
        {{"ja"}, "Panel", "nib", "/ja.lproj/Panel.nib"},
        {{"de-CH", "ja"}, "Panel", "nib", "/de.lproj/Panel.nib"},
        {{"fr"}, "Panel", "nib", nullptr},  // neither fr nor the development region has it
        {{"de"}, "Only", "txt", "/en.lproj/Only.txt"},  // the development region last
        {{"de"}, "UI", "plist", "/UI.plist"},           // Resources itself first
        {{}, "Images/Swatch", "png", "/Images/Swatch.png"},
        {{"ja"}, "Help/Index.html", "", "/ja.lproj/Help/Index.html"},
        {{"de"}, "Help/Index.html", "", nullptr},
        {{"ja"}, "Help", "", nullptr},  // a folder is no resource
        {{"ja"}, "", "nib", nullptr},
    };
    // One bundle serves the cases in a row, so a path remembered from an earlier language list
    // would show up as a wrong answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "." + c.type);
        prefer(c.langs);
        const auto path = _bundle->pathForResource(c.name, c.type);
        if (c.expected == nullptr) {
            EXPECT_FALSE(path) << *path;
        } else {
            EXPECT_EQ(path.value_or("(nothing)"), res + c.expected);
        }
    }
}

TEST_F(BundleFixture, LocalisedTextsFollowThePreferredLanguages) {
    // An empty table name means Localizable. A key found nowhere gives the value passed in, or the
    // key itself if that value is empty. For {"fr", "ja"} the bundle has no French, and Japanese
    // answers before the development region is asked.
    struct Case {
        std::vector<std::string> langs;
        const char* key;
        const char* value;
        const char* table;
        const char* expected;
    } cases[] = {
        {{}, "OK", "", "", "OK"},  // development region
        {{"de"}, "OK", "", "", "Gut"},
        {{"de-CH"}, "OK", "", "", "Gut"},  // region falls back to the language
        {{"de"}, "OK", "", "Other", "Anders"},
        {{"de"}, "Only_en", "", "", "english"},  // missing in de: development region
        {{"fr", "ja"}, "OK", "", "", "\xE3\x81\xAF\xE3\x81\x84"},  // UTF-16 table
        {{"de"}, "Nowhere", "fallback", "", "fallback"},
        {{"de"}, "Nowhere", "", "", "Nowhere"},
        {{"de"}, "OK", "", "NoSuchTable", "OK"},  // key itself: no such table anywhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + (c.langs.empty() ? "-" : c.langs[0]));
        // Always an explicit setting (an empty list names no language), so that the
        // environment the tests run in never decides.
        prefer(c.langs);
        EXPECT_EQ(_bundle->localizedStringForKey(c.key, c.value, c.table), c.expected);
    }
}

TEST_F(BundleFixture, DevelopmentRegionComesFromInfoPlist) {
    // The development region is Japanese here although an English table exists, so a fixed
    // fallback to "en" would fail the test.
    _dir.write("J.plugin/Contents/Info.plist",
               "<plist><dict><key>CFBundleDevelopmentRegion</key><string>ja</string></dict>"
               "</plist>");
    _dir.write("J.plugin/Contents/Resources/en.lproj/Localizable.strings", "\"OK\" = \"OK\";");
    _dir.write("J.plugin/Contents/Resources/ja.lproj/Localizable.strings",
               "\"OK\" = \"\xE3\x81\xAF\xE3\x81\x84\";");
    auto bundle = NSBundle::bundleWithPath(_dir.path("J.plugin"));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->developmentLocalization(), "ja");
    prefer({});
    EXPECT_EQ(bundle->localizedStringForKey("OK", "", ""), "\xE3\x81\xAF\xE3\x81\x84");
    prefer({"fr"});  // a language the bundle lacks: the development region answers
    EXPECT_EQ(bundle->localizedStringForKey("OK", "", ""), "\xE3\x81\xAF\xE3\x81\x84");
    // A preferred language that the bundle has goes before the development region.
    prefer({"en"});
    EXPECT_EQ(bundle->localizedStringForKey("OK", "", ""), "OK");

    // No Info.plist, or a damaged one: the development region is "en".
    _dir.write("N.plugin/Contents/Info.plist", "<plist><dict>");
    // The damaged Info.plist does not stop the bundle from opening, and its tables still work.
    _dir.write("N.plugin/Contents/Resources/en.lproj/Localizable.strings", "\"OK\" = \"fine\";");
    auto damaged = NSBundle::bundleWithPath(_dir.path("N.plugin"));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->developmentLocalization(), "en");
    EXPECT_EQ(damaged->localizedStringForKey("OK", "", ""), "fine");
}

// A bundle's table is decoded where it lies: strings with escapes, one after another, must not
// spoil each other or their neighbours; of a key given twice the last value stays; every one of
// many keys is found, and a key that is not there is not.
TEST_F(BundleFixture, TableReadForLookupsKeepsEveryEntry) {
    // Covers strings in single quotes, an escape inside a key, an entry without a value between
    // two that share a key, and an empty key.
    std::string text =
        "\"a\" = \"\\U65E5\\n\\\"x\\\"\"; \"b\\tc\" = \"plain\"; 'q' = '\\UD83D\\UDE00\\101';\n"
        "\"dup\" = \"first\"; \"self\"; \"dup\" = \"last\"; \"\" = \"empty key\";\n";
    for (int i = 0; i < 300; ++i)
        text += "\"KEY_" + std::to_string(i) + "\" = \"value " + std::to_string(i) + "\";\n";
    _dir.write("B.plugin/Contents/Resources/en.lproj/Many.strings", text);
    prefer({});
    // The fallback must differ from the key: "self" has itself as its value, so with an empty
    // fallback a failed lookup would return the same text as a successful one.
    const auto lookup = [&](const std::string& key) {
        return _bundle->localizedStringForKey(key, "(none)", "Many");
    };
    EXPECT_EQ(lookup("a"), "\xE6\x97\xA5\n\"x\"");
    EXPECT_EQ(lookup("b\tc"), "plain");
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows, and "\x80A" would be read as one escape.
    EXPECT_EQ(lookup("q"),
              "\xF0\x9F\x98\x80"
              "A");
    EXPECT_EQ(lookup("dup"), "last");
    EXPECT_EQ(lookup("self"), "self");
    // The empty string is a key like others and does not count as missing.
    EXPECT_EQ(lookup(""), "empty key");
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(lookup("KEY_" + std::to_string(i)), "value " + std::to_string(i));
    // Near misses: KEY_300 extends the existing KEY_30, and KEY_ is the start of 300 keys. Neither
    // may match by a shared beginning.
    EXPECT_EQ(lookup("KEY_300"), "(none)");
    EXPECT_EQ(lookup("KEY_"), "(none)");
}

// A table that is damaged, a folder, a FIFO (never to be waited on) or unreadable counts as
// missing: its keys fall through to the next localisation.
TEST_F(BundleFixture, DamagedOrUnreadableTableFallsThrough) {
    const std::string de = _dir.path("B.plugin/Contents/Resources/de.lproj/");
    _dir.write("B.plugin/Contents/Resources/de.lproj/Broken.strings", "\"OK\" = ");
    std::filesystem::create_directory(de + "Folder.strings");
    // No process ever opens the FIFO for writing, so an ordinary blocking open for reading would
    // hang the test.
    ASSERT_EQ(::mkfifo((de + "Fifo.strings").c_str(), 0600), 0);
    // The content is valid on purpose, so only the missing permission can make this table count as
    // absent.
    _dir.write("B.plugin/Contents/Resources/de.lproj/Locked.strings", "\"OK\" = \"Gut\";");
    std::filesystem::permissions(de + "Locked.strings", std::filesystem::perms::none);
    const bool superuser = ::geteuid() == 0;  // who reads every file
    prefer({"de"});
    for (const char* table : {"Broken", "Folder", "Fifo", "Locked"}) {
        SCOPED_TRACE(table);
        // Gives the development region a good table of the same name, so "fine" proves that the
        // lookup passed over the German one.
        _dir.write(std::string("B.plugin/Contents/Resources/en.lproj/") + table + ".strings",
                   "\"OK\" = \"fine\";");
        // Permission bits do not hold back root, who therefore gets the German text. The
        // std::string makes this a comparison of characters, not of pointers.
        const std::string expected = superuser && table == std::string("Locked") ? "Gut" : "fine";
        EXPECT_EQ(_bundle->localizedStringForKey("OK", "", table), expected);
    }
    // Read directly: nothing, at once.
    EXPECT_FALSE(stringsTableWithContentsOfFile(de + "Fifo.strings"));
    EXPECT_FALSE(stringsTableWithContentsOfFile(de + "Folder.strings"));
    EXPECT_FALSE(stringsTableWithContentsOfFile(de + "Broken.strings"));
    // The counterpart to the refusals above: the same function does read a regular, well-formed
    // file.
    EXPECT_TRUE(stringsTableWithContentsOfFile(
        _dir.path("B.plugin/Contents/Resources/de.lproj/Localizable.strings")));
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentFixture : public ::testing::Test {
  protected:
    // Restoring goes by position, so _saved must hold one entry for each name here, in this order.
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        NSUserDefaults::standardUserDefaults().resetForTesting();
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            // The value is copied before unsetenv, after which the pointer from getenv may no
            // longer be used. The optional keeps a variable that was unset apart from one set to
            // an empty string.
            _saved.emplace_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVars); ++i) {
            if (_saved[i])
                setenv(kVars[i], _saved[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
        NSUserDefaults::standardUserDefaults().resetForTesting();
    }
    // Gives the language list as lookups would see it, whether set explicitly or taken from the
    // environment. No value, or one that is not an array, gives an empty list; the entries must be
    // strings.
    static std::vector<std::string> languages() {
        std::vector<std::string> out;
        auto v = NSUserDefaults::standardUserDefaults().objectForKey("AppleLanguages");
        if (v && v->array())
            for (const auto& l : *v->array()) out.push_back(*l.string());
        return out;
    }
    std::vector<std::optional<std::string>> _saved;
};

TEST_F(EnvironmentFixture, AppleLanguagesFromTheEnvironment) {
    // Null leaves a variable unset, "" sets it empty. LANGUAGE goes first, then LC_ALL,
    // LC_MESSAGES and LANG, and an empty LANGUAGE is passed over. Only LANGUAGE is shown with
    // several languages, split at colons. From "de_CH.UTF-8" the part after the dot is dropped and
    // the underscore becomes a hyphen: de-CH. An "@euro" ending is dropped likewise.
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {}},
        {nullptr, nullptr, nullptr, "de_CH.UTF-8", {"de-CH"}},
        {nullptr, nullptr, "ja_JP.UTF-8", "de_CH.UTF-8", {"ja-JP"}},
        {nullptr, "fr_FR@euro", "ja_JP", "de_CH", {"fr-FR"}},
        {"pt_BR:en", "de_DE", nullptr, nullptr, {"pt-BR", "en"}},
        {"", nullptr, nullptr, "de", {"de"}},
        {nullptr, "C", nullptr, "de_DE.UTF-8", {}},  // the C locale overrides LANG
        {nullptr, nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, "C.UTF-8", {}},
    };
    // Unsetting on null matters as much as setting: otherwise a variable from the case before
    // would still be there.
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const auto& c : cases) {
        // A std::string must not be built from a null pointer, so an unset variable is shown as a
        // dash.
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + "/" + (c.lcAll ? c.lcAll : "-") +
                     "/" + (c.lcMessages ? c.lcMessages : "-") + "/" + (c.lang ? c.lang : "-"));
        set("LANGUAGE", c.language);
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        EXPECT_EQ(languages(), c.expected);
        // preferredLanguage has to agree with the list: no value exactly when the list is empty.
        EXPECT_EQ(preferredLanguage().has_value(), !c.expected.empty());
    }
}

// The languages are kept between lookups: a change of any locale variable, or of the explicit
// setting, must still be seen at the next one.
TEST_F(EnvironmentFixture, LanguagesFollowTheEnvironmentBetweenLookups) {
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(preferredLanguage(), "de-DE");
    // Asked again with nothing changed, so that a kept answer is tested too.
    EXPECT_EQ(preferredLanguage(), "de-DE");
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(preferredLanguage(), "fr-FR");
    // This variable and LANGUAGE below each outrank the one set before, so the answer must change
    // although LANG stays the same.
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(preferredLanguage(), "ja-JP");
    setenv("LANGUAGE", "it:de", 1);
    EXPECT_EQ(preferredLanguage(), "it");
    unsetenv("LANGUAGE");
    unsetenv("LC_MESSAGES");
    // With both removed, LANG shows through again with its latest value, not the German one it
    // began with.
    EXPECT_EQ(preferredLanguage(), "fr-FR");
    // LC_ALL outranks LANG, and "C" names no language, so the French in LANG is not used as a
    // fallback.
    setenv("LC_ALL", "C", 1);
    EXPECT_FALSE(preferredLanguage());
}

TEST_F(EnvironmentFixture, ExplicitSettingWinsUntilRemoved) {
    setenv("LANG", "de_DE.UTF-8", 1);
    auto& d = NSUserDefaults::standardUserDefaults();
    d.setObject(PropertyList(NSArray{PropertyList("ja")}), "AppleLanguages");
    EXPECT_EQ(*preferredLanguage(), "ja");
    // Removing the setting uncovers the environment's languages again; it does not leave an empty
    // list behind.
    d.removeObjectForKey("AppleLanguages");
    EXPECT_EQ(*preferredLanguage(), "de-DE");
    // An ordinary key comes back as it was stored, and one never set gives nothing.
    d.setObject(PropertyList(7), "Other");
    EXPECT_EQ(*d.objectForKey("Other")->integer(), 7);
    EXPECT_FALSE(d.objectForKey("Unset"));
}

}  // namespace
