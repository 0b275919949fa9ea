// The text output shows every swatch as the screen would: the colour-managed sRGB value of its
// colour, "#RRGGBB", before the text it belongs to.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/appkit/AppKit.h"
#include "kit/appkit/CMYKDisplayMatching.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/dialogs/IconedCell.h"
#include "sessions/ViewText.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::IconedCell;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::IconProperty;

const kit::NSColor kCyan = kit::NSColor::colorWithDeviceCyan(1, 0, 0, 0, 1);
// Amounts run cyan, magenta, yellow, black, alpha, from 0 to 1. The naive formula gives red 1,
// green 1 - 0.5 and blue 0, which is #FF8000.
const kit::NSColor kOrange = kit::NSColor::colorWithDeviceCyan(0, 0.5, 1, 0, 1);

// Two rows, "Cyan" and "Orange", in three columns: a patch whose background the data source
// sets for each row (as the spot colour list does), the plain name, and a swatch cell that asks
// for its colour by the text (as the substitution table does).
class SwatchTable : public kit::NSTableViewDataSource, public IconProperty {
  public:
    kit::NSInteger numberOfRowsInTableView(kit::NSTableView*) override { return 2; }
    kit::ObjectValue tableView(kit::NSTableView*, kit::NSTableColumn* column,
                               kit::NSInteger row) override {
        if (column->identifier() == "patch") {
            // The column's one data cell serves both rows, so the colour is set as a side effect
            // of asking for a row's value. The reader has to take it from the cell before it asks
            // for the next row, or both rows would show the same colour.
            static_cast<kit::NSTextFieldCell*>(column->dataCell())
                ->setBackgroundColor(row == 0 ? kCyan : kOrange);
            return kit::ObjectValue(std::string());
        }
        return kit::ObjectValue(std::string(row == 0 ? "Cyan" : "Orange"));
    }
    std::optional<kit::NSColor> iconColorWithString(const std::string& text) override {
        return text == "Cyan" ? kCyan : kOrange;
    }
};

class ViewText : public ::testing::Test {
  protected:
    void SetUp() override {
        // The defaults and the colour matching are shared by the whole process, so they are reset
        // before and after each test; otherwise the profile path one test sets would still hold in
        // the next.
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
        kit::CMYKDisplayMatching::shared().resetForTesting();
        kit::NSLogSetCaptureForTesting([](const std::string&) {});

        auto* content = window.contentView();
        auto table = std::make_unique<kit::NSTableView>(kit::NSMakeRect(0, 0, 300, 100));
        table->setIdentifier("swatches");
        for (const char* id : {"patch", "name", "swatch"}) {
            auto column = std::make_unique<kit::NSTableColumn>(id);
            column->setWidth(90);
            if (std::string(id) == "patch") {
                auto cell = std::make_unique<kit::NSTextFieldCell>();
                cell->setDrawsBackground(true);
                column->setDataCell(std::move(cell));
            } else if (std::string(id) == "swatch") {
                // The cell is handed the same object that feeds the table, here in its role as
                // IconProperty, and gets its colour from iconColorWithString by the row's text.
                column->setDataCell(std::make_unique<IconedCell>(&rows));
            }
            table->addTableColumn(std::move(column));
        }
        table->setDataSource(&rows);
        // A selected row still shows its swatch: the highlight is not the colour.
        table->selectRow(1, false);
        content->addSubview(std::move(table));

        auto field = std::make_unique<kit::NSTextField>();
        field->setIdentifier("colorDest");
        field->setEditable(false);
        field->setDrawsBackground(true);
        field->setBackgroundColor(kOrange);
        content->addSubview(std::move(field));

        auto combo = std::make_unique<kit::NSComboBox>();
        combo->setIdentifier("combo");
        kit::NSTextAttributes swatch;
        swatch.backgroundColor = kCyan;
        // Four spaces with a cyan background make the swatch, and " DIC 1" follows without one.
        // The text output keeps those spaces: the colour, one separating space, the four and the
        // one before DIC give the six spaces expected in the test.
        kit::NSAttributedString item("    ", swatch);
        item.append(" DIC 1");
        combo->addItemWithObjectValue(kit::ObjectValue(item));
        combo->addItemWithObjectValue(kit::ObjectValue(std::string("plain")));
        content->addSubview(std::move(combo));
    }
    void TearDown() override {
        kit::NSLogSetCaptureForTesting({});
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
        kit::CMYKDisplayMatching::shared().resetForTesting();
    }

    // Declared before the window and so destroyed after it: the table and the swatch cells inside
    // the window were given pointers to this object.
    SwatchTable rows;
    kit::NSWindow window;
};

TEST_F(ViewText, SwatchesShowTheirManagedColour) {
    struct Case {
        const char* what;
        std::optional<std::string> profile;
        std::string cyan, orange;
    };
    // The order matters. The first case needs the defaults untouched, and nothing takes the
    // profile path back out between cases, so a case without a path would see the earlier one if
    // it came later.
    const Case cases[] = {
        {"through the press profile", std::nullopt, "#00AEEF", "#F7941D"},
        {"by the naive formula", std::string("/nonexistent/press.icc"), "#00FFFF", "#FF8000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.profile) {
            kit::NSUserDefaults::standardUserDefaults().setObject(
                kit::PropertyList(*c.profile), kit::CMYKDisplayMatching::kProfileDefaultsKey);
        }
        // The window is built once in SetUp and described anew for each case, so the second result
        // also shows that a changed profile setting reaches colours that were set before it.
        const std::string shown = host::describeWindow(window);
        // The patch column has empty text, so its colour stands alone, while the swatch column
        // shows colour and text. Row index 1 is selected, which prints as row 2 with ">" before
        // it.
        EXPECT_NE(shown.find("    columns: patch | name | swatch\n"
                             "      1: " +
                             c.cyan + " | Cyan | " + c.cyan +
                             " Cyan\n"
                             "    > 2: " +
                             c.orange + " | Orange | " + c.orange + " Orange\n"),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("  swatch @colorDest: " + c.orange + "\n"), std::string::npos)
            << shown;
        EXPECT_NE(shown.find("  combo box @combo: \"\"  {" + c.cyan + "      DIC 1 | plain}\n"),
                  std::string::npos)
            << shown;
    }
}

}  // namespace
