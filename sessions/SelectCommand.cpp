/*
 * Plays the line that picks a table row, by its number or by a text that a cell holds. With two
 * words the first names the table; otherwise the first table among the shown views is taken.
 * Either form becomes a zero-based row, which the session's input then clicks.
 */
#include "sessions/Commands.h"

#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/foundation/NSString.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

void playSelect(SessionContext& session, const ScriptLine& line) {
    kit::NSTableView* table = nullptr;
    if (line.args.size() == 2) {
        table = dynamic_cast<kit::NSTableView*>(session.findControl(line.args[0]));
        if (table == nullptr) {
            session.fail(line.args[0] + " is not a table");
        }
    } else if (session.contextView() != nullptr) {
        std::vector<kit::NSView*> views;
        shownViews(session.contextView(), views);
        for (kit::NSView* v : views) {
            if ((table = dynamic_cast<kit::NSTableView*>(v)) != nullptr) {
                break;
            }
        }
    }
    // fail() throws, so past this point the table is valid.
    if (table == nullptr) {
        session.fail("no table is shown in " + session.contextName());
    }
    const std::string& which = line.args.back();
    kit::NSInteger rows = table->numberOfRows();
    kit::NSInteger row = kit::NSNotFoundIndex;
    // Digits are taken as a row number even where a cell holds the same digits: "3" is tried as
    // row 3, never as text.
    if (isRowNumber(which)) {
        long long n = kit::longLongValue(which);
        if (n < 1 || n > rows) {
            session.fail("the table has " + std::to_string(rows) + " rows; there is no row " +
                         which);
        }
        // Scripts count from 1, the table from 0: with 5 rows, "5" gives 4, while "0" and "6" have
        // already failed.
        row = static_cast<kit::NSInteger>(n - 1);
    } else if (kit::NSTableViewDataSource* source = table->dataSource()) {
        for (kit::NSInteger r = 0; r < rows && row == kit::NSNotFoundIndex; ++r) {
            for (kit::NSTableColumn* column : table->tableColumns()) {
                // Rows are searched from the top, so the first with exactly this text wins over
                // later duplicates.
                if (source->tableView(table, column, r).stringValue() == which) {
                    row = r;
                    break;
                }
            }
        }
        if (row == kit::NSNotFoundIndex) {
            session.fail("no row of the table shows " + quoted(which) + " (" +
                         std::to_string(rows) + " rows)");
        }
    } else {
        session.fail("the table has no rows to select");
    }
    if (!session.input().clickRow(*table, row)) {
        session.fail("the table is disabled");
    }
}

}  // namespace host
