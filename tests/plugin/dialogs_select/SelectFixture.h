#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSUserDefaults.h"
#include "tests/support/RecordingHost.h"

namespace select_test {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRow;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRows;

// A row as the host lists it: name, comment, time stamp and, where given, calibration type.
inline ListRow row(const std::string& name, const std::string& calibration = "") {
    ListRow r{name, "comment of " + name, "2020/01/02 3:04:05"};
    if (!calibration.empty()) r.push_back(calibration);
    return r;
}

// What a table shows in a column, row by row, as its data source answers it. The column need
// not be one of the table's (the nibs have no time column, for instance).
inline std::vector<std::string> shownColumn(kit::NSTableView* table, kit::NSTableColumn* column) {
    std::vector<std::string> values;
    if (table == nullptr) return values;
    for (kit::NSInteger r = 0; r < table->numberOfRows(); ++r) {
        values.push_back(table->dataSource()->tableView(table, column, r).stringValue());
    }
    return values;
}

inline std::vector<std::string> shownColumn(kit::NSTableView* table,
                                            const std::string& identifier) {
    if (table == nullptr) return {};
    kit::NSTableColumn* column = table->tableColumnWithIdentifier(identifier);
    if (column != nullptr) return shownColumn(table, column);
    kit::NSTableColumn detached(identifier);
    return shownColumn(table, &detached);
}

// The buttons of a window, in view order.
inline void collectButtons(kit::NSView* view, std::vector<kit::NSButton*>& buttons) {
    if (view == nullptr) return;
    if (auto* button = dynamic_cast<kit::NSButton*>(view)) buttons.push_back(button);
    for (kit::NSView* sub : view->subviews()) collectButtons(sub, buttons);
}

inline std::vector<kit::NSButton*> buttonsOf(const kit::NSWindow& window) {
    std::vector<kit::NSButton*> buttons;
    collectButtons(window.contentView(), buttons);
    return buttons;
}

// The built bundle with English texts, a recording host, and process-wide state put back after
// each test.
class SelectFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::NSUserDefaults::standardUserDefaults().setObject(
            kit::PropertyList(kit::NSArray{kit::PropertyList("en")}), "AppleLanguages");
        bundle = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
        ASSERT_NE(bundle, nullptr) << COLORPANE_BUNDLE_DIR;
    }

    void TearDown() override {
        kit::NSApplication::sharedApplication().resetForTesting();
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
    }

    std::string text(const std::string& key) const {
        return bundle->localizedStringForKey(key, "", "");
    }

    colorpane_test::RecordingHost host;
    std::unique_ptr<kit::NSBundle> bundle;
};

}  // namespace select_test
