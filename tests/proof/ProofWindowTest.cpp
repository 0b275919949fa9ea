// The print panel's window with --print FILE: the file's proof in a window beside it, as a
// person would see it, with the job still sent as the session's end says.

#include <filesystem>
#include <fstream>

#include "tests/proof/ProofFixtures.h"
#include "tests/support/CupsScheduler.h"

namespace proof_test {
namespace {

TEST(ProofWindow, ThePrintedFilesProofShowsBesideThePanel) {
    test_support::CupsScheduler scheduler;
    ASSERT_EQ(scheduler.start(), "") << "the scheduler did not start";
    const std::string host = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";
    const std::string ppd = scheduler.folder() + "/press.ppd";
    std::string out, err;
    ASSERT_EQ(scheduler.run({host, "--write-ppd", ppd}, &out, &err), 0) << err;
    ASSERT_EQ(scheduler.addQueue("press", ppd), "");
    const std::string document = scheduler.folder() + "/patches.pdf";
    std::ofstream(document) << pdf({"1 0 0 0 k 0 0 100 100 re f 0 0 0 1 k 100 0 100 100 re f"});
    const std::string script = scheduler.folder() + "/session";
    std::ofstream(script) << "set ColorMode Gray\n";
    const std::string pictures = scheduler.folder() + "/pictures";
    const int status =
        scheduler.run({host, "--window", "--script", script, "--print", document, "--queue",
                       "press", "--format", "application/vnd.cups-raw", "--pictures", pictures},
                      &out, &err, {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_EQ(status, 0) << err;
    bool proofShown = false;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        proofShown = proofShown || entry.path().filename().string().find(
                                       "-Proof-patches-pdf.png") != std::string::npos;
    }
    EXPECT_TRUE(proofShown) << "no picture of the proof's window";
}

}  // namespace
}  // namespace proof_test
