// A queue's PPD fetched from its scheduler, and whether it describes the press.

#include "printsystem/QueuePpd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/support/PressQueue.h"

namespace {

kit::NSDictionary paneDescriptions() {
    auto d = kit::dictionaryWithContentsOfFile(std::string(COLORPANE_BUNDLE_DIR) +
                                               "/Contents/Resources/UI.plist");
    EXPECT_TRUE(d);
    return d ? *d : kit::NSDictionary();
}

TEST(QueuePpd, ThePressQueueHasThePressOptionsAPlainOneHasNone) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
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
    EXPECT_EQ(none.path(), "");
    std::string fetched = ppd.path();
    {
        host::QueuePpd gone;
        ASSERT_EQ(gone.fetch(press.scheduler().server(), "press"), "");
        fetched = gone.path();
    }
    EXPECT_NE(access(fetched.c_str(), F_OK), 0) << "the temporary PPD file stays behind";
}

TEST(QueuePpd, APpdOfAnotherPrinterIsNotThePress) {
    host::PpdPrinter other;
    other.options = {{"PageSize", "PageSize", "Media Size", {{"A4", "A4"}}, "A4", false},
                     {"ColorMode", "ColorMode", "Color", {{"Color", "Color"}}, "Color", false}};
    kit::NSDictionary ui = paneDescriptions();
    std::string reason = host::pressOptionsProblem("office", other, ui);
    EXPECT_EQ(reason.rfind("the printer \"office\" lacks " + std::to_string(ui.size() - 1) +
                               " of the press's colour options (",
                           0),
              0u)
        << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
    other.options.pop_back();
    EXPECT_EQ(host::pressOptionsProblem("office", other, ui),
              "the printer \"office\" has none of the press's colour options");
}

}  // namespace
