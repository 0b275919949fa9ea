// The tests' own scheduler: it starts where the tests say, tells why when it cannot, and is
// gone with its folder when the test ends.

#include "tests/support/CupsScheduler.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(CupsScheduler, StartsOnItsOwnPortAndIsGoneAfterwards) {
    std::string folder;
    int port = 0;
    {
        test_support::CupsScheduler scheduler;
        ASSERT_EQ(scheduler.start(), "");
        folder = scheduler.folder();
        port = scheduler.port();
        EXPECT_GT(port, 0);
        std::string out, err;
        EXPECT_EQ(scheduler.run({"lpstat", "-h", scheduler.server(), "-r"}, &out, &err), 0) << err;
        EXPECT_EQ(out, "scheduler is running\n");
        EXPECT_TRUE(std::filesystem::exists(folder + "/log/error_log"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    test_support::CupsScheduler other;
    std::string out, err;
    other.run({"lpstat", "-h", "127.0.0.1:" + std::to_string(port), "-r"}, &out, &err);
    EXPECT_EQ(out, "scheduler is not running\n") << err;
}

TEST(CupsScheduler, ACouldNotStartSaysWhy) {
    test_support::CupsScheduler scheduler;
    scheduler.daemon = "no-such-cupsd";
    std::string problem = scheduler.start();
    EXPECT_NE(problem.find("cupsd could not be run"), std::string::npos) << problem;
    EXPECT_FALSE(scheduler.running());
}

// An ordinary user's PATH has no /usr/sbin, where cupsd and lpadmin are: they are found all the
// same.
TEST(CupsScheduler, TheAdministratorsProgramsAreFoundWithoutThemOnPath) {
    const char* path = std::getenv("PATH");
    const std::string saved = path != nullptr ? path : "";
    ::setenv("PATH", "/usr/bin:/bin", 1);
    test_support::CupsScheduler scheduler;
    const std::string problem = scheduler.start();
    std::string added = problem.empty() ? scheduler.addQueue("press", std::nullopt) : "";
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(added, "");
}

}  // namespace
