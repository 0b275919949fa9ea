// Held jobs: a PDF from another application waits in the queue (`lp -H indefinite`), the pane
// opens on its ticket (`colorpane-host --job ID`), and Print writes the options onto the job and
// releases it; refusals change nothing. Read back with ipptool from the tests' own scheduler.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/foundation/PropertyList.h"
#include "printsystem/HeldJobs.h"
#include "tests/hostprogram/HostProgram.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/JobTicket.h"

namespace {

// Runs the built colorpane-host as a child process against a private CUPS scheduler and checks
// what becomes of a held job. The fixture builds a queue from the PPD that the program itself
// writes; lp then queues a job, the host opens, changes or refuses it, and the job's attributes
// are read before and after. The last test also calls host::openHeldJob and host::releaseHeldJob
// directly, because there the job has to change between the two calls.
const std::string kHost = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";

// A status of -1 is no normal exit code, so a result that was never filled in cannot pass for
// success.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

class HeldJobs : public ::testing::Test {
  protected:
    // The order matters: the PPD must be written before the queue can be made from it, and home
    // must be set before the first run() puts it into the environment. A failed ASSERT here makes
    // gtest skip the test body.
    void SetUp() override {
        ASSERT_EQ(scheduler.start(), "");
        home = scheduler.folder() + "/home";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(scheduler.folder() + "/client");
        const std::string ppd = scheduler.folder() + "/written.ppd";
        ASSERT_EQ(run({kHost, "--write-ppd", ppd}).status, 0);
        ASSERT_EQ(scheduler.addQueue("press", ppd), "");
        document = scheduler.folder() + "/report.pdf";
        // The unnamed stream is destroyed at the end of the statement, so the file is closed
        // before lp reads it.
        std::ofstream(document)
            << "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    }

    // HOME and CUPS_SERVERROOT point to the test's own folders, which keeps the lpoptions and
    // client.conf of the person running the tests out of the result. setting is one further
    // NAME=value, and empty means none.
    Ran run(const std::vector<std::string>& argv, const std::string& setting = "") {
        Ran r;
        std::vector<std::string> environment = {
            "HOME=" + home, "CUPS_SERVERROOT=" + scheduler.folder() + "/client"};
        if (!setting.empty()) {
            environment.push_back(setting);
        }
        r.status = scheduler.run(argv, &r.out, &r.err, environment);
        return r;
    }
    Ran host(std::vector<std::string> args, const std::string& setting = "") {
        args.insert(args.begin(), kHost);
        return run(args, setting);
    }
    // The counter gives session1, session2 and so on, so a later script in the same test does not
    // overwrite an earlier one.
    std::string file(const std::string& text) {
        std::string path = scheduler.folder() + "/session" + std::to_string(++files);
        std::ofstream(path) << text;
        return path;
    }
    // Held as another application would print: lp with the PPD's keywords.
    int held(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv = {"lp",
                                         "-H",
                                         "indefinite",
                                         "-d",
                                         "press",
                                         "-o",
                                         "ColorMode=Gray",
                                         "-o",
                                         "TwoColPreSimSpoSpoNam=\"Custom.DIC 1=DIC 2\""};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(document);
        Ran lp = run(argv);
        EXPECT_EQ(lp.status, 0) << lp.err;
        // lp answers with a text such as "request id is press-12 (1 file(s))". Skipping the six
        // characters of "press-" leaves "12 (1 ...", and stoi stops at the space. CUPS job numbers
        // start at 1, so 0 can mean that no number was found.
        std::size_t at = lp.out.find("press-");
        return at == std::string::npos ? 0 : std::stoi(lp.out.substr(at + 6));
    }
    kit::NSDictionary attributes(int job) { return test_support::jobAttributesOf(scheduler, job); }
    static std::string text(const kit::NSDictionary& d, const std::string& key) {
        return test_support::attributeText(d, key);
    }
    static bool isHeld(const kit::NSDictionary& d) { return test_support::isHeld(d); }
    kit::NSDictionary ticket(int job) { return test_support::jobTicket(attributes(job)); }

    test_support::CupsScheduler scheduler;
    std::string home;
    std::string document;
    int files = 0;
};

TEST_F(HeldJobs, AHeldJobIsListedOpenedChangedAndReleased) {
    const int job = held();
    ASSERT_GT(job, 0);
    Ran list = host({"--held", "--server", scheduler.server()});
    ASSERT_EQ(list.status, 0) << list.err;
    // With a start position of 0, rfind can match only at the beginning, so this means "starts
    // with". The spaces after the number keep job 1 from matching press-12.
    EXPECT_EQ(list.out.rfind("press-" + std::to_string(job) + "  report.pdf  ", 0), 0u) << list.out;
    EXPECT_EQ(host({"--held", "--queue", "elsewhere"}).out, "");

    // The session starts from the job's ticket, in the pane's words.
    const std::string profile = "My Profile, with = signs.icc";
    // The comma and the equals sign in the name are separators in option strings, so the value
    // shows whether it travels whole.
    kit::NSDictionary saved;
    saved["CmykImageProfileName"] = kit::PropertyList(profile);
    const std::string options = scheduler.folder() + "/options.plist";
    ASSERT_TRUE(kit::writePropertyListToFile(kit::PropertyList(saved), options, false));
    Ran changed = host({"--job", std::to_string(job), "--options", options, "--script",
                        file("expect ColorMode Gray\n"
                             "expect TwoColorPressSimulationSpotSpotName \"DIC 1=DIC 2\"\n"
                             "set ColorMode Color\n")});
    ASSERT_EQ(changed.status, 0) << changed.err;
    EXPECT_TRUE(host_e2e::contains(changed.out, "\npress-" + std::to_string(job) + "\n"))
        << changed.out;

    // One value was set by the script, one by the options file and one only by lp;
    // CmykDeviceLinkProfile was given by none of them and must read as empty.
    kit::NSDictionary after = attributes(job);
    EXPECT_EQ(text(after, "ColorMode"), "Color");
    EXPECT_EQ(text(after, "CmykImageProfileName"), profile);
    EXPECT_EQ(text(after, "TwoColorPressSimulationSpotSpotName"), "DIC 1=DIC 2");
    EXPECT_EQ(text(after, "CmykDeviceLinkProfile"), "");
    EXPECT_FALSE(isHeld(after));
    EXPECT_EQ(host({"--held"}).out, "");
}

TEST_F(HeldJobs, CancelAndAFailedSessionLeaveTheJobHeldAndUnchanged) {
    const int job = held();
    ASSERT_GT(job, 0);
    const kit::NSDictionary before = ticket(job);
    // The window's Cancel (a quit request is its Cancel), and a session that stops.
    Ran cancelled =
        run({"timeout", "-s", "TERM", "3", kHost, "--window", "--job", std::to_string(job)},
            "QT_QPA_PLATFORM=offscreen");
    // Only the message is checked, because timeout exits with 124 once it has sent the signal,
    // whatever the program returned.
    EXPECT_TRUE(host_e2e::contains(cancelled.err, "the job stays held as it was")) << cancelled.err;
    // The first line is valid and the second is not, so the session fails with a change already
    // made that must not reach the job.
    Ran failed = host({"--job", std::to_string(job), "--script",
                       file("set ColorMode Color\nset ColorMode Sepia\n")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(ticket(job), before);
    EXPECT_TRUE(isHeld(before));
}

TEST_F(HeldJobs, AJobThatCannotBeChangedIsRefusedWithTheServersReasonAndNothingChanges) {
    // The -U option submits the job under another user's name, so the user running the host does
    // not own it.
    const int others = held({"-U", "someone-else"});
    const int printed = held();
    ASSERT_EQ(run({"lp", "-i", std::to_string(printed), "-H", "resume"}).status, 0);
    struct Case {
        int job;
        std::string reason;
    };
    const Case cases[] = {
        {others, "does not let this user change the job press-" + std::to_string(others)},
        {printed, "the job press-" + std::to_string(printed) + " is not held (it is "},
        {9999, "Job #9999 does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Job 9999 has no ticket to compare, so the other user's job is compared to show that it
        // was left alone.
        const kit::NSDictionary before = ticket(c.job == 9999 ? others : c.job);
        Ran r = host({"--job", std::to_string(c.job), "--script", file("set ColorMode Color\n")});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(host_e2e::contains(r.err, c.reason)) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ticket(c.job == 9999 ? others : c.job), before);
    }
    EXPECT_TRUE(isHeld(attributes(others)));

    // A job released while the pane was open is not changed at the end.
    const int meanwhile = held();
    // The library is called directly so that the resume falls exactly between opening and
    // releasing.
    host::HeldJob open = host::openHeldJob(scheduler.server(), meanwhile);
    ASSERT_TRUE(open.ok()) << open.error;
    EXPECT_EQ(open.options.at("ColorMode"), "Gray");
    ASSERT_EQ(run({"lp", "-i", std::to_string(meanwhile), "-H", "resume"}).status, 0);
    std::string refused =
        host::releaseHeldJob(scheduler.server(), meanwhile, {{"ColorMode", "Color"}});
    EXPECT_TRUE(host_e2e::contains(refused, "is not held")) << refused;
    EXPECT_TRUE(host_e2e::contains(refused, "nothing was changed")) << refused;
    EXPECT_EQ(text(attributes(meanwhile), "ColorMode"), "Gray");
}

}  // namespace
