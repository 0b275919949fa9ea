// The built bundle's resources: Info.plist, the control descriptions, every nib with its real
// owner, and the strings tables against every localisation key the plug-in's code and its
// control descriptions use.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "host/ControlDescription.h"
#include "kit/appkit/NibConnections.h"
#include "kit/appkit/NibLoader.h"
#include "kit/foundation/NSBundle.h"
#include "plugin/cmyk/CMYKWindowController.h"
#include "plugin/dialogs/SelectProfileWindowController.h"
#include "plugin/dialogs/SelectSpotColorWindowController.h"
#include "plugin/dialogs/SelectWindowController.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"
#include "tests/plugin/pane/PaneTestSupport.h"
#include "tests/support/RecordingHost.h"

namespace pane_test {
namespace {

namespace fs = std::filesystem;
namespace plugin = ComNORVESTAX4MORAV1ProductionPress_Plugin;
using colorpane_test::RecordingHost;
using colorpane_test::RecordingPPSPUI;

// Reads the bytes unchanged, so the same helper serves an ELF image and UTF-8 text. A file that
// cannot be opened gives an empty string rather than an error, so each caller has to notice that
// by its own checks.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns a declared list into a set, so that comparing it with what a load connected depends
// neither on order nor on repeated names.
std::set<std::string> namesOf(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

// Each test gets its own freshly opened bundle on top of the reset process-wide state.
class ResourcesTest : public CleanProcessState {
  protected:
    // The base class's reset comes first, so that nothing set up here is wiped by it. A fatal
    // failure in SetUp keeps the test body from running, which is why the tests use the bundle
    // without checking it again.
    void SetUp() override {
        CleanProcessState::SetUp();
        RecordingPPSPUI::registerWithNibLoader();
        bundle = openBuiltBundle();
        ASSERT_NE(bundle, nullptr);
    }
    // Owned by the fixture and destroyed after the test body and TearDown, so the raw pointer
    // given to nib owners stays valid for the whole test.
    std::unique_ptr<kit::NSBundle> bundle;
};

// A key that is absent gives no value, which also fails the comparisons with a text. The
// identifier and the version are only required to exist, so changing them needs no change here.
TEST_F(ResourcesTest, InfoPlistNamesTheModuleAndThePrincipalClass) {
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleExecutable"), "ColorOptionsPane");
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("NSPrincipalClass"),
              std::string(plugin::ColorOptionsPaneController::kClassName));
    EXPECT_EQ(bundle->developmentLocalization(), "en");
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("CFBundleIdentifier").has_value());
    EXPECT_TRUE(bundle->objectForInfoDictionaryKey("CFBundleVersion").has_value());
    EXPECT_TRUE(fs::is_regular_file(bundlePath() + "/Contents/MacOS/ColorOptionsPane.so"));
}

// The names the module's dynamic symbol table offers to whoever loads it: its defined global,
// weak and unique symbols.
std::set<std::string> exportedSymbols(const fs::path& module) {
    const std::string image = readFile(module);
    std::set<std::string> names;
    // Tells whether a range lies inside the image. The size is compared with what is left after
    // the offset, because offset + size could wrap round for a damaged header. With 100 bytes,
    // offset 96 and size 8: 96 fits, but 8 is more than the 4 left, so the answer is no.
    auto at = [&](std::uint64_t offset, std::uint64_t size) {
        return offset <= image.size() && size <= image.size() - offset;
    };
    Elf64_Ehdr header;
    // A missing or truncated module ends here with an empty set, which the test's comparison with
    // the entry symbol then reports.
    if (!at(0, sizeof header)) {
        return names;
    }
    // Copied out rather than read through a cast pointer: the string's buffer promises no
    // alignment for the ELF structures.
    std::memcpy(&header, image.data(), sizeof header);
    // The structures used below are the 64-bit ones, so a file of another class would be read at
    // wrong offsets.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        return names;
    }
    // Reads one section header by its index. One that lies outside the file comes back all zeros:
    // its type is then not SHT_DYNSYM, so the scan passes over it, and as a string table it has
    // size 0, so no symbol name fits in it.
    auto section = [&](std::uint64_t index) {
        Elf64_Shdr s{};
        const std::uint64_t offset = header.e_shoff + index * sizeof s;
        if (at(offset, sizeof s)) {
            std::memcpy(&s, image.data() + offset, sizeof s);
        }
        return s;
    };
    for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM || !at(symbols.sh_offset, symbols.sh_size)) {
            continue;
        }
        // For a symbol table, sh_link is the index of the section that holds its names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        // Goes on only while a whole entry fits. An entry takes 24 bytes, so a table of 50 bytes
        // gives the entries at 0 and 24 and leaves the last 2 bytes unread.
        for (std::uint64_t offset = 0; offset + sizeof(Elf64_Sym) <= symbols.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + symbols.sh_offset + offset, sizeof symbol);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // An undefined symbol is one the module imports, not one it offers, and local symbols
            // cannot be seen by a loader. The name's offset must also lie inside the string table,
            // since it is added to a raw pointer below.
            if (symbol.st_shndx == SHN_UNDEF ||
                (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE) ||
                !at(strings.sh_offset, strings.sh_size) || symbol.st_name >= strings.sh_size) {
                continue;
            }
            // The name runs to its NUL. Should the table lack one, c_str() has a NUL after the
            // image's last byte, so the read still ends there.
            names.insert(std::string(image.c_str() + strings.sh_offset + symbol.st_name));
        }
    }
    return names;
}

// Several plug-ins share the host process: the module offers the host its entry point alone,
// none of its classes and none of the standard library's template instances it holds.
TEST_F(ResourcesTest, TheModuleExportsItsEntrySymbolAlone) {
    const fs::path module = fs::path(bundlePath()) / "Contents/MacOS/ColorOptionsPane.so";
    // Comparing whole sets fails both for an extra export and for a missing entry symbol, which a
    // test for mere presence would not do.
    EXPECT_EQ(exportedSymbols(module), std::set<std::string>{COLORPANE_PLUGIN_ENTRY_SYMBOL});
}

// --- Control descriptions.

const kit::PropertyList* childNamed(const kit::PropertyList& description,
                                    const std::string& keyword) {
    // Searches the direct children only and returns the first match. The result points into the
    // description passed in, so it must not be kept longer than that description. No children, or
    // a value that is not an array, gives null.
    const kit::PropertyList* children = description.objectForKey("Children");
    if (children == nullptr || children->array() == nullptr) {
        return nullptr;
    }
    for (const kit::PropertyList& child : *children->array()) {
        const kit::PropertyList* k = child.objectForKey("MainKeyword");
        if (k != nullptr && k->string() != nullptr && *k->string() == keyword) {
            return &child;
        }
    }
    return nullptr;
}

TEST_F(ResourcesTest, EveryControlOfThePaneAndItsDialogHasAFaultlessDescription) {
    const kit::NSDictionary descriptions = bundleDescriptions();
    std::vector<std::string> keywords = boundKeywords();
    keywords.insert(keywords.end(), cmykKeywords().begin(), cmykKeywords().end());
    // The sizes (30 + 4 = 34 distinct keywords) together with the lookup of each keyword below
    // mean that the descriptions hold these entries and no others.
    EXPECT_EQ(descriptions.size(), keywords.size());
    for (const std::string& keyword : keywords) {
        auto it = descriptions.find(keyword);
        // Fatal, because the next step dereferences the iterator.
        ASSERT_NE(it, descriptions.end()) << keyword;
        const host::ControlDescription read = host::ControlDescription::read(it->second);
        EXPECT_EQ(read.mainKeyword, keyword);
        EXPECT_THAT(read.problems, ::testing::IsEmpty()) << keyword;
    }
}

// The buttons that open the selection dialogs and the plate editors are text controls with a
// button, whose keyword is the option the dialog writes (so the button posts "<key>_Button").
TEST_F(ResourcesTest, SelectionButtonsAndDividedImageControlsAreChildControls) {
    const kit::NSDictionary descriptions = bundleDescriptions();
    // Maps each top-level control to the keywords expected among its direct children. A parent
    // missing from the descriptions makes at() throw below, which the test framework reports as a
    // failure.
    const std::map<std::string, std::vector<std::string>> children = {
        {"CmykColorCorrection", {"CmykDeviceLinkProfile", "CmykImageProfileName"}},
        {"RgbColorCorrection", {"RgbImageCcModeCustomName"}},
        {"SpotColorCorrection", {"SpotColorCorrectionProfileName"}},
        {"RenderingProfile", {"RenderingProfileName"}},
        {"ImageUserAdjust", {"ImageUserAdjustName", "ImageTonerCurveName"}},
        {"ColorImageSettingToText", {"TextUserAdjustName", "TextTonerCurveName"}},
        {"TwoColorPressSimulation",
         {"TwoColorPressSimulationCSpotName", "TwoColorPressSimulationMSpotName",
          "TwoColorPressSimulationYSpotName", "TwoColorPressSimulationKSpotName",
          "TwoColorPressSimulationSpotSpotName"}},
    };
    int buttons = 0;
    for (const auto& [parent, keywords] : children) {
        for (const std::string& keyword : keywords) {
            const kit::PropertyList* child = childNamed(descriptions.at(parent), keyword);
            ASSERT_NE(child, nullptr) << parent << " / " << keyword;
            const host::ControlDescription read = host::ControlDescription::read(*child);
            EXPECT_EQ(read.kind, host::ControlDescription::Kind::Text) << keyword;
            EXPECT_TRUE(read.buttonTitleKey.has_value()) << keyword;
            ++buttons;
        }
    }
    // 2 + 1 + 1 + 1 + 2 + 2 + 5 over the parents above. Adding or removing a button there means
    // changing this number too.
    EXPECT_EQ(buttons, 14);
    const kit::PropertyList& photo = descriptions.at("ImagePhotoAutoCorrection");
    EXPECT_NE(childNamed(photo, "ImageComposeDividedImage"), nullptr);
    EXPECT_NE(childNamed(photo, "ImageComposeAppDividedImage"), nullptr);
    // The rules' profile type has a control the person can reach.
    EXPECT_NE(childNamed(descriptions.at("CmykColorCorrection"), "CmykColorCorrectionProfileType"),
              nullptr);
}

// --- Nibs.

// Each nib of the bundle with its real owner. The owner is made fresh for the load and goes
// before the loaded objects do, as a nib's owner outlives nothing it was given.
struct NibCase {
    // The nib's file name without its extension. It must match the file's stem exactly, since the
    // check on shipped nibs compares the two.
    const char* nib;
    // Takes the bundle and host for every owner so that the table has one signature; only the pane
    // uses them.
    std::function<std::unique_ptr<kit::NSObject>(kit::NSBundle*, RecordingHost*)> makeOwner;
};

// The one list both nib tests work from. A nib added to the bundle needs an entry here, or the
// comparison with the shipped files fails.
std::vector<NibCase> nibCases() {
    return {
        {"Panel",
         [](kit::NSBundle* b, RecordingHost* h) -> std::unique_ptr<kit::NSObject> {
             auto pane = std::make_unique<plugin::ColorOptionsPaneController>();
             // The pane gets its bundle and host before the nib is loaded into it; the other
             // owners need only be constructed.
             pane->initializePanel(b, h);
             return pane;
         }},
        {"CMYKWindow",
         [](kit::NSBundle*, RecordingHost*) -> std::unique_ptr<kit::NSObject> {
             return std::make_unique<plugin::CMYKWindowController>();
         }},
        {"SelectWindow",
         [](kit::NSBundle*, RecordingHost*) -> std::unique_ptr<kit::NSObject> {
             return std::make_unique<plugin::SelectWindowController>();
         }},
        {"SelectProfileWindow",
         [](kit::NSBundle*, RecordingHost*) -> std::unique_ptr<kit::NSObject> {
             return std::make_unique<plugin::SelectProfileWindowController>();
         }},
        {"SelectSpotColorWindow",
         [](kit::NSBundle*, RecordingHost*) -> std::unique_ptr<kit::NSObject> {
             return std::make_unique<plugin::SelectSpotColorWindowController>();
         }},
        {"ZR_CMYKPlateSubstUI",
         [](kit::NSBundle*, RecordingHost*) -> std::unique_ptr<kit::NSObject> {
             return std::make_unique<plugin::ZR_CMYKPlateSubstUI>("KW2CPressSimSSpot");
         }},
    };
}

TEST_F(ResourcesTest, EveryNibConnectsEveryOutletAndActionItsOwnerDeclares) {
    // Declared outside the loop, so it outlives every owner that was given its address.
    RecordingHost host;
    for (const NibCase& c : nibCases()) {
        SCOPED_TRACE(c.nib);
        std::unique_ptr<kit::NSObject> owner = c.makeOwner(bundle.get(), &host);
        // A view of the same object through its other base class; `owner` still owns it. An owner
        // that declares no connections fails the next check, and that ends the whole test, leaving
        // the remaining nibs unchecked in that run.
        auto* nibOwner = dynamic_cast<kit::NibOwner*>(owner.get());
        ASSERT_NE(nibOwner, nullptr);
        kit::NibLoadResult result = kit::loadNibNamed(*bundle, c.nib, owner.get());
        ASSERT_TRUE(result.ok()) << result.error();
        const kit::NibConnections& declared = nibOwner->nibConnections();
        // Equality works both ways: an outlet the owner declares but the nib leaves unconnected
        // fails, and so does a connected one that the owner does not declare.
        EXPECT_EQ(result.connectedOutlets(), namesOf(declared.outletNames()));
        EXPECT_EQ(result.connectedActions(), namesOf(declared.actionNames()));
        // Locals are destroyed in reverse order of declaration, so without this the load result
        // would go first and the owner after it, the opposite of the order these owners expect.
        owner.reset();
    }
}

TEST_F(ResourcesTest, EveryNibOfTheBundleIsChecked) {
    std::set<std::string> checked;
    for (const NibCase& c : nibCases()) {
        checked.insert(c.nib);
    }
    std::set<std::string> shipped;
    // Searches subfolders too, so nibs inside language folders count. Only the stem is kept, so
    // one nib present for several languages is a single entry.
    for (const auto& entry : fs::recursive_directory_iterator(bundle->resourcePath())) {
        if (entry.path().extension() == ".nib") {
            shipped.insert(entry.path().stem().string());
        }
    }
    EXPECT_EQ(shipped, checked);
}

// --- Strings tables.

// The tables of the bundle, by language, read strictly: a damaged table would otherwise just
// look empty to a lookup.
std::map<std::string, std::map<std::string, std::string>> readTables(const kit::NSBundle& b) {
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const std::string& language : b.localizations()) {
        const fs::path path =
            fs::path(b.resourcePath()) / (language + ".lproj") / "Localizable.strings";
        const std::string text = readFile(path);
        auto table = kit::parseStringsTable(text.data(), text.size());
        // Not an ASSERT, since those can only be used in functions that return void. The damaged
        // table is stored as an empty one, and the callers then report its keys as lacking.
        EXPECT_TRUE(table.has_value()) << path << " is damaged";
        tables[language] = table.value_or(std::map<std::string, std::string>{});
    }
    return tables;
}

// The literals of the first argument of a call that starts at `open` (the "(").
std::vector<std::string> firstArgumentLiterals(const std::string& text, size_t open) {
    // Given ("A,B" or a choice such as flag ? "X" : "Y", then a comma), it collects the literals
    // up to that comma. A literal inside a nested call, as in (f("A")), stands at depth 2 and is
    // left out.
    std::vector<std::string> literals;
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            std::string literal;
            // Consumes the whole literal here, so that commas and brackets inside it are not taken
            // for the call's own. An escape keeps just the character after the backslash: \"
            // becomes a plain quote.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                literal += text[i];
            }
            if (depth == 1 && !literal.empty()) {
                literals.push_back(literal);
            }
        } else if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            // The opening bracket at `open` made the depth 1, so reaching 0 means that the call
            // itself has closed.
            if (--depth == 0) {
                break;
            }
        } else if (ch == ',' && depth == 1) {
            break;
        }
    }
    return literals;
}

// Every localisation key the plug-in's code uses, with where it was found: the literal keys
// handed to any localisation call (whatever the helper is called, its name says "localised"),
// and every literal in the dialogs' key form (upper-case words joined by underscores), which
// may travel through a constant before it reaches the call.
std::map<std::string, std::string> keysUsedByCode() {
    // Maps a key to the first file it was found in: emplace leaves an existing entry alone, so
    // later uses do not change the place named in a failure.
    std::map<std::string, std::string> keys;
    // Matches up to and including the opening bracket. Declarations match as well, but a parameter
    // list without literals adds no keys.
    const std::regex call(R"(\b\w*[Ll]ocali[sz]\w*\s*\()");
    // Matches "LABEL_OK" but neither "LABEL", which has no underscore, nor "Label_OK". The raw
    // string needs its own delimiter because the pattern contains a bracket followed by a quote,
    // which would otherwise end it.
    const std::regex dialogKey(R"re("([A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+)")re");
    const fs::path root = fs::path(COLORPANE_SOURCE_DIR) / "plugin";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") {
            continue;
        }
        const std::string text = readFile(entry.path());
        const std::string where = fs::relative(entry.path(), COLORPANE_SOURCE_DIR).string();
        // The iterator refers to both the text and the expression, so each must be a named object
        // that lives through the loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
             it != std::sregex_iterator(); ++it) {
            // The match ends with the bracket, so its last character is the call's opening one: a
            // match at 10 of length 10 gives 19.
            const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
            for (const std::string& key : firstArgumentLiterals(text, open)) {
                keys.emplace(key, where);
            }
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), dialogKey);
             it != std::sregex_iterator(); ++it) {
            keys.emplace((*it)[1].str(), where);
        }
    }
    return keys;
}

// Adds the keys of one description and, by recursion, of its children at any depth. Fields that
// are absent or not strings are passed over. Keys already found in the code keep their first
// place.
void collectDescriptionKeys(const kit::PropertyList& description,
                            std::map<std::string, std::string>& keys, const std::string& where) {
    for (const char* field : {"Title", "ButtonTitle", "ToolTip"}) {
        if (const kit::PropertyList* v = description.objectForKey(field); v && v->string()) {
            keys.emplace(*v->string(), where);
        }
    }
    if (const kit::PropertyList* items = description.objectForKey("Items");
        items && items->array()) {
        for (const kit::PropertyList& item : *items->array()) {
            if (const kit::PropertyList* label = item.objectForKey("Label");
                label && label->string()) {
                keys.emplace(*label->string(), where);
            }
        }
    }
    if (const kit::PropertyList* children = description.objectForKey("Children");
        children && children->array()) {
        for (const kit::PropertyList& child : *children->array()) {
            // The same `where` is handed down, so a failure names the top-level control even for a
            // nested child's key.
            collectDescriptionKeys(child, keys, where);
        }
    }
}

TEST_F(ResourcesTest, TheBundleHasEnglishAndJapaneseTablesWithTheSameKeys) {
    const auto tables = readTables(*bundle);
    // Fatal, because at() below would throw without the English table.
    ASSERT_TRUE(tables.count("en"));
    ASSERT_TRUE(tables.count("ja"));
    const auto& reference = tables.at("en");
    // English is compared with itself too. The key checks then pass by definition, but its values
    // are still tested for being empty.
    for (const auto& [language, table] : tables) {
        for (const auto& [key, value] : reference) {
            EXPECT_TRUE(table.count(key)) << language << " lacks \"" << key << "\"";
        }
        for (const auto& [key, value] : table) {
            EXPECT_TRUE(reference.count(key)) << "en lacks \"" << key << "\" of " << language;
            EXPECT_FALSE(value.empty()) << language << " \"" << key << "\" is empty";
        }
    }
}

TEST_F(ResourcesTest, EveryKeyTheCodeAndTheDescriptionsUseIsInEveryTable) {
    std::map<std::string, std::string> keys = keysUsedByCode();
    // A few keys the pane is known to use, so the scan cannot quietly find nothing.
    for (const char* key : {"panelName", "CMYKEditButtonTitle", "LabelCMSOUtput",
                            "TwoColorPressSimulationSpotPlateSample2", "CMYKWindowController",
                            "LABEL_OK", "LABEL_CANCEL"}) {
        // If the pattern or the source folder stopped matching, the key set would shrink and the
        // checks below would pass with little to check; these known keys make that visible.
        EXPECT_TRUE(keys.count(key)) << "the scan missed \"" << key << "\"";
    }
    for (const auto& [keyword, description] : bundleDescriptions()) {
        collectDescriptionKeys(description, keys, "UI.plist " + keyword);
    }
    // Checks one direction only: a key in a table that neither the code nor a description uses is
    // not reported.
    for (const auto& [language, table] : readTables(*bundle)) {
        for (const auto& [key, where] : keys) {
            EXPECT_TRUE(table.count(key))
                << language << " lacks \"" << key << "\" (used in " << where << ")";
        }
    }
}

}  // namespace
}  // namespace pane_test
