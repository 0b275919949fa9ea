/*
 * Supplies the common ground for tests of the plate substitution editor: option maps and host rows
 * in the shape the editor takes, library files written byte by byte, a colour check and a gtest
 * fixture. A test opens an editor with a plate key and a string, queues user steps, then calls
 * run(), which installs the script and runs the editor modally; queued steps play there and not
 * when they are written. Results are read from the editor's controls, its print options, the
 * recording host or the captured log. Language and spot colour table are process-wide state, so
 * the fixture sets them up before a test and resets them after it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSBox.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSImageView.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSScrollView.h"
#include "kit/appkit/NSStepper.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSUserDefaults.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"
#include "tests/support/RecordingHost.h"

namespace editor_test {

namespace plugin = ComNORVESTAX4MORAV1ProductionPress_Plugin;
using Editor = plugin::ZR_CMYKPlateSubstUI;
using kit::AlertAnswer;
using kit::Commit;
using kit::ControlMatcher;
using kit::ItemMatcher;
using kit::StepperDirection;
using kit::WindowMatcher;
using plugin::ListRow;
using plugin::ListRows;

// The same string names the plate to the editor's constructor and is the key under which the
// edited string comes back from printOptions(). It also decides the layout: the spot plate edits a
// source and a destination, the other three a destination alone.
inline constexpr const char* kSpotPlate = "KW2CPressSimSSpot";
inline constexpr const char* kCPlate = "KW2CPressSimCSpot";
inline constexpr const char* kMPlate = "KW2CPressSimMSpot";
inline constexpr const char* kKPlate = "KW2CPressSimKSpot";

inline WindowMatcher editorWindow() { return WindowMatcher::named("ZR_CMYKPlateSubstUI"); }
inline WindowMatcher spotDialog() { return WindowMatcher::named("SelectSpotColorWindow"); }
inline ControlMatcher id(const std::string& identifier) {
    return ControlMatcher::identifier(identifier);
}

// The editor options as the pane builds them: the plate's string and four empty entries.
inline Editor::EditorOptions paneOptions(const std::string& plate, const std::string& value) {
    // With the library entries empty the combo boxes get no library colours. A test that needs
    // them overwrites the folder and file list entries in the returned map.
    return {{plate, value},
            {"KWSpotColorDataFolderPath", ""},
            {"KWSpotColorDataFileList", ""},
            {"KWSpotColorDataUserFolderPath", ""},
            {"KWSpotColorDataUserFileList", ""}};
}

// A spot colour row of the host's list: number, category, name, three numbers, CMYK.
inline ListRow spotRow(const std::string& category, const std::string& name, const std::string& c,
                       const std::string& m, const std::string& y, const std::string& k) {
    // The fixed 7, 1, 2 and 3 differ from one another, so a column that lands in the wrong place
    // shows when the stored text is compared.
    return {"7", category, name, "1", "2", "3", c, m, y, k};
}

// Components are fractions, while the editor's fields hold percentages: a field of 20.00 is
// checked as 0.2.
inline void expectCMYK(const std::optional<kit::NSColor>& color, double c, double m, double y,
                       double k, const std::string& what) {
    // A fatal check leaves this helper but not the calling test. It has to come before the lines
    // below, which dereference the optional.
    ASSERT_TRUE(color.has_value()) << what;
    ASSERT_EQ(color->colorSpace(), kit::NSColor::ColorSpace::DeviceCMYK) << what;
    EXPECT_NEAR(color->cyanComponent(), c, 1e-6) << what;
    EXPECT_NEAR(color->magentaComponent(), m, 1e-6) << what;
    EXPECT_NEAR(color->yellowComponent(), y, 1e-6) << what;
    EXPECT_NEAR(color->blackComponent(), k, 1e-6) << what;
}

// A spot colour library file: the 256-byte header, then one raw record unit per colour.
struct LibraryColor {
    std::string name;
    // Percentages from 0 to 100, so 10 here is expected as 0.1 in a colour.
    float c, m, y, k;
};
// The file is put together in memory and written at once; two colours give 256 + 2 * 300 = 856
// bytes.
inline void writeLibrary(const std::filesystem::path& path,
                         const std::vector<LibraryColor>& colors) {
    std::vector<std::uint8_t> data(256, 0);
    for (const LibraryColor& color : colors) {
        std::vector<std::uint8_t> unit(300, 0);
        unit[0] = 16;  // raw, little-endian
        // At most 255 bytes from offset 2 on, so even the longest name ends at offset 256, is
        // followed by a zero byte and stays clear of the floats at 270.
        std::memcpy(unit.data() + 2, color.name.data(),
                    std::min<std::size_t>(color.name.size(), 255));
        const float cmyk[] = {color.c, color.m, color.y, color.k};
        // Fills offsets 270 to 285 in the machine's own byte order, which must be little-endian to
        // agree with the mark in byte 0.
        std::memcpy(unit.data() + 2 + 268, cmyk, sizeof cmyk);
        data.insert(data.end(), unit.begin(), unit.end());
    }
    // Binary mode keeps bytes that look like line ends unchanged. The stream closes on return, so
    // the file is complete when the caller opens an editor on it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

// A fresh process for each test: language, spot colour table, application; the plug-in
// bundle; a recording host and the pane that editors call back (getBundle, spot list).
class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plugin::SpotColorTable::shared().resetForTesting();
        useLanguage("en");
        bundle = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // bundle.
        ASSERT_NE(bundle, nullptr) << COLORPANE_BUNDLE_DIR;
        pane = std::make_unique<plugin::ColorOptionsPaneController>();
        pane->initializePanel(bundle.get(), &host);
        kit::NSLogSetCaptureForTesting([this](const std::string& line) { log.push_back(line); });
    }

    void TearDown() override {
        // The editor goes before the pane because runModal was handed a plain pointer to the pane.
        editor.reset();
        pane.reset();
        // The capturing lambda holds this fixture's address and must be gone before the fixture
        // is.
        kit::NSLogSetCaptureForTesting({});
        kit::NSApplication::sharedApplication().resetForTesting();
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
        plugin::SpotColorTable::shared().resetForTesting();
    }

    // The language also decides the number format: 12.35 under "en" is 12,35 under "fr". Tests set
    // it before open(), since the controls are filled there.
    void useLanguage(const std::string& language) {
        kit::NSUserDefaults::standardUserDefaults().setObject(
            kit::PropertyList(kit::NSArray{kit::PropertyList(language)}), "AppleLanguages");
    }

    // An editor as the pane makes one, handed the options.
    Editor& open(const std::string& plate, const Editor::EditorOptions& options) {
        // Replaces the editor of an earlier open(), so references to that one must not be used any
        // more.
        editor = std::make_unique<Editor>(plate);
        EXPECT_TRUE(editor->loadWindowNib(bundle.get())) << editor->loadError();
        // Comes after the nib is loaded, because the received string is shown in the nib's
        // controls.
        editor->setPrintOptions(options);
        return *editor;
    }
    Editor& open(const std::string& plate, const std::string& value) {
        return open(plate, paneOptions(plate, value));
    }

    // Runs the editor with the steps queued on `user`; checks the script was played whole.
    kit::NSInteger run() {
        user.install();
        // Gives 1 after OK and 0 after Cancel.
        const kit::NSInteger result = editor->runModal(pane.get());
        EXPECT_TRUE(user.finished()) << user.remainingSteps() << " steps left";
        // The streamed text is evaluated only when the check fails, so an empty optional is not
        // dereferenced.
        EXPECT_FALSE(user.failure().has_value()) << *user.failure();
        return result;
    }

    std::string text(const std::string& key) const {
        return bundle->localizedStringForKey(key, "", "Localizable");
    }

    // What the replacement table shows in a column.
    std::vector<std::string> column(const std::string& identifier) {
        std::vector<std::string> cells;
        kit::NSTableView* table = editor->tableReplaceOutlet();
        kit::NSTableColumn* col = table->tableColumnWithIdentifier(identifier);
        for (kit::NSInteger row = 0; row < editor->numberOfRowsInTableView(table); ++row) {
            cells.push_back(editor->tableView(table, col, row).stringValue());
        }
        return cells;
    }

    // The four CMYK field texts of an editor (the test's own when none is named).
    std::vector<std::string> fieldTexts(const Editor* of = nullptr) const {
        const Editor* e = of != nullptr ? of : editor.get();
        std::vector<std::string> texts;
        // Relies on the four tags being consecutive in the order C, M, Y, K.
        for (kit::NSInteger tag = Editor::kCyanTag; tag <= Editor::kBlackTag; ++tag) {
            texts.push_back(e->colorTextOutlet(tag)->stringValue());
        }
        return texts;
    }

    // Steps of the user on the editor's window.
    void type(const std::string& field, const std::string& value) {
        user.typeText(editorWindow(), id(field), value);
    }
    void pickColorSpace(kit::NSInteger item) {
        user.pickItem(editorWindow(), id("colorSpaceButton"), ItemMatcher::index(item));
    }
    void click(const std::string& button) { user.clickButton(editorWindow(), id(button)); }
    void typeCMYK(const std::string& c, const std::string& m, const std::string& y,
                  const std::string& k) {
        type("colorTextC", c);
        type("colorTextM", m);
        type("colorTextY", y);
        type("colorTextK", k);
    }
    // Composes an entry in the boxes and presses Add: a spot destination, or (dest empty)
    // the CMYK values.
    void addSpotEntry(const std::string& source, const std::string& dest) {
        type("spotColorTextSrc", source);
        // Has to come before the destination is typed: the name field is disabled while CMYK is
        // chosen.
        pickColorSpace(Editor::kColorSpaceSpot);
        type("spotColorText", dest);
        click("buttonAdd");
    }

    std::unique_ptr<kit::NSBundle> bundle;
    colorpane_test::RecordingHost host;
    std::unique_ptr<plugin::ColorOptionsPaneController> pane;
    std::unique_ptr<Editor> editor;
    // Steps pile up here across calls of the helpers above until run() plays them in order.
    kit::ModalActionScript user;
    std::vector<std::string> log;
};

}  // namespace editor_test
