// The CMYK adjustment dialog on the bundle's real nib, run by the scripted user: backup at
// opening, restore and announcement on Cancel, the K reset rule.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "host/OptionStore.h"
#include "host/PPSPUIControl.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/NibClassRegistry.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/cmyk/CMYKWindowController.h"
#include "tests/plugin/pane/PaneTestSupport.h"
#include "tests/support/RecordingHost.h"

namespace pane_test {
namespace {

using colorpane_test::RecordingHost;
using colorpane_test::RecordingPPSPUI;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::CMYKWindowController;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUI;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using kit::ControlMatcher;
using kit::WindowMatcher;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Value = std::optional<std::string>;

// Drives the dialog through a scripted user and judges it by three traces: the option values, the
// notifications collected by Posts, and the calls counted in the recording controls. In
// CMYKDialogTest, create() loads the nib and has the host bind the controls, and run() then plays
// the changes and one button click inside runModal. Values live in host.values there, so tests
// prepare them before create() or change them between steps. The last test swaps in the host's
// PPSPUIControl with an OptionStore, to cover text still being edited when the dialog closes.
const char* const kQPG = "CmykQuickProfileGeneration";
const char* const kKP = "CmykKPreservation";
const char* const kKReset = "CmykKReset";
const char* const kK100Reset = "CmykK100Reset";

// The using-declarations only widen access to the two button outlets, so tests can read their
// titles and tags. Behaviour stays that of CMYKWindowController.
class CMYKDialogProbe : public CMYKWindowController {
  public:
    using CMYKWindowController::_cmykCancel;
    using CMYKWindowController::_cmykOk;
};

class CMYKDialogTest : public CleanProcessState {
  protected:
    void SetUp() override {
        CleanProcessState::SetUp();
        // Has to precede create(): the nib must instantiate RecordingPPSPUI, or the dynamic_casts
        // in control() and setCount() yield null.
        RecordingPPSPUI::registerWithNibLoader();
        bundle = openBuiltBundle();
        // QPG "False" with K preservation "True" is a combination in which the K reset rule
        // enables both reset options, so tests start from the enabled state.
        host.values = {{kQPG, "False"}, {kKP, "True"}, {kKReset, "False"}, {kK100Reset, "True"}};
    }
    void TearDown() override {
        // The dialog was handed raw pointers to the bundle and the host, so it goes first, while
        // both still exist and before the base class cleans up.
        dialog.reset();
        CleanProcessState::TearDown();
    }
    // Creates the dialog as the pane does, then lets the host bind its controls.
    void create() {
        dialog = std::make_unique<CMYKDialogProbe>();
        // A failed ASSERT here leaves create() only, not the test that called it. The binding
        // below needs the control list that initialisation fills.
        ASSERT_EQ(dialog->initWithBundle(bundle.get(), &host), dialog.get());
        host.bindControls(dialog->getListPPSPUI());
    }
    RecordingPPSPUI* control(const std::string& keyword) const {
        // An unknown keyword throws from at(), while a control of another class comes back as
        // null.
        return dynamic_cast<RecordingPPSPUI*>(dialog->getListPPSPUI().at(keyword));
    }
    // Adds up the string values set on the listed controls by the dialog. Changes made through
    // userSetsValue are not counted, which is why the OK test can expect 0 after a user's change.
    int setCount() const {
        int n = 0;
        for (const auto& [key, c] : dialog->getListPPSPUI()) {
            n += dynamic_cast<RecordingPPSPUI*>(c)->setStringValueCount;
        }
        return n;
    }
    // Runs the dialog: the person changes the options given, then presses the button.
    kit::NSInteger run(const std::map<std::string, std::string>& changes, const std::string& button,
                       Posts* posts = nullptr, size_t* postsByUser = nullptr) {
        kit::ModalActionScript user;
        // The step runs while the window is modal. Its lambda captures locals by reference, which
        // holds because runModal returns before this function does.
        user.perform(WindowMatcher::named("CMYKWindow"), "change options",
                     [&](kit::NSWindow&) {
                         // A std::map iterates in key order, not in the order the caller wrote, so
                         // CmykKPreservation is changed before CmykQuickProfileGeneration.
                         for (const auto& [key, value] : changes) {
                             EXPECT_TRUE(control(key)->userSetsValue(value)) << key;
                         }
                         // Counted after the last change and before the button click, so posts
                         // from this index on come from the dialog closing. Both pointers must be
                         // given, otherwise nothing is counted.
                         if (posts != nullptr && postsByUser != nullptr) {
                             *postsByUser = posts->names().size();
                         }
                     })
            .clickButton(WindowMatcher::named("CMYKWindow"), ControlMatcher::title(button));
        // The script must be in place before runModal, which does not return until the dialog is
        // closed, here by the scripted click.
        user.install();
        const kit::NSInteger result = dialog->runModal(nullptr);
        EXPECT_TRUE(user.finished());
        return result;
    }
    std::string text(const std::string& key) const {
        return bundle->localizedStringForKey(key, "", "");
    }

    // Members are destroyed in reverse order, so keep the dialog declared after the bundle and
    // host it points to.
    std::unique_ptr<kit::NSBundle> bundle;
    RecordingHost host;
    std::unique_ptr<CMYKDialogProbe> dialog;
};

TEST_F(CMYKDialogTest, CreationBindsTheFourControlsAndLocalisesTheWindow) {
    create();
    std::vector<std::string> keys;
    for (const auto& [key, c] : dialog->getListPPSPUI()) {
        keys.push_back(key);
        auto* recording = dynamic_cast<RecordingPPSPUI*>(c);
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(recording->mainKeyword(), key);
        // One description and one update for each control: a second would mean that initialisation
        // or binding ran twice.
        EXPECT_EQ(recording->setControlDictionaryCount, 1);
        EXPECT_EQ(recording->description, bundleDescriptions().at(key));
        EXPECT_EQ(recording->descriptionBundle, bundle.get());
        EXPECT_EQ(recording->updateControlCount, 1);
    }
    EXPECT_THAT(keys, ::testing::UnorderedElementsAre(kQPG, kKP, kKReset, kK100Reset));
    EXPECT_EQ(dialog->window()->title(), text("CMYKWindowController"));
    EXPECT_EQ(dialog->_cmykOk->title(), text("LABEL_OK"));
    EXPECT_EQ(dialog->_cmykCancel->title(), text("LABEL_CANCEL"));
    // runModal returns the tag of the pressed button. Cancel must therefore be 0 and OK anything
    // else, which the results checked in the tests below rely on.
    EXPECT_EQ(dialog->_cmykCancel->tag(), 0);
    EXPECT_NE(dialog->_cmykOk->tag(), 0);
    auto& centre = kit::NSNotificationCenter::defaultCenter();
    // Only the two options that the K reset rule reads are observed. The total of 2 rules out
    // registrations under other names, such as the reset options themselves.
    EXPECT_EQ(centre.registrationCount(dialog.get()), 2u);
    EXPECT_EQ(centre.registrationCount(dialog.get(), kQPG), 1u);
    EXPECT_EQ(centre.registrationCount(dialog.get(), kKP), 1u);
}

TEST_F(CMYKDialogTest, CancelRestoresAndAnnouncesAfterEveryValueIsBack) {
    create();
    // What a follower of the options sees at each announcement.
    Posts posts({kQPG, kKP, kKReset, kK100Reset},
                [&] { return host.values[kQPG] + "/" + host.values[kKP]; });
    // Marks where the user's posts end and the dialog's begin.
    size_t byUser = 0;
    const kit::NSInteger result =
        run({{kKP, "False"}, {kQPG, "True"}}, text("LABEL_CANCEL"), &posts, &byUser);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host.values[kKP], "True");
    EXPECT_EQ(host.values[kQPG], "False");
    // The dialog's own announcements follow the user's two; each sees the whole restored state.
    ASSERT_EQ(byUser, 2u);
    // Skips the user's two posts. The order of the remaining two is left open, since only the
    // state seen at each matters.
    std::vector<std::string> restored(posts.names().begin() + 2, posts.names().end());
    EXPECT_THAT(restored, ::testing::UnorderedElementsAre(kKP, kQPG));
    // The user's changes take the state from "False/True" to "False/False" and then "True/False".
    // Announcing each option as soon as it was put back would show a half-restored state here,
    // such as "True/True"; both must be set before the first announcement.
    EXPECT_EQ(posts.seen()[2], "False/True");
    EXPECT_EQ(posts.seen()[3], "False/True");
    // The K reset rule ran on the restored values: QPG off and K kept enable both.
    EXPECT_TRUE(control(kKReset)->isEnabled());
    // The user's changes had disabled both options, so finding them enabled shows that the rule
    // ran again after the restore.
    EXPECT_TRUE(control(kK100Reset)->isEnabled());
    // Cancel empties the backup, whereas OK leaves it in place until the next opening.
    EXPECT_THAT(dialog->backupSettings(), IsEmpty());
    EXPECT_FALSE(dialog->window()->isVisible());
}

TEST_F(CMYKDialogTest, CancelWithoutChangesSetsAndAnnouncesNothing) {
    create();
    Posts posts({kQPG, kKP, kKReset, kK100Reset});
    EXPECT_EQ(run({}, text("LABEL_CANCEL")), 0);
    // Cancel compares each saved value with the current one and sets only those that differ, so an
    // untouched dialog causes no needless notifications.
    EXPECT_EQ(setCount(), 0);
    EXPECT_THAT(posts.names(), IsEmpty());
}

TEST_F(CMYKDialogTest, OKKeepsTheChangesAndTheNextOpeningSavesThem) {
    create();
    Posts posts({kQPG, kKP, kKReset, kK100Reset});
    EXPECT_EQ(run({{kKP, "False"}}, text("LABEL_OK")), dialog->_cmykOk->tag());
    EXPECT_EQ(host.values[kKP], "False");
    EXPECT_EQ(setCount(), 0);
    EXPECT_THAT(posts.names(), ElementsAre(kKP));  // the user's change only
    // OK does not refresh the backup: it still holds the value from opening, although the option
    // itself is now "False".
    EXPECT_EQ(dialog->backupSettings().at(kKP), "True");

    // Opened again and cancelled: the value OK kept is what comes back.
    EXPECT_EQ(run({{kKP, "True"}}, text("LABEL_CANCEL")), 0);
    // The second opening saved "False" and the user then chose "True". A backup left over from the
    // first opening would have put back "True" instead.
    EXPECT_EQ(host.values[kKP], "False");
}

TEST_F(CMYKDialogTest, EmptyAndMissingValuesAtCancel) {
    host.values[kKReset] = "";      // saved as "" and still "" at Cancel: not touched
    host.values.erase(kK100Reset);  // saved as "" and missing at Cancel: set to "", announced
    create();
    Posts posts({kQPG, kKP, kKReset, kK100Reset});
    EXPECT_EQ(run({}, text("LABEL_CANCEL")), 0);
    EXPECT_THAT(posts.names(), ElementsAre(kK100Reset));
    // at() is used because operator[] would insert an empty string for a missing key and make this
    // check pass without the dialog having set anything.
    EXPECT_EQ(host.values.at(kK100Reset), "");
    EXPECT_EQ(control(kKReset)->setStringValueCount, 0);
    EXPECT_EQ(host.values.at(kKReset), "");
}

TEST_F(CMYKDialogTest, KResetOptionsFollowQuickProfileAndKPreservation) {
    create();
    // An empty optional stands for an option the host does not have. The pair is enabled unless
    // QPG is missing or exactly "True", or K preservation is missing or exactly "False". Matching
    // is case-sensitive, so "true" with "false" enables, and two empty strings do as well.
    const struct {
        Value qpg;
        Value kp;
        bool enabled;
    } cases[] = {
        {"False", "True", true},        {"Off", "On", true},       {"True", "True", false},
        {"True", "False", false},       {"False", "False", false}, {std::nullopt, "True", false},
        {"False", std::nullopt, false}, {"true", "false", true},   {"", "", true},
    };
    // Either option's notification must apply the whole rule, so all nine cases run once per
    // trigger, eighteen in total.
    for (const char* trigger : {kQPG, kKP}) {
        for (const auto& c : cases) {
            for (const auto& [key, v] : {std::pair{kQPG, c.qpg}, std::pair{kKP, c.kp}}) {
                if (v) {
                    // Writing to the map directly posts nothing, so the rule does not run until
                    // the explicit notification below.
                    host.values[key] = *v;
                } else {
                    host.values.erase(key);
                }
            }
            // Starts from the opposite state, so a handler that did nothing would fail every case.
            control(kKReset)->setEnabled(!c.enabled);
            control(kK100Reset)->setEnabled(!c.enabled);
            kit::NSNotificationCenter::defaultCenter().postNotificationName(trigger, nullptr);
            const std::string what =
                std::string(trigger) + ": " + c.qpg.value_or("-") + ", " + c.kp.value_or("-");
            EXPECT_EQ(control(kKReset)->isEnabled(), c.enabled) << what;
            EXPECT_EQ(control(kK100Reset)->isEnabled(), c.enabled) << what;
        }
    }
}

TEST_F(CMYKDialogTest, CreationAndOpeningDoNotRunTheKResetRule) {
    // With QPG "True" the rule would disable the reset options, so running it at creation or
    // opening would leave a recorded call.
    host.values[kQPG] = "True";
    create();
    EXPECT_TRUE(control(kKReset)->enabledCalls.empty());
    run({}, text("LABEL_OK"));
    EXPECT_TRUE(control(kKReset)->enabledCalls.empty());
}

// Child controls are saved and restored with their parents, under their own keywords.
TEST_F(CMYKDialogTest, ChildControlsAreSavedRestoredAndFound) {
    TempDir dir;
    kit::NSDictionary descriptions = bundleDescriptions();
    // Nests a child control under K preservation in a copy of the bundle's descriptions. The copy
    // is written to a temporary file and given to the host before create(), so that initialisation
    // finds it.
    descriptions[kKP].dictionary()->insert(
        {"Children", kit::NSArray{kit::NSDictionary{{"MainKeyword", "CmykKPreservationLevel"}}}});
    host.uiFilePath = dir.writePlist("UI.plist", descriptions);
    host.values["CmykKPreservationLevel"] = "2";
    create();
    RecordingPPSPUI* level = control(kKP)->child("CmykKPreservationLevel");
    ASSERT_NE(level, nullptr);
    // The lookup reaches nested children as well as top-level controls, and gives null for an
    // unknown keyword.
    EXPECT_EQ(dialog->findPPSPUI("CmykKPreservationLevel"), level);
    EXPECT_EQ(dialog->findPPSPUI(kKReset), control(kKReset));
    EXPECT_EQ(dialog->findPPSPUI("NoSuchOption"), nullptr);

    Posts posts({"CmykKPreservationLevel"});
    run({}, text("LABEL_CANCEL"));  // nothing changed
    EXPECT_THAT(posts.names(), IsEmpty());

    kit::ModalActionScript user;
    user.perform(WindowMatcher::named("CMYKWindow"), "change the child",
                 [&](kit::NSWindow&) { EXPECT_TRUE(level->userSetsValue("3")); })
        .clickButton(WindowMatcher::named("CMYKWindow"),
                     ControlMatcher::title(text("LABEL_CANCEL")));
    user.install();
    dialog->runModal(nullptr);
    EXPECT_EQ(host.values["CmykKPreservationLevel"], "2");
    // One post for the user's "3" and one for the dialog putting "2" back.
    EXPECT_THAT(posts.names(), ElementsAre("CmykKPreservationLevel", "CmykKPreservationLevel"));
}

TEST_F(CMYKDialogTest, WithoutADescriptionFileTheDialogStillRestores) {
    TempDir dir;
    // The path names a file that is never written. The controls then get no description, but
    // backup and restore need only their keywords.
    host.uiFilePath = dir.file("missing.plist");
    create();
    for (const auto& [key, c] : dialog->getListPPSPUI()) {
        EXPECT_FALSE(dynamic_cast<RecordingPPSPUI*>(c)->description.has_value()) << key;
    }
    run({{kKP, "False"}}, text("LABEL_CANCEL"));
    EXPECT_EQ(host.values[kKP], "True");
}

TEST_F(CMYKDialogTest, InitialisingAgainDoesNotDoubleTheRegistrations) {
    create();
    // The repeated call passes null for both arguments, yet the four controls stay and the
    // registrations remain 2, not 4.
    dialog->initWithBundle(nullptr, nullptr);
    EXPECT_EQ(kit::NSNotificationCenter::defaultCenter().registrationCount(dialog.get()), 2u);
    EXPECT_EQ(dialog->getListPPSPUI().size(), 4u);
}

TEST_F(CMYKDialogTest, TeardownEndsTheRegistrations) {
    create();
    // Keeps the address only to ask the centre about it once the dialog is destroyed.
    const kit::NSObject* gone = dialog.get();
    dialog.reset();
    EXPECT_EQ(kit::NSNotificationCenter::defaultCenter().registrationCount(gone), 0u);
    // A registration left behind would make this post call into the destroyed dialog.
    kit::NSNotificationCenter::defaultCenter().postNotificationName(kKP, nullptr);
}

TEST_F(CMYKDialogTest, WithoutABundleThereIsNoWindowAndNoControl) {
    dialog = std::make_unique<CMYKDialogProbe>();
    dialog->initWithBundle(nullptr, &host);
    EXPECT_EQ(dialog->window(), nullptr);
    EXPECT_TRUE(dialog->getListPPSPUI().empty());
}

// The host's own controls. A control without a description is an editable text field, which
// commits what was typed when editing ends, and closing the dialog ends it.
class CMYKDialogOnHostControlsTest : public CleanProcessState {};

TEST_F(CMYKDialogOnHostControlsTest, TypedWithoutReturnCancelPutsBackAndOKKeeps) {
    struct Case {
        const char* button;
        const char* kept;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        // The typed value is committed and announced, then put back and announced again.
        {"LABEL_CANCEL", "Off", {kKReset, kKReset}},
        {"LABEL_OK", "Typed", {kKReset}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Registers the real control class before the dialog loads its nib, so the dynamic_cast to
        // PPSPUIControl below succeeds.
        kit::NibClassRegistry::shared().registerClass<PPSPUIControl>(PPSPUIControl::kClassName);
        std::unique_ptr<kit::NSBundle> bundle = openBuiltBundle();
        TempDir dir;
        kit::NSDictionary descriptions = bundleDescriptions();
        // Dropping this one description turns the K reset control into a text field, while the
        // others keep theirs.
        descriptions.erase(kKReset);
        RecordingHost host;
        host.uiFilePath = dir.writePlist("UI.plist", descriptions);
        // Here the values live in this store, not in host.values. It is declared before the dialog
        // so that it outlives the controls bound to it.
        host::OptionStore store;
        store.setValues({{kQPG, "False"}, {kKP, "True"}, {kKReset, "Off"}, {kK100Reset, "True"}});

        CMYKWindowController dialog;
        dialog.initWithBundle(bundle.get(), &host);
        // What the host does with the controls it is handed.
        for (const auto& [key, control] : dialog.getListPPSPUI()) {
            auto* own = dynamic_cast<PPSPUIControl*>(control);
            ASSERT_NE(own, nullptr) << key;
            // The store and keyword go in first, so that updateControl() runs with both in place.
            own->bindToStore(&store);
            own->setMainKeyword(key);
            own->updateControl();
        }
        kit::NSTextField* field =
            dynamic_cast<PPSPUIControl*>(dialog.getListPPSPUI().at(kKReset))->textField();
        ASSERT_NE(field, nullptr) << "no description: a text field";
        // Gives the script a handle by which to find this field in the window.
        field->setIdentifier("kReset");

        Posts posts({kQPG, kKP, kKReset, kK100Reset});
        kit::ModalActionScript user;
        // Commit::None leaves the text in the editor, so the button click has to end the editing.
        // On Cancel the commit must come before the restore: compared too early, the store would
        // still read "Off", nothing would be put back, and "Typed" would survive.
        user.typeText(WindowMatcher::named("CMYKWindow"), ControlMatcher::identifier("kReset"),
                      "Typed", kit::Commit::None)
            .clickButton(WindowMatcher::named("CMYKWindow"),
                         ControlMatcher::title(bundle->localizedStringForKey(c.button, "", "")));
        user.install();
        dialog.runModal(nullptr);
        EXPECT_TRUE(user.finished());
        // The store and the visible field must agree, so a restore has to update the control as
        // well as the option.
        EXPECT_EQ(store.value(kKReset), c.kept);
        EXPECT_EQ(field->stringValue(), c.kept);
        EXPECT_EQ(posts.names(), c.posts);
    }
}

}  // namespace
}  // namespace pane_test
