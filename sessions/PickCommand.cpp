/*
 * Picks an item of a pop-up or combo box, by title or by position, through the session's input.
 * Both kinds end with a zero-based index; a missing item fails with the titles there are, and a
 * refused pick is reported as disabled.
 */
#include "sessions/Commands.h"

#include <optional>

#include "host/PPSPUIControl.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/foundation/NSString.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

void playPick(SessionContext& session, const ScriptLine& line) {
    const std::string& reference = line.args[0];
    const std::string& item = line.args[1];
    kit::NSView* view = session.findControl(reference);
    // A print-option control is replaced by its inner pop-up, so a combo box is reached only when
    // the reference names it directly.
    if (auto* control = dynamic_cast<PPSPUIControl*>(view)) {
        if (control->popUpButton() == nullptr) {
            session.fail(reference + " has no pop-up");
        }
        view = control->popUpButton();
    }
    // "#N" picks the N-th item, counted from 1, whatever the language of its title.
    std::optional<kit::NSInteger> number;
    // "#3" becomes index 2. A lone "#", or one followed by something that is not a row number, is
    // looked up as a title.
    if (item.size() > 1 && item[0] == '#' && isRowNumber(item.substr(1))) {
        number = static_cast<kit::NSInteger>(kit::longLongValue(item.substr(1))) - 1;
    }
    if (auto* popUp = dynamic_cast<kit::NSPopUpButton*>(view)) {
        // Positions are checked against the item count: with three items "#3" gives 2 and passes,
        // while "#4" gives 3 and counts as not found.
        kit::NSInteger index =
            number ? (*number >= 0 && *number < popUp->numberOfItems() ? *number
                                                                       : kit::NSNotFoundIndex)
                   : popUp->indexOfItemWithTitle(item);
        if (index == kit::NSNotFoundIndex) {
            session.fail(reference + " has no item " + quoted(item) +
                         " (items: " + titleList(popUp->itemTitles()) + ")");
        }
        if (!session.input().pick(*popUp, index)) {
            session.fail(reference + " is disabled");
        }
        return;
    }
    if (auto* combo = dynamic_cast<kit::NSComboBox*>(view)) {
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < combo->objectValues().size(); ++i) {
            titles.push_back(combo->objectValues()[i].stringValue());
            // The first match wins when titles repeat. A number out of range equals no index, so
            // the loop runs out with all titles gathered for the message.
            if (number ? *number == static_cast<kit::NSInteger>(i) : titles.back() == item) {
                if (!session.input().pick(*combo, static_cast<kit::NSInteger>(i))) {
                    session.fail(reference + " is disabled");
                }
                return;
            }
        }
        session.fail(reference + " has no item " + quoted(item) + " (items: " + titleList(titles) +
                     ")");
    }
    session.fail(reference + " is neither a pop-up nor a combo box");
}

}  // namespace host
