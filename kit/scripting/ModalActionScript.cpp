/*
 * Plays a prepared list of user actions against the windows of modal runs. The builder methods
 * each queue a step made of a window matcher, a description and a callback; nothing touches a
 * control until runModalSession plays the steps strictly in the order they were added. Once
 * installed as the application's modal driver, the script takes one step per turn of the loop and
 * checks that the open window is the one the step expects. Callbacks look their control up at play
 * time, so it need not exist while the script is being built. Whatever does not fit goes through
 * fail, which throws and so ends the run.
 */
#include "kit/scripting/ModalActionScript.h"

#include <algorithm>

#include "kit/appkit/AppKit.h"

namespace kit {

ModalActionScript::ModalActionScript() = default;

// The application holds a bare pointer to this script while it is installed, so the pointer has to
// be withdrawn before the object goes.
ModalActionScript::~ModalActionScript() { uninstall(); }

void ModalActionScript::install() {
    NSApplication::sharedApplication().setModalDriver(this);
    _installed = true;
}

// The driver is cleared only while it is still this script, so one installed later by someone else
// stays in place. A second call does nothing, which lets the destructor follow an explicit
// uninstall.
void ModalActionScript::uninstall() {
    if (_installed && NSApplication::sharedApplication().modalDriver() == this) {
        NSApplication::sharedApplication().setModalDriver(nullptr);
    }
    _installed = false;
}

// Never returns: the callbacks count on the throw when they use a pointer right after its null
// check. Only the first message is kept in _failure, so a later failure does not hide the one that
// came first.
void ModalActionScript::fail(const std::string& message) {
    if (!_failure) _failure = message;
    throw ScriptFailure(message);
}

ModalActionScript& ModalActionScript::add(WindowMatcher window, std::string description,
                                          Callback action) {
    _steps.push_back(Step{std::move(window), std::move(description), std::move(action)});
    return *this;
}

namespace {

// The type test is handed to the search itself, so a view of another class that shares the tag or
// title is passed over and the search goes on. Casting the first match afterwards would give
// nullptr in that case.
template <class T>
T* findControl(const NSWindow& window, const ControlMatcher& specifier) {
    return dynamic_cast<T*>(specifier.find(
        window, [](const NSView& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
}

}  // namespace

ModalActionScript& ModalActionScript::clickButton(WindowMatcher window, ControlMatcher button) {
    // The text is built before `button` is moved into the callback, and `what` is copied because
    // both the step and its failure messages need it. The callback also captures `this`, so the
    // script must outlive its steps and stay at the same address.
    std::string what = "click the button with " + button.description();
    return add(std::move(window), what, [this, button = std::move(button), what](NSWindow& w) {
        auto* b = findControl<NSButton>(w, button);
        if (b == nullptr) fail(what + ": no such button is shown in the window " + w.description());
        if (!b->performClick())
            fail(what + ": the button is disabled in the window " + w.description());
    });
}

ModalActionScript& ModalActionScript::typeText(WindowMatcher window, ControlMatcher field,
                                               std::string text, Commit commit) {
    std::string what = "type \"" + text + "\" into the field with " + field.description();
    return add(
        std::move(window), what,
        [this, field = std::move(field), text = std::move(text), commit, what](NSWindow& w) {
            auto* f = findControl<NSTextField>(w, field);
            if (f == nullptr)
                fail(what + ": no such field is shown in the window " + w.description());
            if (!f->typeText(text)) {
                fail(what +
                     ": the field takes no typing (disabled or not editable) in the window " +
                     w.description());
            }
            // Return commits through the field, EndEditing takes the focus away from it through
            // the window, and None leaves the edit open for a later step.
            switch (commit) {
                case Commit::Return: f->commitEditing(); break;
                case Commit::EndEditing: w.makeFirstResponder(nullptr); break;
                case Commit::None: break;
            }
        });
}

ModalActionScript& ModalActionScript::pickItem(WindowMatcher window, ControlMatcher control,
                                               ItemMatcher item) {
    std::string what =
        "pick " + item.description() + " of the control with " + control.description();
    return add(
        std::move(window), what,
        [this, control = std::move(control), item = std::move(item), what](NSWindow& w) {
            // One search accepts both classes, so the first shown match of either kind wins. A
            // null result fails both casts below and reaches the last fail.
            NSView* view = control.find(w, [](const NSView& v) {
                return dynamic_cast<const NSPopUpButton*>(&v) != nullptr ||
                       dynamic_cast<const NSComboBox*>(&v) != nullptr;
            });
            if (auto* popup = dynamic_cast<NSPopUpButton*>(view)) {
                // A title is read only when there is no index, and without a check, so an item
                // must carry one of the two.
                NSInteger index =
                    item.byIndex() ? *item.byIndex() : popup->indexOfItemWithTitle(*item.byTitle());
                // Indexes count from 0: with 3 items, 0 to 2 pass and 3 fails. An index the caller
                // gave and one found by title go through the same test.
                if (index < 0 || index >= popup->numberOfItems()) {
                    fail(what + ": the pop-up button has no such item in the window " +
                         w.description());
                }
                if (!popup->pickItemAtIndex(index)) {
                    fail(what + ": the pop-up button or item is disabled in the window " +
                         w.description());
                }
                return;
            }
            if (auto* combo = dynamic_cast<NSComboBox*>(view)) {
                NSInteger index = NSNotFoundIndex;
                if (item.byIndex()) {
                    index = *item.byIndex();
                } else {
                    index = combo->indexOfItemWithObjectValue(ObjectValue(*item.byTitle()));
                }
                if (index < 0 || index >= combo->numberOfItems()) {
                    fail(what + ": the combo box has no such item in the window " +
                         w.description());
                }
                if (!combo->pickItemAtIndex(index)) {
                    fail(what + ": the combo box is disabled in the window " + w.description());
                }
                return;
            }
            fail(what + ": no such pop-up button or combo box is shown in the window " +
                 w.description());
        });
}

ModalActionScript& ModalActionScript::clickStepper(WindowMatcher window, ControlMatcher stepper,
                                                   StepperDirection dir) {
    std::string what = std::string("click ") + (dir == StepperDirection::Up ? "up" : "down") +
                       " on the stepper with " + stepper.description();
    return add(std::move(window), what,
               [this, stepper = std::move(stepper), dir, what](NSWindow& w) {
                   auto* s = findControl<NSStepper>(w, stepper);
                   if (s == nullptr)
                       fail(what + ": no such stepper is shown in the window " + w.description());
                   bool done = dir == StepperDirection::Up ? s->clickUp() : s->clickDown();
                   if (!done)
                       fail(what + ": the stepper is disabled in the window " + w.description());
               });
}

ModalActionScript& ModalActionScript::selectRow(WindowMatcher window, ControlMatcher table,
                                                NSInteger row) {
    std::string what =
        "select row " + std::to_string(row) + " of the table with " + table.description();
    return add(std::move(window), what, [this, table = std::move(table), row, what](NSWindow& w) {
        auto* t = findControl<NSTableView>(w, table);
        if (t == nullptr) fail(what + ": no such table is shown in the window " + w.description());
        // Rows count from 0, so in a table of 3 rows the last is 2, and asking for row 3 fails
        // with a message giving the count of 3.
        if (row < 0 || row >= t->numberOfRows()) {
            fail(what + ": the table has " + std::to_string(t->numberOfRows()) +
                 " rows in the window " + w.description());
        }
        if (!t->clickRow(row))
            fail(what + ": the table is disabled in the window " + w.description());
    });
}

ModalActionScript& ModalActionScript::answerAlert(AlertAnswer answer,
                                                  std::optional<std::string> title) {
    // The alert's buttons are found by tag, the tag being the return code of the answer, so this
    // works whatever their titles say.
    NSInteger tag = answer == AlertAnswer::Default     ? NSAlertDefaultReturn
                    : answer == AlertAnswer::Alternate ? NSAlertAlternateReturn
                                                       : NSAlertOtherReturn;
    const char* name = answer == AlertAnswer::Default     ? "default"
                       : answer == AlertAnswer::Alternate ? "alternate"
                                                          : "other";
    std::string what = std::string("answer the alert with its ") + name + " button";
    return add(WindowMatcher::alert(std::move(title)), what, [this, tag, what](NSWindow& w) {
        auto* b = findControl<NSButton>(w, ControlMatcher::tag(tag));
        if (b == nullptr) fail(what + ": the alert " + w.description() + " has no such button");
        b->performClick();
    });
}

ModalActionScript& ModalActionScript::answerAlert(std::string buttonTitle,
                                                  std::optional<std::string> title) {
    std::string what = "answer the alert with the button \"" + buttonTitle + "\"";
    return add(WindowMatcher::alert(std::move(title)), what,
               [this, buttonTitle = std::move(buttonTitle), what](NSWindow& w) {
                   auto* b = findControl<NSButton>(w, ControlMatcher::title(buttonTitle));
                   if (b == nullptr)
                       fail(what + ": the alert " + w.description() + " has no such button");
                   b->performClick();
               });
}

ModalActionScript& ModalActionScript::perform(WindowMatcher window, std::string description,
                                              Callback callback) {
    return add(std::move(window), std::move(description), std::move(callback));
}

ModalActionScript& ModalActionScript::expectWindow(WindowMatcher window) {
    std::string what = "expect " + window.description();
    // The empty action still uses up a step: the matching is done by runModalSession, which then
    // goes on to the next step, for the same window if the run is not stopped.
    return add(std::move(window), what, [](NSWindow&) {});
}

void ModalActionScript::runModalSession(NSModalSession& session) {
    NSWindow* window = session.window();
    while (!session.isStopped()) {
        // The window may have gone away inside a step; nothing can act there any more.
        const auto& windows = NSApplication::sharedApplication().windows();
        // The pointer is only compared with the application's windows, never followed, until it is
        // known to be among them. A step that both closes the window and stops the run ends the
        // loop before this test.
        if (std::find(windows.begin(), windows.end(), window) == windows.end()) {
            fail("the window of a modal run went away before the run was stopped");
        }
        if (finished()) {
            // The window where the script last acted tells which step should have closed it.
            fail("the script ran out of steps while the window " + window->description() +
                 " is open in a modal run (no step is left for it; " +
                 (_transcript.empty() ? std::string("no step was played")
                                      : "the last step played: " + _transcript.back()) +
                 ")");
        }
        // This reference points into _steps and must not be used once the action has started,
        // since adding a step may move the elements.
        Step& step = _steps[_next];
        // A mismatch fails at once; no later step is tried. The message counts from 1, so _next 0
        // is reported as step 1.
        if (!step.window.matches(*window)) {
            fail("step " + std::to_string(_next + 1) + " (" + step.description + ") expects " +
                 step.window.description() + ", but the window " + window->description() +
                 " is open");
        }
        // The step counts as played before its action runs, so a modal run that the action opens
        // and this script drives starts with the following step instead of repeating this one.
        ++_next;
        // Recorded ahead of the action, while the window can still be described; the action may
        // close it.
        _transcript.push_back(window->description() + ": " + step.description);
        Callback action = step.action;  // steps may be added while it runs
        action(*window);
    }
}

}  // namespace kit
