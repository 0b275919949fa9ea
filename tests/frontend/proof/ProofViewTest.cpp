// The proof beside the pane: it follows the options, the newest change wins, the window takes
// input while Ghostscript works, and it shows the document as it is, the plates and errors.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>

#include "frontend/Application.h"
#include "frontend/SanitizerSuppressions.h"
#include "frontend/proof/ProofView.h"
#include "tests/proof/ProofFixtures.h"

namespace proof_test {
namespace {

QApplication& application() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "frontend_proof_tests";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        frontend::prepareApplication(*a);
        return a;
    }();
    return *app;
}

// Runs the event loop until the view shows what it was last asked for.
bool settle(frontend::ProofView& view, int seconds = 20) {
    QElapsedTimer clock;
    clock.start();
    QApplication::processEvents();
    while (view.rendering() && clock.elapsed() < seconds * 1000) {
        QTest::qWait(10);
    }
    return !view.rendering();
}

bool allWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) != 255) return false;
        }
    }
    return !image.isNull();
}

class ProofViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        application();
        document = dir.write("doc.pdf", pdf({"1 0 0 0 k 0 0 100 100 re f 0 0 0 1 k 100 0 100 "
                                             "100 re f"}));
        store.setValues(pressOptions());
    }
    host_test::TempDir dir;
    ProfileFolder profiles;
    std::string document;
    host::OptionStore store;
};

TEST_F(ProofViewTest, FollowsTheOptionsAndTheNewestChangeWins) {
    frontend::ProofView view({document, profiles.path(), 36});
    view.setOptions(&store);
    view.show();
    ASSERT_TRUE(settle(view));
    ASSERT_NE(view.lastProof(), nullptr);
    ASSERT_TRUE(view.lastProof()->ok()) << view.lastProof()->error;
    EXPECT_EQ(view.shownImage().width(), 100);
    view.showBox()->setCurrentIndex(frontend::ProofView::PlateC);
    EXPECT_FALSE(allWhite(view.shownImage()));

    // Three changes in a row: what shows at the end is the last one's proof.
    int shown = 0;
    view.shown = [&] { ++shown; };
    store.setValue("ColorMode", "Gray");
    store.setValue("CmykRenderingIntent", "Perceptual");
    QApplication::processEvents();
    store.setValue("CmykKPreservation", "True");
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(allWhite(view.shownImage())) << "gray mode leaves the cyan plate empty";
    const std::string notes = view.notes()->toPlainText().toStdString();
    EXPECT_NE(notes.find("ColorMode = Gray"), std::string::npos) << notes;
    EXPECT_NE(notes.find("pure K stays on the K plate"), std::string::npos) << notes;
    EXPECT_NE(notes.find("perceptual"), std::string::npos) << notes;
}

TEST_F(ProofViewTest, TakesInputWhileAProofRendersAndGoesAwayAtOnce) {
    const std::string endless = dir.write("endless.ps", "%!PS\n{ 1 pop } loop\n");
    QElapsedTimer life;
    life.start();
    {
        frontend::ProofView view({endless, profiles.path(), 36});
        view.setOptions(&store);
        view.show();
        QTest::qWait(200);
        ASSERT_TRUE(view.rendering());
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(view.pageBox(), Qt::Key_Up);
        view.repaint();
        EXPECT_LT(clock.elapsed(), 100);
        EXPECT_EQ(view.pageBox()->value(), 2);
        EXPECT_TRUE(view.rendering());
    }
    // The view's end stops its Ghostscript rather than waiting for a page that never comes.
    EXPECT_LT(life.elapsed(), 5000);
}

TEST_F(ProofViewTest, ShowsTheDocumentAsItIsAndWhatWentWrong) {
    frontend::ProofView view({document, profiles.path(), 36});
    view.setOptions(&store);
    view.showBox()->setCurrentIndex(frontend::ProofView::Document);
    ASSERT_TRUE(settle(view));
    // No colour management: full cyan is the screen's own cyan.
    EXPECT_EQ(view.shownImage().pixel(25, 25), qRgb(0, 255, 255));
    view.showBox()->setCurrentIndex(frontend::ProofView::Proof);
    ASSERT_TRUE(settle(view));
    EXPECT_NE(view.shownImage().pixel(25, 25), qRgb(0, 255, 255)) << "the press's cyan is duller";

    const std::string damaged = dir.write("damaged.pdf", "%PDF-1.4\n1 0 obj\n<<");
    frontend::ProofView broken({damaged, profiles.path(), 36});
    broken.setOptions(&store);
    ASSERT_TRUE(settle(broken));
    EXPECT_TRUE(broken.shownImage().isNull());
    EXPECT_NE(broken.status()->text().toStdString().find("damaged.pdf cannot be read"),
              std::string::npos)
        << broken.status()->text().toStdString();
    EXPECT_EQ(broken.pageCount(), 0) << "a document with no pages to count leaves them open";
}

// The page switcher knows the document's pages: it goes no further than the last, and a page
// past the end asked for before they were counted becomes the last.
TEST_F(ProofViewTest, ThePageSwitcherEndsAtTheLastPage) {
    const std::string three = dir.write(
        "three.pdf",
        pdf({"1 0 0 0 k 0 0 50 50 re f", "0 1 0 0 k 0 0 50 50 re f", "0 0 0 1 k 0 0 50 50 re f"}));
    frontend::ProofView view({three, profiles.path(), 36});
    view.setOptions(&store);
    view.pageBox()->setValue(5);
    view.show();
    QElapsedTimer clock;
    clock.start();
    while (view.pageCount() == 0 && clock.elapsed() < 20000) QTest::qWait(10);
    ASSERT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.pageCountLabel()->text(), QStringLiteral("of 3 pages"));
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view.pageBox()->value(), 3);
    ASSERT_FALSE(view.shownImage().isNull()) << view.status()->text().toStdString();
    view.showBox()->setCurrentIndex(frontend::ProofView::PlateK);
    EXPECT_FALSE(allWhite(view.shownImage())) << "the third page is the black one";

    QTest::keyClick(view.pageBox(), Qt::Key_Up);
    EXPECT_EQ(view.pageBox()->value(), 3);
    view.pageBox()->selectAll();
    QTest::keyClicks(view.pageBox(), "4");
    QTest::keyClick(view.pageBox(), Qt::Key_Return);
    EXPECT_EQ(view.pageBox()->value(), 3) << "a page past the end is refused";
    QTest::keyClick(view.pageBox(), Qt::Key_Down);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view.status()->text(), QStringLiteral("Page 2: Black plate"));
    EXPECT_TRUE(allWhite(view.shownImage())) << "the second page has no black";
}

}  // namespace
}  // namespace proof_test
