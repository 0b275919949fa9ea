// The pane as an option tab of Qt's print dialog, against the tests' own print scheduler with
// two queues: "press" with the press's PPD file, and "plain" without one.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cups/cups.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "frontend/Application.h"
#include "frontend/EventLoopDriver.h"
#include "frontend/PictureTaker.h"
#include "frontend/QtTranslation.h"
#include "frontend/SanitizerSuppressions.h"
#include "frontend/Screen.h"
#include "frontend/host/HostWidgets.h"
#include "frontend/host/PresetPopUp.h"
#include "kit/appkit/NSApplication.h"
#include "kit/foundation/NSUserDefaults.h"
#include "printdialog/PanePrintDialog.h"
#include "printdialog/ProofButton.h"
#include "printsystem/JobOptionReader.h"
#include "sessions/PanelSession.h"
#include "sessions/ScriptReader.h"
#include "tests/support/PressQueue.h"
#include "tests/support/TempDir.h"

namespace {

// Drives the print dialog with its pane tab and checks what comes out of it: the dialog's widgets,
// or the attributes of the job that reached a scheduler started for the test. Some tests build the
// dialog in this process through a fixture: it points CUPS at the scheduler, then open() builds
// the dialog, choose() picks a queue, play() feeds a script to the pane and print() sends the job.
// Others start colorpane-print as a child process and judge its exit status, its output and the
// queue. The in-process tests share one QApplication, the environment and the kit's singletons, so
// these are set up and reset around each test.
QApplication& application() {
    // Made at the first call and kept for the rest of the process, since a program may have just
    // one QApplication at a time. argc and argv are static because Qt keeps referring to them for
    // as long as the application lives.
    static QApplication* app = [] {
        // The platform has to be named before the QApplication is constructed. A value already in
        // the environment wins, so the tests can also be run on a real display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "printdialog_tests";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        frontend::prepareApplication(*a);
        return a;
    }();
    return *app;
}

// Holds one scheduler, screen and printer for each test. The dialog is not built in SetUp, so a
// test can first change the settings, the language or the printer's name, which open() then hands
// on or builds with.
class PrintDialogTest : public ::testing::Test {
  protected:
    // The order matters: the scheduler must run before its address can go into the environment,
    // and the address must be there before any Qt object asks for printers. A failed ASSERT here
    // makes gtest skip the test's body, but TearDown still runs, so it has to cope with members
    // that were never made.
    void SetUp() override {
        ASSERT_TRUE(press.ready()) << press.problem();
        ASSERT_EQ(press.scheduler().addQueue("plain", std::nullopt), "");
        // Qt's dialog asks the print system named by CUPS_SERVER for its queues.
        ::setenv("CUPS_SERVER", press.scheduler().server().c_str(), 1);
        // Reads CUPS_SERVER back from the environment, so it must come after the setenv above.
        cupsServerSet();
        application();
        screen = std::make_unique<frontend::Screen>();
        frontend::addHostWidgets(*screen);
        driver = std::make_unique<frontend::EventLoopDriver>(*screen);
        driver->install();
        // Comes after the server is set, because a QPrinter looks for the default printer as it is
        // constructed and would otherwise ask the wrong print system.
        printerOwner = std::make_unique<QPrinter>();
        settings.bundle = COLORPANE_BUNDLE_DIR;
        settings.server = press.scheduler().server();
    }
    // Takes things down against the order in which they were built: the dialog was given
    // references to the printer and the screen, so it goes before both.
    void TearDown() override {
        dialog.reset();
        printerOwner.reset();
        // Widgets the kit's end notices handed to the event loop go before their screen does.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        driver.reset();
        screen.reset();
        // These singletons outlive the fixture. Without the reset a language or an option set by
        // one test would still be there for the next.
        kit::NSApplication::sharedApplication().resetForTesting();
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
        // Runs after the defaults are reset, so that Qt's texts return to the language the session
        // has without the test's setting.
        frontend::followSessionLanguage(application());
    }
    // The session's language, for the kit and for Qt's own texts, as a program starting in it has.
    static void speak(const char* language) {
        // The language goes in as a list of one, replacing any earlier choice. Qt follows only at
        // the second call, and the tests speak before they open, so the dialog is built in that
        // language.
        kit::NSUserDefaults::standardUserDefaults().setObject(
            kit::PropertyList(kit::NSArray{kit::PropertyList(language)}), "AppleLanguages");
        frontend::followSessionLanguage(application());
    }
    // The library keeps the server it first used; a test's scheduler is a new one.
    static void cupsServerSet();

    // A second call builds the new dialog before the old one is destroyed, as the assignment comes
    // last. Tests that open several in turn therefore reset the dialog in between.
    void open() {
        dialog = std::make_unique<printdialog::PanePrintDialog>(*screen, printer(), settings);
    }
    // Changes the list as a user would and lets the event loop handle what that set off. The
    // ASSERTs leave just this helper, not the test calling it, which is why many callers check
    // panel() again afterwards.
    void choose(const QString& queue) {
        QComboBox* list = dialog->printerList();
        ASSERT_NE(list, nullptr);
        int index = list->findText(queue);
        ASSERT_GE(index, 0) << queue.toStdString();
        list->setCurrentIndex(index);
        QApplication::processEvents();
    }
    // Uses EXPECT because ASSERT needs a function returning void. If the query fails, the test is
    // marked as failed and the empty list merely lets it go on.
    std::vector<int> jobs() {
        std::string error;
        auto ids = press.scheduler().jobIds("press", error);
        EXPECT_TRUE(ids) << error;
        return ids ? *ids : std::vector<int>();
    }
    // Needs a queue with a pane: panel() is null on "plain" and is dereferenced here. What the
    // sessions report gathers in one stream over the whole test.
    void play(const std::string& script) {
        host::PanelSession session(*dialog->tab().panel(), host::parseScript(script), report);
        session.run();
    }

    // Declared first and so destroyed last: the scheduler is still running while everything that
    // may talk to it goes away.
    cups_test::PressQueue press;
    std::unique_ptr<frontend::Screen> screen;
    std::unique_ptr<frontend::EventLoopDriver> driver;
    printdialog::PaneSettings settings;
    std::unique_ptr<QPrinter> printerOwner;
    QPrinter& printer() { return *printerOwner; }
    std::unique_ptr<printdialog::PanePrintDialog> dialog;
    std::ostringstream report;
};

void PrintDialogTest::cupsServerSet() { cupsSetServer(std::getenv("CUPS_SERVER")); }

TEST_F(PrintDialogTest, ListsBothQueuesAndTheTabFollowsThePrinter) {
    open();
    QComboBox* list = dialog->printerList();
    ASSERT_NE(list, nullptr) << "Qt's dialog has no list of printers";
    EXPECT_GE(list->findText("press"), 0);
    EXPECT_GE(list->findText("plain"), 0);
    // The job is the file sent to a queue: no printer that writes a file instead is offered.
    dialog->dialog().show();
    QApplication::processEvents();
    // Counted once the dialog is shown and its events have run, so the number is that of the list
    // a user would see.
    EXPECT_EQ(list->count(), 2);
    dialog->dialog().hide();

    choose("press");
    EXPECT_TRUE(dialog->tab().isEnabled());
    ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
    EXPECT_NE(dialog->tab().paneWidget(), nullptr);
    // Qt's dialog shows the queue's model, from its PPD.
    bool model = false;
    for (QLabel* label : dialog->dialog().findChildren<QLabel*>()) {
        model = model || label->text() == QStringLiteral("Sample production press");
    }
    EXPECT_TRUE(model);
    EXPECT_EQ(dialog->tab().panel()->store().value("ColorMode"),
              std::optional<std::string>("Color"));

    choose("plain");
    EXPECT_FALSE(dialog->tab().isEnabled());
    EXPECT_EQ(dialog->tab().panel(), nullptr);
    EXPECT_EQ(dialog->tab().reason().toStdString(),
              "the printer \"plain\" has no PPD file, so none of the press's colour options");
    // isVisibleTo asks whether the label would show if the tab did. The dialog is hidden by now,
    // so isVisible would be false whatever the label's own state.
    EXPECT_TRUE(dialog->tab().reasonLabel()->isVisibleTo(&dialog->tab()));

    // Going back shows that the disabled state is not final: the pane is there again and the
    // reason is hidden.
    choose("press");
    EXPECT_TRUE(dialog->tab().isEnabled());
    EXPECT_NE(dialog->tab().panel(), nullptr);
    EXPECT_FALSE(dialog->tab().reasonLabel()->isVisibleTo(&dialog->tab()));
}

TEST_F(PrintDialogTest, WhatThePpdCannotHoldComesFromThePrintersDescription) {
    // Set before open(), which passes the settings to the dialog's constructor.
    settings.printerDescriptions = press.scheduler().folder() + "/printers";
    std::filesystem::create_directories(settings.printerDescriptions);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the dialog looks for it. ColorMode is Gray here but Color in the PPD, so the last
    // check can tell which of the two won.
    std::ofstream(settings.printerDescriptions + "/press.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>DestinationAddress</key><string>192.0.2.7</string>"
           "<key>Options</key><dict><key>CmykImageProfileName</key><string>Coated.icc</string>"
           "<key>ColorMode</key><string>Gray</string></dict>"
           "</dict></plist>\n";
    open();
    choose("press");
    host::PrintPanel* panel = dialog->tab().panel();
    ASSERT_NE(panel, nullptr) << dialog->tab().reason().toStdString();
    EXPECT_EQ(panel->printer().destinationAddress, std::optional<std::string>("192.0.2.7"));
    EXPECT_EQ(panel->store().value("CmykImageProfileName"),
              std::optional<std::string>("Coated.icc"));
    // The queue's PPD decides its defaults.
    EXPECT_EQ(panel->store().value("ColorMode"), std::optional<std::string>("Color"));
}

TEST_F(PrintDialogTest, PrintSendsTheDialogsSettingsAndEveryOptionOfThePane) {
    open();
    choose("press");
    ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
    // Changes two options, the second after switching to another tab of the pane, so both must
    // survive the switch to reach the job.
    play("set ColorMode Gray\ntab @tabColorAdjustment\nset ShadowTonePriority On\n");
    // The dialog is not run with exec() here, so nothing copies its choices to the printer on
    // accept. The queue, copies and orientation are set on the printer by hand instead.
    printer().setPrinterName("press");
    printer().setCopyCount(2);
    printer().setPageOrientation(QPageLayout::Landscape);
    auto sent = dialog->print(press.document(), "application/vnd.cups-raw");
    ASSERT_TRUE(sent.ok()) << sent.error;

    std::string error;
    auto attributes = press.scheduler().jobAttributes("press", sent.jobId, error);
    ASSERT_TRUE(attributes) << error;
    // Goes through every option the pane holds, not just the two changed, and compares each with
    // the job's attribute of the same name. The ASSERTs come first because at() throws on an
    // absent key and string() is dereferenced.
    for (const auto& [key, value] : dialog->tab().options()) {
        SCOPED_TRACE(key);
        ASSERT_NE(attributes->find(key), attributes->end());
        ASSERT_TRUE(attributes->at(key).isString());
        EXPECT_EQ(*attributes->at(key).string(), value);
    }
    EXPECT_EQ(*attributes->at("ColorMode").string(), "Gray");
    EXPECT_EQ(*attributes->at("copies").integer(), 2);
    EXPECT_EQ(*attributes->at("orientation-requested").integer(), 4);  // landscape
    // The press's PPD offers no duplex: Qt keeps the job one-sided.
    EXPECT_EQ(*attributes->at("sides").string(), "one-sided");
}

// What a person sets on the dialog's own pages reaches the job, those Qt keeps for the print
// system (odd pages, pages per sheet) as well as those it keeps on the printer.
TEST_F(PrintDialogTest, TheDialogsOwnPagesReachTheJob) {
    open();
    choose("press");
    ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
    auto* pageSet = dialog->dialog().findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
    ASSERT_NE(pageSet, nullptr);
    pageSet->setCurrentIndex(1);  // odd pages
    auto* reverse = dialog->dialog().findChild<QAbstractButton*>(QStringLiteral("reverse"));
    ASSERT_NE(reverse, nullptr);
    reverse->setChecked(true);
    // exec() blocks until the dialog closes, so the closing has to be queued beforehand. The zero
    // timer fires as soon as exec()'s own event loop runs. With the dialog as its context, the
    // timer would be dropped if the dialog went first.
    QTimer::singleShot(0, &dialog->dialog(), [this] { dialog->dialog().accept(); });
    ASSERT_EQ(dialog->exec(), QDialog::Accepted);
    // No printer name is set by hand here: the accepted dialog has written its choices to the
    // printer, and print() takes them from there.
    auto sent = dialog->print(press.document(), "application/vnd.cups-raw");
    ASSERT_TRUE(sent.ok()) << sent.error;
    std::string error;
    auto attributes = press.scheduler().jobAttributes("press", sent.jobId, error);
    ASSERT_TRUE(attributes) << error;
    ASSERT_NE(attributes->find("page-set"), attributes->end());
    EXPECT_EQ(*attributes->at("page-set").string(), "odd");
    // Nobody touched pages per sheet, so this checks that Qt's value goes along even when it is
    // the plain 1.
    ASSERT_NE(attributes->find("number-up"), attributes->end());
    EXPECT_EQ(*attributes->at("number-up").integer(), 1);
    ASSERT_NE(attributes->find("outputorder"), attributes->end());
    EXPECT_EQ(*attributes->at("outputorder").string(), "reverse");
    EXPECT_EQ(*attributes->at("ColorMode").string(), "Color") << "and the pane's options";
}

TEST_F(PrintDialogTest, CancelSendsNothingAndLeavesTheOptionsAsTheyWere) {
    open();
    choose("press");
    ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
    // Taken before the session plays, so a job sent by the session or by the cancelled dialog
    // would show up as a difference.
    std::vector<int> before = jobs();
    play("set ColorMode Gray\n");
    QTimer::singleShot(0, &dialog->dialog(), [this] { dialog->dialog().reject(); });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(jobs(), before);
    ASSERT_NE(dialog->tab().panel(), nullptr);
    // The panel is asked for again after exec() rather than kept from before, since a cancel may
    // put another in its place.
    EXPECT_EQ(dialog->tab().panel()->store().value("ColorMode"),
              std::optional<std::string>("Color"));

    // A printed job's options are the printer's next time; a cancel after it keeps them.
    play("set ColorMode Gray\n");
    printer().setPrinterName("press");
    ASSERT_TRUE(dialog->print(press.document(), "application/vnd.cups-raw").ok());
    // The values are picked so that the two outcomes differ: Gray is printed, then Color is set,
    // then the dialog is cancelled. Gray must come back; Color would mean that the edit was kept
    // or that the cancel went back to the PPD's default.
    play("set ColorMode Color\n");
    QTimer::singleShot(0, &dialog->dialog(), [this] { dialog->dialog().reject(); });
    dialog->exec();
    EXPECT_EQ(dialog->tab().panel()->store().value("ColorMode"),
              std::optional<std::string>("Gray"));
}

// Qt's own texts in its dialog follow the session's language (Qt's widgets by their names), and
// the pane's tab is still found and shown behind Qt's Options button, whatever that reads.
TEST_F(PrintDialogTest, QtsDialogSpeaksTheSessionsLanguage) {
    // One language's expected texts, as the widgets hold them: an ampersand marks the shortcut
    // letter, so it is part of the comparison. The literals are UTF-8, hence the fromUtf8 at each
    // check.
    struct Case {
        const char* language;
        const char* printer;
        const char* name;
        const char* properties;
        const char* copies;
        const char* options;
        const char* print;
        const char* cancel;
        const char* pane;
        const char* notThePress;
    };
    const Case cases[] = {
        {"en", "Printer", "&Name:", "P&roperties", "Copies", "Options", "&Print", "Cancel", "Color",
         "This printer does not offer the press's color options."},
        {"ja", "プリンタ", "名前(&N):", "プロパティ(&R)", "印刷部数", "オプション", "印刷(&P)",
         "キャンセル", "カラー", "このプリンタはプレスのカラーオプションに対応していません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        open();
        choose("press");
        ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
        QPrintDialog& qt = dialog->dialog();
        auto* group = qt.findChild<QGroupBox*>(QStringLiteral("printerGroup"));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), QString::fromUtf8(c.printer));
        // Looked up inside the printer group, because an object name as general as "label" could
        // match another widget elsewhere in the dialog.
        auto* name = group->findChild<QLabel*>(QStringLiteral("label"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QString::fromUtf8(c.name));
        auto* properties = qt.findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->text(), QString::fromUtf8(c.properties));
        auto* tabs = qt.findChild<QTabWidget*>(QStringLiteral("tabs"));
        ASSERT_NE(tabs, nullptr);
        // Copies the pointer as it stands now. Further down, tabs is set to the next dialog's
        // widget while this lambda still holds the old one, so it must not be called after the
        // dialog is reset. A page that is not found has index -1 and gives an empty text, which
        // fails the comparison.
        auto tabText = [tabs](const char* page) {
            return tabs->tabText(
                tabs->indexOf(tabs->findChild<QWidget*>(QString::fromLatin1(page))));
        };
        EXPECT_EQ(tabText("copiesTab"), QString::fromUtf8(c.copies));
        EXPECT_EQ(tabText("optionsTab"), QString::fromUtf8(c.options));
        EXPECT_EQ(tabs->tabText(tabs->indexOf(&dialog->tab())), QString::fromUtf8(c.pane));
        auto* buttons = qt.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // Buttons are told apart by role, not by text, as the text is what is being checked. A
        // role without a button yields an empty string from the map and so fails below.
        std::map<QDialogButtonBox::ButtonRole, QString> byRole;
        for (QAbstractButton* b : buttons->buttons()) byRole[buttons->buttonRole(b)] = b->text();
        EXPECT_EQ(byRole[QDialogButtonBox::AcceptRole], QString::fromUtf8(c.print));
        EXPECT_EQ(byRole[QDialogButtonBox::RejectRole], QString::fromUtf8(c.cancel));

        // isVisible needs the whole chain of parents to be showing, so the dialog is really shown
        // here, and the pane's tab is brought to the front after that.
        qt.show();
        dialog->showPaneTab();
        QApplication::processEvents();
        EXPECT_TRUE(dialog->tab().isVisible());
        qt.hide();
        dialog.reset();

        // A dialog that opens on a printer without the press's options has never built the
        // pane: its tab is still titled in the session's language.
        printer().setPrinterName("plain");
        open();
        ASSERT_EQ(dialog->tab().panel(), nullptr);
        // Why, in the interface's words and the session's language.
        EXPECT_EQ(dialog->tab().reasonLabel()->text(), QString::fromUtf8(c.notThePress));
        tabs = dialog->dialog().findChild<QTabWidget*>(QStringLiteral("tabs"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(tabs->indexOf(&dialog->tab())), QString::fromUtf8(c.pane));
        dialog.reset();
        // The printer outlives the dialog. Its name is cleared so that the next language's dialog
        // does not start from "plain".
        printer().setPrinterName(QString());
    }
}

// The pictures go to the build's pictures/ folder, or where COLORPANE_PICTURES_DIR says (a user
// who may not write into the build, as when the tests run once more unprivileged).
std::string picturesFolder() {
    const char* chosen = std::getenv("COLORPANE_PICTURES_DIR");
    // The quoted name above is the environment variable, while this one is the macro of the same
    // name set by the build. A variable that is set but empty counts as not set.
    return chosen != nullptr && *chosen != '\0' ? chosen : COLORPANE_PICTURES_DIR;
}

TEST_F(PrintDialogTest, PicturesOfTheDialogWithThePaneTabInBothLanguages) {
    std::filesystem::create_directories(picturesFolder());
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        speak(language);
        open();
        choose("press");
        ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
        dialog->dialog().show();
        dialog->showPaneTab();
        // Drawing and layout still waiting are done before the picture is taken, otherwise it
        // could show the dialog as it was before the tab came to the front.
        screen->flush();
        QApplication::processEvents();
        EXPECT_TRUE(dialog->tab().isVisible());
        QImage picture = frontend::PictureTaker::picture(dialog->dialog());
        // The language is part of the name, giving print-dialog-en.png and print-dialog-ja.png, so
        // the second turn does not overwrite the first.
        std::string path = picturesFolder() + "/print-dialog-" + language + ".png";
        EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
        dialog->dialog().hide();
        dialog.reset();
    }
}

}  // namespace

namespace {

// colorpane-print as a desktop program runs it: the dialog, a session as real input to the
// pane's tab, Print at its end.
TEST(ColorpanePrint, ASessionInTheTabPrintsWithItsOptions) {
    // Needs no fixture: the dialog lives in the child process, and this one just asks the
    // scheduler about the result. That is also why the Qt platform is passed in the child's
    // environment.
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    ASSERT_EQ(press.scheduler().addQueue("plain", std::nullopt), "");
    const std::string program = std::string(COLORPANE_BIN_DIR) + "/colorpane-print";
    const std::vector<std::string> offscreen = {"QT_QPA_PLATFORM=offscreen"};
    std::string script = press.scheduler().folder() + "/session";
    // The spot plate's editor runs modal inside Qt's modal print dialog.
    std::ofstream(script)
        << "set ColorMode Gray\ntab @tabTwoColorPrint\nset TwoColorPressSimulation On\n"
           "press TwoColorPressSimulationSpotSpotName\ntype @spotColorTextSrc \"DIC 110\"\n"
           "type @spotColorText \"TOYO 0120\"\nclick @buttonAdd\nok\n";

    std::string out, err;
    int status = press.scheduler().run({program, press.document(), "--queue", "press", "--script",
                                        script, "--format", "application/vnd.cups-raw"},
                                       &out, &err, offscreen);
    ASSERT_EQ(status, 0) << err;
    // The program prints the job's name, the queue and the number joined by a hyphen. The rfind at
    // position 0 tests for that prefix, and substr(6) skips its six characters: "press-12" gives
    // 12. stoi stops at the first character that is no digit, such as a line end.
    ASSERT_EQ(out.rfind("press-", 0), 0u) << out;
    std::string error;
    auto attributes = press.scheduler().jobAttributes("press", std::stoi(out.substr(6)), error);
    ASSERT_TRUE(attributes) << error;
    EXPECT_EQ(*attributes->at("ColorMode").string(), "Gray");
    EXPECT_EQ(*attributes->at("TwoColorPressSimulation").string(), "On");
    // The two names typed in the editor arrive as one value, joined by an equals sign: the spot
    // colour's first, then the one typed for it.
    EXPECT_EQ(*attributes->at("TwoColorPressSimulationSpotSpotName").string(), "DIC 110=TOYO 0120");
    // The script never touches this option, so its presence shows that untouched options are sent
    // with their defaults too.
    EXPECT_EQ(*attributes->at("CmykColorCorrection").string(), "True");

    // Both runs below must fail, and this list is what the queue is compared with afterwards: a
    // failing status alone would not prove that no job was made.
    auto before = press.scheduler().jobIds("press", error);
    status = press.scheduler().run(
        {program, press.document(), "--queue", "plain", "--script", script}, &out, &err, offscreen);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("\"plain\" has no PPD file"), std::string::npos) << err;
    // Rewrites the script with a value the session must refuse, on a queue that does have a pane,
    // so this failure comes from the script and not from the printer.
    std::ofstream(script, std::ios::trunc) << "set ColorMode Sepia\n";
    status = press.scheduler().run(
        {program, press.document(), "--queue", "press", "--script", script}, &out, &err, offscreen);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("nothing was printed"), std::string::npos) << err;
    EXPECT_EQ(press.scheduler().jobIds("press", error), before);
}

// Terminated while its dialog is open, colorpane-print takes its temporary folder (the control
// descriptions with the queue's PPD choices) with it.
TEST(ColorpanePrint, TerminatedWhileOpenItLeavesNoTemporaryFolder) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    // The child gets a temporary folder of its own, so a folder found in it can only have come
    // from this run.
    const std::string tmp = press.scheduler().folder() + "/tmp";
    std::filesystem::create_directory(tmp);
    // Everything the child needs is made before the fork: it only calls exec.
    const std::string program = std::string(COLORPANE_BIN_DIR) + "/colorpane-print";
    const std::string document = press.document();
    // The test's own values go in first, and the loop below copies the rest of the environment
    // without these three names. Each of them thus stands once, with the value meant for the
    // child.
    std::vector<std::string> environment = {"TMPDIR=" + tmp, "QT_QPA_PLATFORM=offscreen",
                                            "CUPS_SERVER=" + press.scheduler().server()};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string setting = *e;
        if (setting.rfind("TMPDIR=", 0) != 0 && setting.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            setting.rfind("CUPS_SERVER=", 0) != 0) {
            environment.push_back(setting);
        }
    }
    // Holds pointers into the strings above, so it is filled once that list is complete: another
    // push_back there could move the strings and leave the pointers dangling. execve needs the
    // closing null to find the end.
    std::vector<char*> envp;
    for (std::string& setting : environment) envp.push_back(setting.data());
    envp.push_back(nullptr);
    // No script is given, so there is no session to end the dialog and it stays open until the
    // signal comes.
    const char* argv[] = {program.c_str(), document.c_str(), "--queue", "press", nullptr};
    // After a fork only the calling thread exists in the child, and a lock held by another thread
    // would stay locked, so nothing there may allocate. _exit skips the exit handlers and buffered
    // output inherited from the test. Its 127 is an ordinary exit and fails the check for a signal
    // below.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execve(program.c_str(), const_cast<char* const*>(argv), envp.data());
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    // Waits for the file inside the folder, not just the folder: a signal sent between the two
    // would not test that a filled folder is removed.
    auto descriptionsWritten = [&] {
        for (const auto& e : std::filesystem::directory_iterator(tmp)) {
            if (e.path().filename().string().rfind("colorpane-host-", 0) == 0 &&
                std::filesystem::exists(e.path() / "UI.plist")) {
                return true;
            }
        }
        return false;
    };
    // Looks every 20 ms for at most 30 seconds. The steady clock keeps the limit right even if the
    // system's time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!descriptionsWritten() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // EXPECT and not ASSERT, so that the child is still ended and waited for when no folder has
    // appeared.
    EXPECT_TRUE(descriptionsWritten()) << "the dialog made no temporary folder";
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The program must have died of the signal itself. Cleaning up and then exiting with a status
    // of its own would fail here, since its parent could not see that it was terminated.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    // Read after waitpid, when the child is gone and can neither remove nor create anything more.
    for (const auto& e : std::filesystem::directory_iterator(tmp)) {
        EXPECT_NE(e.path().filename().string().rfind("colorpane-host-", 0), 0u) << e.path();
    }
}

}  // namespace

namespace {

// How many times each name (in any case) stands among the job's attributes.
std::map<std::string, int> nameCounts(const std::vector<host::ArrivedOption>& attributes) {
    // Names are folded to lower case before counting, so "ColorMode" and "colormode" make one
    // entry with a count of 2. The cast to unsigned char is needed because tolower is undefined
    // for negative values, which a plain char may have.
    std::map<std::string, int> counts;
    for (const auto& [name, value] : attributes) {
        std::string folded = name;
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ++counts[folded];
    }
    return counts;
}

// A user's own defaults for the queue (lpoptions) show in the pane, and the job carries each
// option once, with the pane's value, and the dialog's media, never the PPD's PageSize.
TEST(ColorpanePrint, TheUsersDefaultsShowInThePaneAndEveryOptionGoesOnce) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    const std::string home = press.scheduler().folder() + "/home";
    std::filesystem::create_directories(home + "/etc");
    // lpoptions writes the user's file, or the system's when run as root: both in the test's
    // own folders.
    const std::vector<std::string> user = {"HOME=" + home, "CUPS_SERVERROOT=" + home + "/etc",
                                           "QT_QPA_PLATFORM=offscreen"};
    std::string out, err;
    // Run with the same environment as colorpane-print below, so that both use the same file of
    // defaults. The values differ from what the pane shows without them, Color and True, so they
    // cannot turn up by chance.
    ASSERT_EQ(press.scheduler().run({"lpoptions", "-p", "press", "-o", "ColorMode=Gray", "-o",
                                     "PageSize=A3", "-o", "CmykColorCorrection=False"},
                                    &out, &err, user),
              0)
        << err;
    const std::string script = press.scheduler().folder() + "/session";
    // The expect lines come before any change, so the program itself checks that the user's
    // defaults reached the pane. The set line then adds an option which lpoptions knows nothing
    // of.
    std::ofstream(script) << "expect ColorMode Gray\nexpect CmykColorCorrection False\n"
                             "tab @tabColorAdjustment\nset ShadowTonePriority On\n";
    ASSERT_EQ(press.scheduler().run(
                  {std::string(COLORPANE_BIN_DIR) + "/colorpane-print", press.document(), "--queue",
                   "press", "--script", script, "--format", "application/vnd.cups-raw"},
                  &out, &err, user),
              0)
        << err;
    ASSERT_EQ(out.rfind("press-", 0), 0u) << out;
    // Fetched as a list of names and values rather than through the scheduler's lookup by name,
    // because a map would hide an attribute that stands twice.
    host::ArrivedJob job =
        host::fetchJobAttributes(press.scheduler().server(), std::stoi(out.substr(6)));
    ASSERT_TRUE(job.ok()) << job.error;
    for (const auto& [name, count] : nameCounts(job.attributes)) {
        EXPECT_EQ(count, 1) << name << " stands " << count << " times";
    }
    // Building the map keeps the first of any equal names; the counts above have already shown
    // whether there are any.
    std::map<std::string, std::string> values(job.attributes.begin(), job.attributes.end());
    EXPECT_EQ(values["ColorMode"], "Gray");
    EXPECT_EQ(values["CmykColorCorrection"], "False");
    EXPECT_EQ(values["ShadowTonePriority"], "On");
    EXPECT_EQ(values.count("PageSize"), 0u);
    EXPECT_EQ(values.count("PageRegion"), 0u);
    // The size given to lpoptions as PageSize=A3 must arrive under this name alone, as the two
    // checks above rule out the PPD's own names for it.
    EXPECT_EQ(values["media"], "A3");
}

// Qt's own page of the queue's PPD options offers the pane's options nowhere: they are the
// pane's alone.
TEST_F(PrintDialogTest, QtsPageOfPpdOptionsLeavesThePanesOptionsToThePane) {
    open();
    choose("press");
    ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
    auto* properties = dialog->dialog().findChild<QPushButton*>(QStringLiteral("properties"));
    ASSERT_NE(properties, nullptr);
    int paneRows = 0;
    std::vector<std::string> shown;
    // The outer timer fires inside exec(). The inner one must be started before the click, because
    // the click opens a modal dialog and does not return until that is closed. The 100 ms give it
    // time to appear.
    QTimer::singleShot(0, &dialog->dialog(), [&] {
        QTimer::singleShot(100, &dialog->dialog(), [&] {
            // The properties dialog is a class private to Qt, so it can be neither named in code
            // nor found by type. It is recognised among the open windows by its class name.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (std::strcmp(w->metaObject()->className(), "QPrintPropertiesDialog") != 0 ||
                    !w->isVisible()) {
                    continue;
                }
                for (QComboBox* c : w->findChildren<QComboBox*>()) {
                    // Qt's page marks the boxes that stand for PPD options with this property;
                    // property() gives an invalid value for any other box. Marked boxes are
                    // counted whether they show or not, and only those showing are recorded.
                    if (!c->property("_q_ppd_option").isValid()) continue;
                    ++paneRows;
                    if (c->isVisibleTo(w)) shown.push_back(c->currentText().toStdString());
                }
                static_cast<QDialog*>(w)->reject();
            }
            // The inner dialog is rejected first, then the outer one, so that the click and exec()
            // can both return.
            dialog->dialog().reject();
        });
        properties->click();
    });
    dialog->exec();
    // Guards the check below, which would also hold if the page or its rows had never been found.
    EXPECT_GT(paneRows, 30) << "Qt's page of PPD options was not found";
    EXPECT_EQ(shown, std::vector<std::string>());
}

TEST_F(PrintDialogTest, TheSoftProofFollowsThePanesOptionsAndThePrinter) {
    // A page of 100 by 100 points filled with pure cyan, so the cyan plate has ink in the middle
    // exactly when the colours are kept. The path must be in the settings before open().
    settings.document = press.scheduler().folder() + "/cyan.ps";
    std::ofstream(settings.document) << "%!PS\n<< /PageSize [100 100] >> setpagedevice\n"
                                        "1 0 0 0 setcmykcolor 0 0 100 100 rectfill showpage\n";
    open();
    choose("press");
    auto* button = dialog->tab().findChild<printdialog::ProofButton*>("softProof");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    frontend::ProofView* view = button->view();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // Waits up to 2000 times 10 ms, about 20 seconds, for a proof. qWait keeps the event loop
    // running meanwhile, so the result can be delivered. The test for null covers the time before
    // the first proof.
    auto settle = [&] {
        for (int i = 0; i < 2000 && (view->rendering() || view->lastProof() == nullptr); ++i) {
            QTest::qWait(10);
        }
    };
    // Switches the view to the cyan plate and looks at its middle pixel, where 255 is white and
    // means no ink. A null image counts as not empty, so a failed proof cannot pass for a blank
    // plate.
    auto cyanPlateEmpty = [&] {
        view->showBox()->setCurrentIndex(frontend::ProofView::PlateC);
        const QImage& plate = view->shownImage();
        return !plate.isNull() && qGray(plate.pixel(plate.width() / 2, plate.height() / 2)) == 255;
    };
    settle();
    ASSERT_TRUE(view->lastProof()->ok()) << view->lastProof()->error;
    EXPECT_FALSE(cyanPlateEmpty());
    // No second click is made: changing the option alone must bring a new proof, in which the cyan
    // plate is blank.
    play("set ColorMode Gray\n");
    settle();
    EXPECT_TRUE(cyanPlateEmpty()) << "the proof follows the pane's options";

    // Another printer: nothing to proof; the press again: its pane, from its own options.
    choose("plain");
    EXPECT_FALSE(button->isEnabled());
    // Gray was set on the earlier pane. The new one starts from the queue's own Color, so the cyan
    // must be back.
    choose("press");
    EXPECT_TRUE(button->isEnabled());
    settle();
    EXPECT_FALSE(cyanPlateEmpty());
}

}  // namespace

namespace {

// The user's and the system's lpoptions files in a folder of the test's own, named before the
// print system's library is first used (it reads the home folder once).
class PrintDialogPresets : public PrintDialogTest {
  protected:
    // Remembers both variables before changing them. An empty string stands for one that was not
    // set, and TearDown then unsets it. The base SetUp comes last, so that everything it starts
    // already sees the test's folders.
    void SetUp() override {
        for (const char* name : {"HOME", "CUPS_SERVERROOT"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value != nullptr ? value : "");
        }
        home = folder.file("home");
        std::filesystem::create_directories(home + "/etc");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("CUPS_SERVERROOT", (home + "/etc").c_str(), 1);
        PrintDialogTest::SetUp();
    }
    void TearDown() override {
        // The base goes first, while the variables still point to the test's folders, so nothing
        // it does on the way out can reach the user's real files.
        PrintDialogTest::TearDown();
        for (const auto& [name, value] : saved) {
            value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // The queue's preset "proof" (ColorMode Gray), saved by the host program as a user saves it.
    void saveProofPreset() {
        // Saved by a separate process that is given the same folders as this one, so the preset
        // reaches the dialog through the files and not through shared memory.
        const std::string script = press.scheduler().folder() + "/session";
        std::ofstream(script) << "set ColorMode Gray\n";
        std::string out, err;
        ASSERT_EQ(
            press.scheduler().run({std::string(COLORPANE_BIN_DIR) + "/colorpane-host", "--queue",
                                   "press", "--script", script, "--save-preset", "proof"},
                                  &out, &err, {"HOME=" + home, "CUPS_SERVERROOT=" + home + "/etc"}),
            0)
            << err;
    }
    host_test::TempDir folder;
    std::string home;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(PrintDialogPresets, TheTabOffersTheQueuesPresets) {
    // An ASSERT that fails in the helper leaves only the helper. This wrapper ends the test as
    // well, instead of letting it go on without the preset. It is saved before open(), so the tab
    // finds it when the queue is chosen.
    ASSERT_NO_FATAL_FAILURE(saveProofPreset());
    open();
    choose(QStringLiteral("press"));
    frontend::PresetPopUp* presets = dialog->tab().presetPopUp();
    ASSERT_TRUE(presets->isEnabled());
    EXPECT_EQ(presets->presets(), std::vector<std::string>{"proof"});
    EXPECT_EQ(dialog->tab().options()["ColorMode"], "Color");
    // An empty return means that the preset was laid on the pane: ColorMode goes from Color to
    // Gray.
    EXPECT_EQ(presets->choose("proof"), "");
    EXPECT_EQ(dialog->tab().options()["ColorMode"], "Gray");
    EXPECT_EQ(dialog->tab().options()["CmykDeviceLinkProfile"], "");
    // A printer without the press's options has no pane and no presets to lay on it.
    choose(QStringLiteral("plain"));
    EXPECT_FALSE(presets->isEnabled());
}

// A cancelled dialog brings back the options of the last printed job, and the pop-up says where
// they came from: Default Settings or the preset as it was chosen, else Last Used Settings.
TEST_F(PrintDialogPresets, AfterACancelThePopUpShowsWhereTheKeptOptionsCameFrom) {
    ASSERT_NO_FATAL_FAILURE(saveProofPreset());
    open();
    choose(QStringLiteral("press"));
    printer().setPrinterName("press");
    frontend::PresetPopUp* presets = dialog->tab().presetPopUp();
    // Prints the options as they stand, then sets others and cancels, so what the pop-up shows
    // afterwards must come from the printed job. An ASSERT in here leaves just the lambda.
    auto printThenCancel = [&] {
        ASSERT_TRUE(dialog->print(press.document(), "application/vnd.cups-raw").ok());
        // What is set after the job went is dropped by the cancel.
        EXPECT_EQ(presets->choose(""), "");
        play("set CmykColorCorrection False\n");
        QTimer::singleShot(0, &dialog->dialog(), [this] { dialog->dialog().reject(); });
        EXPECT_EQ(dialog->exec(), QDialog::Rejected);
        ASSERT_NE(dialog->tab().panel(), nullptr);
    };
    // Reads the options afresh at each call, as every choice or cancel changes them.
    auto value = [&](const std::string& key) { return dialog->tab().options()[key]; };

    printThenCancel();
    EXPECT_EQ(presets->currentText().toStdString(), "Default Settings");
    EXPECT_EQ(value("CmykColorCorrection"), "True");

    // The preset is printed with Gray, the lambda then goes to the defaults with Color, and the
    // cancel must bring back both Gray and the preset's name.
    ASSERT_EQ(presets->choose("proof"), "");
    printThenCancel();
    EXPECT_EQ(presets->currentText().toStdString(), "proof");
    EXPECT_EQ(presets->current(), "proof");
    EXPECT_EQ(value("ColorMode"), "Gray");

    // Changed after the preset was chosen: the options are no preset's.
    play("set CmykSpotColorOverlapPriority True\n");
    printThenCancel();
    EXPECT_EQ(presets->currentText().toStdString(), "Last Used Settings");
    EXPECT_TRUE(presets->lastUsed());
    EXPECT_EQ(value("ColorMode"), "Gray");
    EXPECT_EQ(value("CmykSpotColorOverlapPriority"), "True");
    // Chosen again after another, they come back.
    EXPECT_EQ(presets->choose(""), "");
    EXPECT_EQ(value("CmykSpotColorOverlapPriority"), "False");
    // Qt emits activated when a user picks an entry, not when code sets the index. The signal is
    // therefore sent by hand, with the index of the entry found by its text.
    emit presets->activated(presets->findText(QStringLiteral("Last Used Settings")));
    EXPECT_EQ(value("CmykSpotColorOverlapPriority"), "True");
    EXPECT_EQ(value("ColorMode"), "Gray");
    EXPECT_TRUE(presets->lastUsed());

    // The preset the job went with, deleted meanwhile, names the options no more.
    ASSERT_EQ(presets->choose("proof"), "");
    ASSERT_TRUE(dialog->print(press.document(), "application/vnd.cups-raw").ok());
    std::string out, err;
    // The preset is deleted by another process while the dialog is open, so the tab cannot rely on
    // the list it read earlier. Once cancelled, it must keep the printed Gray but no longer show
    // the name.
    ASSERT_EQ(
        press.scheduler().run({std::string(COLORPANE_BIN_DIR) + "/colorpane-host", "--queue",
                               "press", "--delete-preset", "proof"},
                              &out, &err, {"HOME=" + home, "CUPS_SERVERROOT=" + home + "/etc"}),
        0)
        << err;
    QTimer::singleShot(0, &dialog->dialog(), [this] { dialog->dialog().reject(); });
    dialog->exec();
    EXPECT_EQ(presets->currentText().toStdString(), "Last Used Settings");
    EXPECT_TRUE(presets->presets().empty());
    EXPECT_EQ(value("ColorMode"), "Gray");
}

}  // namespace

namespace {

// colorpane-print looks at what it is given before the dialog opens, and prints on the queue
// named or not at all.
TEST(ColorpanePrint, WhatItIsGivenIsCheckedFirstAndTheQueueNamedIsTheQueueUsed) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    const std::string folder = press.scheduler().folder();
    const std::string program = std::string(COLORPANE_BIN_DIR) + "/colorpane-print";
    const std::string script = folder + "/session";
    std::ofstream(script) << "set ColorMode Gray\n";
    const std::string fifo = folder + "/fifo";
    // Opening a pipe that has no writer for reading would block, so a program that opened the
    // document before looking at its type would hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string doc = press.document();
    // One call's arguments, with the exit status and the part of the error output it must give.
    // The cases use 2 for a file or folder that cannot be used and 1 for a queue the server does
    // not have.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Each case spoils one argument and leaves the others usable, so the message can come from
    // that argument alone.
    const Case cases[] = {
        {{doc, "--queue", "nosuch", "--script", script},
         1,
         "the print server at " + press.scheduler().server() +
             " has no queue \"nosuch\"; nothing was printed"},
        {{doc, "--queue", "press", "--script", folder},
         2,
         folder + ": cannot read the script (Is a directory)"},
        {{doc, "--queue", "press", "--script", folder + "/none"},
         2,
         folder + "/none: cannot read the script (No such file or directory)"},
        {{doc, "--queue", "press", "--script", script, "--printers", folder + "/none"},
         2,
         folder + "/none: No such file or directory"},
        {{folder + "/missing.pdf", "--queue", "press", "--script", script},
         2,
         folder + "/missing.pdf: No such file or directory; nothing was printed"},
        {{fifo, "--queue", "press", "--script", script},
         2,
         fifo + ": is not a regular file; nothing was printed"},
    };
    std::string error;
    auto before = press.scheduler().jobIds("press", error);
    for (const Case& c : cases) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.message);
        std::string out, err;
        EXPECT_EQ(press.scheduler().run(argv, &out, &err, {"QT_QPA_PLATFORM=offscreen"}), c.status)
            << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Standard output is where the job's name goes after printing, so it must stay empty when
        // nothing was printed.
        EXPECT_EQ(out, "");
    }
    EXPECT_EQ(press.scheduler().jobIds("press", error), before);

    std::string out, err;
    // Every write to /dev/full fails as on a full disk. The shell is needed for the redirection,
    // as run() collects the output otherwise. The program's path comes in as $0, and exec puts the
    // program in the shell's place, so the status is its own.
    EXPECT_EQ(
        press.scheduler().run({"sh", "-c", "exec \"$0\" --help >/dev/full", program}, &out, &err),
        1);
    EXPECT_NE(err.find("standard output: No space left on device"), std::string::npos) << err;
}

// A print server that takes the connection and never answers is named after the time limit,
// before Qt's dialog would wait on it without one.
TEST(ColorpanePrint, AServerThatDoesNotAnswerIsNamedAfterTheTimeLimit) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    // A socket that listens but never accepts: the kernel completes the connection by itself, so
    // the client gets through and then waits for an answer that does not come.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    // The port is left at 0, which lets the system pick a free one. getsockname reads it back, in
    // network byte order, for the address built below.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string silent = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    std::string out, err;
    // The listener stays open until the program has ended. Closed earlier, it would refuse the
    // connection, which is a different error from the silence meant here. The limit is cut to 2
    // seconds to keep the test short.
    const int status = press.scheduler().run(
        {std::string(COLORPANE_BIN_DIR) + "/colorpane-print", press.document(), "--queue", "press"},
        &out, &err,
        {"CUPS_SERVER=" + silent, "COLORPANE_SERVER_TIMEOUT=2", "QT_QPA_PLATFORM=offscreen"});
    ::close(listener);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("the print server at " + silent + " did not answer within 2 s"),
              std::string::npos)
        << err;
}

}  // namespace

namespace {

// The dialog goes on drawing and answering while a queue's PPD is fetched and read: a queue of
// 10,000 options more takes long enough for the event loop to turn many times meanwhile.
TEST_F(PrintDialogTest, TheDialogAnswersWhileAQueuesPpdIsRead) {
    // Takes the press's own PPD as the base, so the large queue still has the options the pane
    // needs.
    std::ifstream in(press.ppd());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string extra = "*OpenGroup: Extra/Extra\n";
    // Adds Extra0 to Extra9999, each an option with the two choices A and B and the default A.
    for (int i = 0; i < 10000; ++i) {
        const std::string k = "Extra" + std::to_string(i);
        extra += "*OpenUI *" + k + "/Extra " + std::to_string(i) + ": PickOne\n*Default" + k +
                 ": A\n*" + k + " A/A: \"\"\n*" + k + " B/B: \"\"\n*CloseUI: *" + k + "\n";
    }
    extra += "*CloseGroup: Extra\n";
    // The new group goes in just before this comment line of the PPD, which must therefore stay in
    // the file: if find does not meet it, insert throws.
    text.insert(text.find("*% End of the colour options"), extra);
    const std::string big = press.scheduler().folder() + "/big.ppd";
    std::ofstream(big) << text;
    ASSERT_EQ(press.scheduler().addQueue("big", big), "");
    // Set before open(), so that the large PPD is read while the dialog is being built, the
    // stretch that is measured.
    printer().setPrinterName("big");
    int turns = 0;
    // The timer can fire only when an event loop runs. Since open() is a single call, each turn
    // counted means that it let the loop run before it returned.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
    ticker.start(1);
    open();
    ticker.stop();
    // The pane is there as soon as open() returns, with no further events processed, so the
    // counted turns fall within the reading and not after it.
    ASSERT_NE(dialog->tab().panel(), nullptr) << dialog->tab().reason().toStdString();
    EXPECT_EQ(dialog->tab().printer(), QStringLiteral("big"));
    EXPECT_GE(turns, 5) << "the event loop stood still while the PPD was read";
}

}  // namespace
