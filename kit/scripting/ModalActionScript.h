#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSModalSession.h"
#include "kit/scripting/ControlMatcher.h"
#include "kit/scripting/ItemMatcher.h"
#include "kit/scripting/ScriptFailure.h"
#include "kit/scripting/WindowMatcher.h"

namespace kit {

class NSWindow;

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
//     kit::ModalActionScript user;
//     user.typeText(WindowMatcher::named("CMYKWindow"), ControlMatcher::tag(3), "12")
//         .clickButton(WindowMatcher::named("CMYKWindow"), ControlMatcher::tag(1));
//     user.install();
//     dialog.runModal(nullptr);
//     EXPECT_TRUE(user.finished());
//
// A run whose window is open when no step is left fails at once with ScriptFailure naming that
// window and the window of the last step played; a run whose window the next step does not
// expect fails naming both the expected and the open window; so does a step that cannot be
// done, naming its window. Nothing waits, so nothing hangs. The first failure is also kept
// (failure()) in case code under test swallows exceptions it should not.
class ModalActionScript : public NSModalDriver {
  public:
    using Callback = std::function<void(NSWindow& window)>;

    ModalActionScript();
    ~ModalActionScript() override;  // uninstalls itself
    ModalActionScript(const ModalActionScript&) = delete;
    ModalActionScript& operator=(const ModalActionScript&) = delete;

    // Installs this user as the shared application's modal driver / removes it.
    void install();
    void uninstall();

    // Steps.
    ModalActionScript& clickButton(WindowMatcher window, ControlMatcher button);
    // Types into a text field or combo box (the text replaces the field's text) and commits.
    ModalActionScript& typeText(WindowMatcher window, ControlMatcher field, std::string text,
                                Commit commit = Commit::Return);
    // Picks an item of a pop-up button or combo box (sends its action).
    ModalActionScript& pickItem(WindowMatcher window, ControlMatcher control, ItemMatcher item);
    ModalActionScript& clickStepper(WindowMatcher window, ControlMatcher stepper,
                                    StepperDirection dir);
    // Clicks a row of a table view (found by tag or identifier).
    ModalActionScript& selectRow(WindowMatcher window, ControlMatcher table, NSInteger row);
    // Clicks the alert's button by its answer or by its title.
    ModalActionScript& answerAlert(AlertAnswer answer,
                                   std::optional<std::string> title = std::nullopt);
    ModalActionScript& answerAlert(std::string buttonTitle,
                                   std::optional<std::string> title = std::nullopt);
    // Runs the callback in the window (to look at state mid-dialog, or to act in a way no
    // other step covers); the description names the step in messages.
    ModalActionScript& perform(WindowMatcher window, std::string description, Callback callback);
    // Expects the window and does nothing there (the run then needs a further step).
    ModalActionScript& expectWindow(WindowMatcher window);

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
        WindowMatcher window;
        std::string description;
        Callback action;
    };
    ModalActionScript& add(WindowMatcher window, std::string description, Callback action);
    [[noreturn]] void fail(const std::string& message);

    std::vector<Step> _steps;
    std::size_t _next = 0;
    std::vector<std::string> _transcript;
    std::optional<std::string> _failure;
    bool _installed = false;
};

}  // namespace kit
