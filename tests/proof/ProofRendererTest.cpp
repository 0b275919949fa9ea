// The proof in the background: the last request wins, a stale render is stopped, a render
// that takes too long is stopped at its time limit.

#include <chrono>
#include <condition_variable>
#include <mutex>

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
    stale.timeLimit = 60s;
    renderer.request(stale);
    std::this_thread::sleep_for(200ms);  // Ghostscript is in the endless page by now
    const unsigned wanted = renderer.request(request(page, profiles));
    std::unique_lock<std::mutex> hold(lock);
    ASSERT_TRUE(arrived.wait_for(hold, 20s, [&] { return !generations.empty(); }));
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_NE(result.error.find("took longer than 0.40 s"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace proof_test
