// The proof in the background: the last request wins, a stale render is stopped, a render
// that takes too long is stopped at its time limit.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "proof/ProcessRun.h"
#include "proof/ProofRenderer.h"
#include "tests/proof/ProofFixtures.h"

namespace proof_test {
namespace {

using namespace std::chrono_literals;

// A PostScript page that never ends.
const std::string kEndless = "%!PS\n{ 1 pop } loop\n";

TEST(ProofRenderer, ANewRequestStopsTheStaleRenderAndOnlyTheLastIsHandedOn) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    const std::string endless = dir.write("endless.ps", kEndless);
    const std::string page = dir.write("page.pdf", pdf({"0 0 0 1 k 0 0 100 100 re f"}));
    // The lock guards generations and last, which the callback writes while the test waits. All of
    // them are declared before the renderer and so destroyed after it, which keeps them alive for
    // a callback that comes late.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<unsigned> generations;
    std::shared_ptr<const proof::ProofResult> last;
    proof::ProofRenderer renderer([&](unsigned generation, auto result) {
        std::lock_guard<std::mutex> hold(lock);
        generations.push_back(generation);
        last = std::move(result);
        arrived.notify_all();
    });
    const auto start = std::chrono::steady_clock::now();
    proof::ProofRequest stale = request(endless, profiles);
    // Far longer than the 10 s allowed at the end, so the endless render cannot have ended by its
    // own time limit in a run that passes.
    stale.timeLimit = 60s;
    renderer.request(stale);
    std::this_thread::sleep_for(200ms);  // Ghostscript is in the endless page by now
    const unsigned wanted = renderer.request(request(page, profiles));
    std::unique_lock<std::mutex> hold(lock);
    // The condition is tested before waiting, so a result that arrived before the lock was taken
    // is not missed.
    ASSERT_TRUE(arrived.wait_for(hold, 20s, [&] { return !generations.empty(); }));
    // Exactly one result, carrying the number that the second request returned: the stale render
    // must not have reported, not even as a failure.
    EXPECT_EQ(generations, std::vector<unsigned>{wanted});
    EXPECT_TRUE(last->ok()) << last->error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(ProofRenderer, ARenderPastItsTimeLimitIsStopped) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    proof::ProofRequest r = request(dir.write("endless.ps", kEndless), profiles);
    r.timeLimit = 400ms;
    const auto start = std::chrono::steady_clock::now();
    proof::ProofResult result = proof::renderProof(r);
    // The bound is well above the 400 ms limit to leave room for starting and stopping Ghostscript
    // on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_NE(result.error.find("took longer than 0.40 s"), std::string::npos) << result.error;
}

TEST(ProofProcess, TheChildGetsItsArgumentsAsTheyAreAndNoOtherDescriptor) {
    host_test::TempDir dir;
    // A descriptor this process leaves open to children, as a library might.
    const int open = ::open(dir.write("kept", "x").c_str(), O_RDONLY);
    // Descriptors 0 to 2 are the standard streams, which a child has anyway, so a lower number
    // would prove nothing.
    ASSERT_GE(open, 3);
    const std::string out = dir.file("out");
    // After -c and its script, sh takes the next argument as $0 and the one after as $1. A second
    // shell in between would split "a b;c" and run "$(x)"; both must come back unchanged. $$ is
    // the shell's own process number, so ls lists the descriptors the child was given.
    proof::ProcessOutcome run = proof::runProcess(
        {"/bin/sh", "-c", "ls /proc/$$/fd; printf '%s|' \"$0\" \"$1\"", "a b;c", "$(x)"}, out, 5s,
        nullptr);
    ::close(open);
    ASSERT_EQ(run.end, proof::ProcessEnd::Exited) << run.reason;
    EXPECT_EQ(run.status, 0);
    const std::string said = host_test::readText(out);
    EXPECT_NE(said.find("a b;c|$(x)|"), std::string::npos) << said;
    // ls writes one name to a line here, and the newlines on both sides keep descriptor 3 from
    // matching inside 13.
    EXPECT_EQ(said.find("\n" + std::to_string(open) + "\n"), std::string::npos) << said;

    // A program that cannot be started has to be told apart from one that ran and failed, with the
    // system's reason.
    run = proof::runProcess({"/nonexistent/gs"}, out, 5s, nullptr);
    EXPECT_EQ(run.end, proof::ProcessEnd::NotStarted);
    EXPECT_EQ(run.reason, "No such file or directory");
}

TEST(ProofProcess, ATemporaryFolderWithASpaceInItsPathStillProofs) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    const std::string spaced = dir.file("a folder");
    std::filesystem::create_directory(spaced);
    const std::string page = dir.write("page.pdf", pdf({"0 0 0 1 k 0 0 100 100 re f"}));
    const char* before = std::getenv("TMPDIR");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string kept = before != nullptr ? before : "";
    ::setenv("TMPDIR", spaced.c_str(), 1);
    proof::ProofResult result = proof::renderProof(request(page, profiles));
    // Put back before the checks, for the tests that follow in this process. A variable that was
    // not set is removed again, since an empty TMPDIR is not the same as none.
    before != nullptr ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(std::filesystem::is_empty(spaced)) << "nothing left behind";
}

}  // namespace
}  // namespace proof_test
