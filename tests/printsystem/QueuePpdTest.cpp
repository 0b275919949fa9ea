// A queue's PPD fetched from its scheduler, and whether it describes the press.

#include "printsystem/QueuePpd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/support/PressQueue.h"

namespace {

// Fetches PPD files from a running scheduler and compares their options with those the pane
// describes. QueuePpd gets a queue's file into a temporary place, readPpdFile or its own read
// turns it into options, and pressOptionsProblem gives an empty text or the reason why the printer
// is not the press. A fetch has to succeed before path or read is of use. paneDescriptions takes
// the expected options from the bundle's UI.plist and returns an empty dictionary, with a failure
// noted, if that cannot be read.
kit::NSDictionary paneDescriptions() {
    auto d = kit::dictionaryWithContentsOfFile(std::string(COLORPANE_BUNDLE_DIR) +
                                               "/Contents/Resources/UI.plist");
    EXPECT_TRUE(d);
    return d ? *d : kit::NSDictionary();
}

TEST(QueuePpd, ThePressQueueHasThePressOptionsAPlainOneHasNone) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    // Without a PPD the queue still exists, so this is a different answer from that for an unknown
    // queue.
    ASSERT_EQ(press.scheduler().addQueue("plain", std::nullopt), "");

    host::QueuePpd ppd;
    ASSERT_EQ(ppd.fetch(press.scheduler().server(), "press"), "");
    host::PpdReadResult read = host::readPpdFile(ppd.path());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(host::pressOptionsProblem("press", read.ppd, paneDescriptions()), "");
    ASSERT_NE(read.ppd.option("TwoColorPressSimulationSpotSpotName"), nullptr);

    host::QueuePpd none;
    EXPECT_EQ(none.fetch(press.scheduler().server(), "plain"),
              "the printer \"plain\" has no PPD file, so none of the press's colour options");
    // After a failed fetch there is no file, and the empty path says so.
    EXPECT_EQ(none.path(), "");
    std::string fetched = ppd.path();
    {
        // The file lives as long as its QueuePpd. The path is copied out inside the block so that
        // it can be looked for after the object is gone.
        host::QueuePpd gone;
        ASSERT_EQ(gone.fetch(press.scheduler().server(), "press"), "");
        fetched = gone.path();
    }
    EXPECT_NE(access(fetched.c_str(), F_OK), 0) << "the temporary PPD file stays behind";
}

// What goes wrong is told of the queue and the server, with its port, not of files of ours.
TEST(QueuePpd, MessagesNameTheQueueAndTheServer) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    const std::string server = press.scheduler().server();
    // A queue whose PPD is damaged: an administrator's file, cut short.
    const std::string damaged = press.scheduler().folder() + "/damaged.ppd";
    std::ofstream(damaged)
        << "*PPD-Adobe: \"4.3\"\n*OpenUI *A/A: PickOne\n*DefaultA: X\n*A X/X: \"\"\n";
    ASSERT_EQ(press.scheduler().addQueue("damaged", damaged), "");
    host::QueuePpd ppd;
    // The fetch only brings the file and does not judge it; the damage shows when it is read.
    ASSERT_EQ(ppd.fetch(server, "damaged"), "");
    host::PpdReadResult read = ppd.read();
    // rfind with position 0 matches only at the start, so the message must begin with the queue's
    // name and go on to a line number.
    EXPECT_EQ(read.error.rfind("the PPD file of the queue \"damaged\" line ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find("cut short"), std::string::npos) << read.error;
    EXPECT_EQ(read.error.find(ppd.path()), std::string::npos) << read.error;

    EXPECT_EQ(ppd.fetch(server, "nosuch"),
              "the print server at " + server + " has no queue \"nosuch\"");
    // No queue to show: the server has none (Qt's dialog then names none).
    EXPECT_EQ(ppd.fetch(server, ""), "the print server at " + server + " has no queues");
    EXPECT_EQ(ppd.fetch(std::string("127.0.0.1:1"), "press")
                  .rfind("cannot reach the print server at 127.0.0.1:1: ", 0),
              0u);
}

TEST(QueuePpd, APpdOfAnotherPrinterIsNotThePress) {
    host::PpdPrinter other;
    other.options = {{"PageSize", "PageSize", "Media Size", {{"A4", "A4"}}, "A4", false},
                     {"ColorMode", "ColorMode", "Color", {{"Color", "Color"}}, "Color", false}};
    kit::NSDictionary ui = paneDescriptions();
    std::string reason = host::pressOptionsProblem("office", other, ui);
    // One is taken off because this printer shares ColorMode with the press. PageSize is no option
    // of the pane and does not count.
    EXPECT_EQ(reason.rfind("the printer \"office\" lacks " + std::to_string(ui.size() - 1) +
                               " of the press's colour options (",
                           0),
              0u)
        << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
    // This removes ColorMode and leaves only PageSize, so the message changes from a number of
    // lacking options to none at all.
    other.options.pop_back();
    EXPECT_EQ(host::pressOptionsProblem("office", other, ui),
              "the printer \"office\" has none of the press's colour options");
}

}  // namespace
