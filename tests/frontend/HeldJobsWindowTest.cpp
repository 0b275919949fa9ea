// The list of held jobs that `colorpane-host --held --window` shows: one line a job, Open gives
// the chosen job, Cancel none.

#include <QLabel>
#include <QTest>

#include "frontend/host/HeldJobsWindow.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

// Builds the window straight from job summaries and reads back its list, its Open button and its
// chosen id after a click, a rejection and an accept.
TEST(HeldJobsWindow, OpenGivesTheChosenJobAndCancelNone) {
    frontend_test::application();
    std::vector<host::HeldJobSummary> jobs(2);
    jobs[0].id = 12;
    jobs[0].queue = "press";
    jobs[0].title = "report.pdf";
    jobs[0].user = "alice";
    jobs[1].id = 15;
    jobs[1].queue = "proof";
    jobs[1].title = "poster.pdf";
    jobs[1].user = "bob";

    frontend::HeldJobsWindow window(jobs);
    ASSERT_EQ(window.list()->count(), 2);
    EXPECT_TRUE(
        window.list()->item(1)->text().startsWith(QStringLiteral("proof-15  poster.pdf  bob")));
    // Checked before the test picks a row: with jobs listed, Open can be used from the start.
    EXPECT_TRUE(window.openButton()->isEnabled());
    window.list()->setCurrentRow(1);
    QTest::mouseClick(window.openButton(), Qt::LeftButton);
    EXPECT_EQ(window.chosen(), 15);

    frontend::HeldJobsWindow cancelled(jobs);
    cancelled.reject();
    EXPECT_EQ(cancelled.chosen(), std::nullopt);

    // No jobs: accept() is called directly because the disabled button cannot be clicked, and even
    // then no id may come back.
    frontend::HeldJobsWindow none({});
    EXPECT_FALSE(none.openButton()->isEnabled());
    EXPECT_EQ(none.findChild<QLabel*>()->text(), QStringLiteral("No job is held."));
    none.accept();
    EXPECT_EQ(none.chosen(), std::nullopt);
}

}  // namespace
