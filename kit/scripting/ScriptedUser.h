#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSModalSession.h"

namespace kit {

class NSWindow;
class NSView;

// A failed script: it ran out while a window was open, met a window it did not expect, or could
// not do a step (no such control, a disabled one). The message names the windows involved.
// Not a toolkit exception (kit::Exception), so handlers that drop toolkit exceptions let it
// pass to the test.
class ScriptFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Which window a step expects: by title, by name (NSWindow::identifier, a nib's windows carry
// the nib's name), an alert panel (optionally with a title), or any window.
class WindowSpec {
  public:
    static WindowSpec titled(std::string title);
    static WindowSpec named(std::string identifier);
    static WindowSpec alert(std::optional<std::string> title = std::nullopt);
    static WindowSpec any();

    bool matches(const NSWindow& window) const;
    std::string description() const;

  private:
    enum class Kind { Title, Name, Alert, Any };
    Kind _kind = Kind::Any;
    std::optional<std::string> _text;
};

// Which control of the window a step acts on: by tag, by title (buttons), or by identifier.
// Only controls a person can see are found (hidden views and unselected tab pages are not).
class ControlSpec {
  public:
    static ControlSpec tag(NSInteger tag);
    static ControlSpec title(std::string title);
    static ControlSpec identifier(std::string identifier);

    // The first shown view of the window matching the spec, or nullptr; with `accept`, the
    // first that also passes it (a step that clicks a button looks for buttons only).
    NSView* find(const NSWindow& window) const;
    NSView* find(const NSWindow& window, const std::function<bool(const NSView&)>& accept) const;
    std::string description() const;

  private:
    enum class Kind { Tag, Title, Identifier };
    Kind _kind = Kind::Tag;
    NSInteger _tag = 0;
    std::string _text;
};

// An item of a pop-up button or combo box: by index or by title (plain text).
class ItemSpec {
  public:
    static ItemSpec index(NSInteger index);
    static ItemSpec title(std::string title);
    std::string description() const;
    const std::optional<NSInteger>& byIndex() const { return _index; }
    const std::optional<std::string>& byTitle() const { return _title; }

  private:
    std::optional<NSInteger> _index;
    std::optional<std::string> _title;
};

enum class AlertAnswer { Default, Alternate, Other };
enum class StepperDirection { Up, Down };
// How typed text is committed: Return (sends the action), or by moving the focus away
// (makeFirstResponder with nothing; sends only where the field sends on end editing), or not
// at all (the text stays in editing).
enum class Commit { Return, EndEditing, None };

// The scripted user: a modal driver that plays a queue of steps. Each step names the window it
// expects and acts there. Steps are taken in order as modal runs need them; a nested run (an
// alert raised by a click) takes the steps that follow.
//
//     kit::ScriptedUser user;
//     user.typeText(WindowSpec::named("CMYKWindow"), ControlSpec::tag(3), "12")
//         .clickButton(WindowSpec::named("CMYKWindow"), ControlSpec::tag(1));
//     user.install();
//     dialog.runModal(nullptr);
//     EXPECT_TRUE(user.finished());
//
// A run whose window is open when no step is left, or whose window the next step does not
// expect, fails at once with ScriptFailure naming both windows; so does a step that cannot be
// done. Nothing waits, so nothing hangs. The first failure is also kept (failure()) in case
// code under test swallows exceptions it should not.
class ScriptedUser : public NSModalDriver {
  public:
    using Callback = std::function<void(NSWindow& window)>;

    ScriptedUser();
    ~ScriptedUser() override;  // uninstalls itself
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // Installs this user as the shared application's modal driver / removes it.
    void install();
    void uninstall();

    // Steps.
    ScriptedUser& clickButton(WindowSpec window, ControlSpec button);
    // Types into a text field or combo box (the text replaces the field's text) and commits.
    ScriptedUser& typeText(WindowSpec window, ControlSpec field, std::string text,
                           Commit commit = Commit::Return);
    // Picks an item of a pop-up button or combo box (sends its action).
    ScriptedUser& pickItem(WindowSpec window, ControlSpec control, ItemSpec item);
    ScriptedUser& clickStepper(WindowSpec window, ControlSpec stepper, StepperDirection dir);
    // Clicks a row of a table view (found by tag or identifier).
    ScriptedUser& selectRow(WindowSpec window, ControlSpec table, NSInteger row);
    // Clicks the alert's button by its answer or by its title.
    ScriptedUser& answerAlert(AlertAnswer answer, std::optional<std::string> title = std::nullopt);
    ScriptedUser& answerAlert(std::string buttonTitle,
                              std::optional<std::string> title = std::nullopt);
    // Runs the callback in the window (to look at state mid-dialog, or to act in a way no
    // other step covers); the description names the step in messages.
    ScriptedUser& perform(WindowSpec window, std::string description, Callback callback);
    // Expects the window and does nothing there (the run then needs a further step).
    ScriptedUser& expectWindow(WindowSpec window);

    // All steps have been played.
    bool finished() const { return _next >= _steps.size(); }
    std::size_t remainingSteps() const { return _steps.size() - _next; }
    // The steps played, one line each ("SelectWindow: click button tag 1").
    const std::vector<std::string>& transcript() const { return _transcript; }
    // The first failure's message, if any.
    const std::optional<std::string>& failure() const { return _failure; }

    void runModalSession(NSModalSession& session) override;

  private:
    struct Step {
        WindowSpec window;
        std::string description;
        Callback action;
    };
    ScriptedUser& add(WindowSpec window, std::string description, Callback action);
    [[noreturn]] void fail(const std::string& message);

    std::vector<Step> _steps;
    std::size_t _next = 0;
    std::vector<std::string> _transcript;
    std::optional<std::string> _failure;
    bool _installed = false;
};

}  // namespace kit
