/*
 * Turns the words of a script line into views, and windows and titles into message text.
 * shownViews and allViews flatten a view tree into a list, parents before their contents;
 * byReference searches such a list, whose order decides between equal matches. No state is kept
 * between calls.
 */
#include "sessions/ViewFinding.h"

#include <algorithm>

#include "host/PPSPUIControl.h"
#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSString.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

namespace {

// Tests the two marked forms. "#-5" checks the digits "5", then compares the tag with -5; "#-" and
// "#x" have no valid digits and match nothing.
bool matches(kit::NSView* view, const std::string& reference) {
    if (reference.size() > 1 && reference[0] == '#') {
        std::string digits = reference.substr(reference[1] == '-' ? 2 : 1);
        return isRowNumber(digits) &&
               view->tag() == static_cast<kit::NSInteger>(kit::longLongValue(reference.substr(1)));
    }
    if (reference.size() > 1 && reference[0] == '@') {
        return view->identifier() == reference.substr(1);
    }
    return false;
}

}  // namespace

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string titleList(const std::vector<std::string>& titles) {
    std::string out;
    for (const std::string& t : titles) {
        // Even an empty title adds two quotes, so an empty out means that no title has been added
        // yet.
        out += (out.empty() ? "" : ", ") + quoted(t);
    }
    return out.empty() ? "none" : out;
}

std::string windowName(const kit::NSWindow& window) {
    std::string out = quoted(window.title());
    if (!window.identifier().empty()) {
        out += " [" + window.identifier() + "]";
    }
    return out;
}

// A missing content view, a missing view and a view that is no text field all give the same empty
// text.
std::string fieldText(kit::NSWindow& window, const char* identifier) {
    if (window.contentView() == nullptr) {
        return {};
    }
    kit::NSView* view = window.contentView()->viewWithIdentifier(identifier);
    auto* field = dynamic_cast<kit::NSTextField*>(view);
    return field != nullptr ? field->stringValue() : std::string();
}

bool isAlert(const kit::NSWindow& window) {
    return window.identifier() == kit::NSAlertPanelIdentifier;
}

// At most nine digits, so the largest value, 999999999, fits a 32-bit integer. Signs and blanks
// are refused; "0" passes, and playSelect checks the range itself.
bool isRowNumber(const std::string& s) {
    return !s.empty() && s.size() < 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Appends to out without clearing it. The starting view is neither added nor tested for being
// hidden.
void shownViews(kit::NSView* view, std::vector<kit::NSView*>& out) {
    if (view == nullptr) {
        return;
    }
    for (kit::NSView* subview : view->subviews()) {
        if (subview->isHidden()) {
            continue;
        }
        out.push_back(subview);
        shownViews(subview, out);
    }
}

void allViews(kit::NSView* view, std::vector<kit::NSView*>& out) {
    std::vector<kit::NSView*> below;
    // The pages are taken from the items, because the subviews would give just the selected page.
    if (auto* tabs = dynamic_cast<kit::NSTabView*>(view)) {
        for (kit::NSTabViewItem* item : tabs->tabViewItems()) {
            if (item->view() != nullptr) {
                below.push_back(item->view());
            }
        }
    } else {
        below = view->subviews();
    }
    for (kit::NSView* subview : below) {
        out.push_back(subview);
        allViews(subview, out);
    }
}

kit::NSView* byReference(const std::vector<kit::NSView*>& views, const std::string& reference) {
    // An empty name would match every view without a title or identifier.
    if (reference.empty()) {
        return nullptr;
    }
    // A marked reference never falls back to names: a button titled "#1" is not found by that
    // title.
    if (reference.size() > 1 && (reference[0] == '#' || reference[0] == '@')) {
        for (kit::NSView* v : views) {
            if (matches(v, reference)) {
                return v;
            }
        }
        return nullptr;
    }
    // A name: a print-option control's keyword or the title shown beside it, else a button's
    // title, else an identifier.
    for (kit::NSView* v : views) {
        auto* control = dynamic_cast<PPSPUIControl*>(v);
        if (control != nullptr && control->mainKeyword() == reference) {
            return v;
        }
    }
    // A pass covers the whole list before the next begins, so a keyword late in the list beats a
    // title early in it.
    for (kit::NSView* v : views) {
        auto* control = dynamic_cast<PPSPUIControl*>(v);
        if (control != nullptr && control->shownTitle() == reference) {
            return v;
        }
    }
    for (kit::NSView* v : views) {
        auto* button = dynamic_cast<kit::NSButton*>(v);
        // A pop-up button is a button too, but its title follows the chosen item and so is no
        // lasting name.
        if (button != nullptr && dynamic_cast<kit::NSPopUpButton*>(v) == nullptr &&
            button->title() == reference) {
            return v;
        }
    }
    for (kit::NSView* v : views) {
        if (v->identifier() == reference) {
            return v;
        }
    }
    return nullptr;
}

}  // namespace host
