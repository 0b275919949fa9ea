/*
 * Holds the one table that ties a command's name to its word counts, its help texts and the
 * function that plays it. The script reader looks lines up here to check them before anything
 * runs, and the session looks them up again to play them. The help text is laid out from the same
 * rows, so a new row reaches all three.
 */
#include "sessions/CommandTable.h"

#include <algorithm>

#include "sessions/Commands.h"

namespace host {

const std::vector<ScriptCommand>& scriptCommands() {
    // The word limits leave out the command's own name. Two names may share a function, which can
    // tell them apart by line.command, as playOkCancel does; rows without a check leave that
    // pointer null.
    static const std::vector<ScriptCommand> table = {
        {"pane", 1, 1, "pane NAME", "show a pane of the print panel (Job, or plug-in)", playPane},
        {"tab", 1, 1, "tab TITLE", "press a tab button or pick a tab view page", playTab},
        {"set", 2, 2, "set KEYWORD VALUE", "give an option VALUE through its control", playSet},
        {"pick", 2, 2, "pick CONTROL ITEM", "pick an item (or #N) of a pop-up or combo box",
         playPick},
        {"click", 1, 1, "click CONTROL", "click a button or check box", playClickPress},
        {"press", 1, 1, "press CONTROL", "the same as click", playClickPress},
        {"type", 2, 2, "type CONTROL TEXT", "type TEXT into a text field and press Return",
         playType},
        {"step", 2, 2, "step CONTROL up|down", "click a stepper's arrow", playStep, checkStep},
        {"select", 1, 2, "select [TABLE] ROW|TEXT",
         "click a table row (counted from 1, or the first showing TEXT)", playSelect},
        {"alert", 0, 1, "alert [BUTTON]", "answer the open alert (default: its default button)",
         playAlert},
        {"ok", 0, 0, "ok", "press the open dialog's OK button", playOkCancel},
        {"cancel", 0, 0, "cancel", "press the open dialog's Cancel button", playOkCancel},
        {"show", 0, 0, "show", "print the open dialog, or every pane", playShow},
        {"expect", 1, 2, "expect KEYWORD [VALUE]",
         "stop unless the option has VALUE (no VALUE: has no value)", playExpect},
        {"dialog", 1, 1, "dialog TITLE", "stop unless the open dialog has this title or name",
         playDialog},
    };
    return table;
}

const ScriptCommand* findScriptCommand(const std::string& name) {
    const auto& table = scriptCommands();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const ScriptCommand& c) { return name == c.name; });
    // The pointer leads into the static table, so it stays valid after the call.
    return it == table.end() ? nullptr : &*it;
}

std::string scriptCommandSummary(int indent) {
    std::size_t width = 0;
    for (const ScriptCommand& c : scriptCommands()) {
        width = std::max(width, std::string(c.usage).size());
    }
    std::string out;
    for (const ScriptCommand& c : scriptCommands()) {
        std::string usage = c.usage;
        // Pads each usage to the longest one plus two spaces. The longest is "select [TABLE]
        // ROW|TEXT" with 23 characters, so "ok" is followed by 23 spaces and the summaries line up
        // in one column.
        out += std::string(static_cast<std::size_t>(indent), ' ') + usage +
               std::string(width + 2 - usage.size(), ' ') + c.summary + "\n";
    }
    return out;
}

}  // namespace host
