// colorpane-host and the print system: jobs sent to a queue of the tests' own scheduler, the
// options as an lp -o argument, the press as a PPD file and a PPD file as the printer.

#include <gtest/gtest.h>

#include <cups/cups.h>
// A PPD file is read here as the print system's clients read it, through the calls the library
// marks deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "kit/foundation/PropertyList.h"
#include "tests/hostprogram/HostProgram.h"
#include "tests/support/CupsScheduler.h"

namespace {

// Drives the built colorpane-host as a child process and judges its printing from outside, by exit
// status, output and what a private CUPS scheduler holds afterwards. The fixture has the host
// write its PPD and makes the queue "press" from it. The tests then write option files and session
// scripts, run the host, and compare the options it prints with job attributes, with lpoptions or
// with what libcups parses. Status 1 goes with a refused session or job, and 2 with a command line
// or PPD file that cannot be used.
const std::string kHost = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";

// Until a run fills it in, status is -1, which matches none of the codes 0, 1 and 2 the tests
// expect.
struct HostRun {
    int status = -1;
    std::string out;
    std::string err;
};

// args is taken by value, so the program's path can be put in front without touching the caller's
// list. The environment entries are NAME=value strings.
HostRun host(const test_support::CupsScheduler& s, std::vector<std::string> args,
             const std::vector<std::string>& environment = {}) {
    args.insert(args.begin(), kHost);
    HostRun r;
    r.status = s.run(args, &r.out, &r.err, environment);
    return r;
}

// The job's name is printed after the option lines, so it is found from the end: "a\npress-7\n"
// loses its closing newline and then gives "press-7". A text of one line comes back whole, and an
// empty one stays empty.
std::string lastLine(const std::string& out) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    std::size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

// The scheduler with a queue "press" made from the PPD that colorpane-host writes.
class HostPrint : public ::testing::Test {
  protected:
    // Each step needs the one before it: the scheduler's folder holds the PPD, and the queue is
    // made from that PPD. The ASSERTs stop at the first failure, and gtest then skips the test
    // body.
    void SetUp() override {
        std::string problem = scheduler.start();
        ASSERT_EQ(problem, "") << "the scheduler did not start";
        ppd = scheduler.folder() + "/written.ppd";
        HostRun written = host(scheduler, {"--write-ppd", ppd});
        ASSERT_EQ(written.status, 0) << written.err;
        // With a path given, the PPD goes to the file alone; the "-" form, which writes to
        // standard output, has its own check further down.
        EXPECT_EQ(written.out, "");
        ASSERT_EQ(scheduler.addQueue("press", ppd), "");
        document = scheduler.folder() + "/job.txt";
        std::ofstream(document) << "a page\n";
    }

    // Stores each value as a string in a property list, the form that --options reads. The counter
    // names the files options1.plist, options2.plist and so on, so one test can use several.
    std::string optionsFile(const std::map<std::string, std::string>& values) {
        kit::NSDictionary d;
        for (const auto& [k, v] : values) {
            d[k] = kit::PropertyList(v);
        }
        std::string path = scheduler.folder() + "/options" + std::to_string(++files) + ".plist";
        EXPECT_TRUE(kit::writePropertyListToFile(kit::PropertyList(d), path, false));
        return path;
    }

    // An empty list is returned when the query fails, but the EXPECT has recorded the failure by
    // then, so a query error cannot pass for an empty queue.
    std::vector<int> jobs() {
        std::string error;
        auto ids = scheduler.jobIds("press", error);
        EXPECT_TRUE(ids) << error;
        return ids ? *ids : std::vector<int>();
    }

    test_support::CupsScheduler scheduler;
    std::string ppd;
    std::string document;
    int files = 0;
};

// The values are chosen to strain the encoding: commas and equals signs that separate options
// elsewhere, quotes, a backslash, text outside ASCII, and a long name. IPP limits a text value to
// 1023 octets, so 1000 still fits, while the 1500 used in a later test does not.
TEST_F(HostPrint, ASessionsOptionsArriveOnTheJobExactly) {
    std::string options = optionsFile({
        {"CmykImageProfileName", std::string(1000, 'P')},
        {"TwoColorPressSimulationSpotSpotName",
         "DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00,DIC 9"},
        {"RgbImageCcModeCustomName", "Customer \"Web\" \\ coated, v2 = 出力"},
    });
    std::string script = scheduler.folder() + "/session";
    std::ofstream(script)
        << "set ColorMode Gray\ntab @tabColorAdjustment\nset ShadowTonePriority On\n";
    // The raw format tells CUPS to pass the file on without filters, so the test does not depend
    // on a conversion of plain text.
    HostRun r = host(scheduler, {"--options", options, "--script", script, "--print", document,
                                 "--queue", "press", "--server", scheduler.server(), "--format",
                                 "application/vnd.cups-raw"});
    ASSERT_EQ(r.status, 0) << r.err << scheduler.errorLogTail();
    std::string id = lastLine(r.out);
    // This has to be an ASSERT, because stoi below would throw on a line that holds no job number.
    // For "press-12", substr(6) leaves "12".
    ASSERT_EQ(id.rfind("press-", 0), 0u) << r.out;
    int jobId = std::stoi(id.substr(6));

    std::map<std::string, std::string> sent = host_e2e::options(r.out);
    EXPECT_EQ(sent["ColorMode"], "Gray");
    EXPECT_EQ(sent["CmykImageProfileName"], std::string(1000, 'P'));
    // Without a lower bound, the loop below would also pass if hardly any option had been read
    // from the output.
    ASSERT_GE(sent.size(), 50u);
    std::string error;
    auto attributes = scheduler.jobAttributes("press", jobId, error);
    ASSERT_TRUE(attributes) << error;
    // The comparison runs one way: what the host printed must be on the job with the same text,
    // while further attributes that the job carries are not looked at.
    for (const auto& [key, value] : sent) {
        SCOPED_TRACE(key);
        auto it = attributes->find(key);
        ASSERT_NE(it, attributes->end());
        // A comma in an unquoted option value makes CUPS split it into several values, so "DIC
        // 1=DIC 2,TOYO 5==..." has to arrive as a single string before its text is worth
        // comparing.
        ASSERT_TRUE(it->second.isString()) << "not one text value";
        EXPECT_EQ(*it->second.string(), value);
    }
}

TEST_F(HostPrint, TheWindowsPrintSendsTheJobAFailedSessionNothing) {
    std::string script = scheduler.folder() + "/session";
    std::ofstream(script) << "set ColorMode Gray\n";
    // The offscreen platform lets Qt open the window without a display.
    const std::vector<std::string> offscreen = {"QT_QPA_PLATFORM=offscreen"};
    // The end of a session in the window is its Print.
    HostRun printed = host(scheduler,
                           {"--window", "--script", script, "--print", document, "--queue", "press",
                            "--format", "application/vnd.cups-raw"},
                           offscreen);
    ASSERT_EQ(printed.status, 0) << printed.err;
    std::string id = lastLine(printed.out);
    ASSERT_EQ(id.rfind("press-", 0), 0u) << printed.out;
    std::string error;
    auto attributes = scheduler.jobAttributes("press", std::stoi(id.substr(6)), error);
    ASSERT_TRUE(attributes) << error;
    // at() throws when the attribute is missing, and gtest reports that as a failure of this test.
    EXPECT_EQ(*attributes->at("ColorMode").string(), "Gray");

    // The list is taken after the successful print, so it already holds that job, and only a job
    // from the failed session could change it.
    std::vector<int> before = jobs();
    // The same path is written again from the start. The first line is valid and the second is
    // not, so the session fails after a change has already been made.
    std::ofstream(script, std::ios::trunc) << "set ColorMode Gray\nset ColorMode Sepia\n";
    HostRun failed =
        host(scheduler, {"--window", "--script", script, "--print", document, "--queue", "press"},
             offscreen);
    EXPECT_EQ(failed.status, 1) << failed.err;
    EXPECT_EQ(jobs(), before) << failed.err;
    EXPECT_EQ(failed.out, "");
}

TEST_F(HostPrint, AQueueOfTheWrittenPpdTakesPdfAndPostScriptAsTheyAre) {
    // The press reads both itself: the queue needs no converting filter, and the scheduler
    // finds the type out from the content.
    const std::pair<const char*, const char*> documents[] = {
        {"proof.pdf",
         "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"},
        {"proof.ps", "%!PS-Adobe-3.0\nshowpage\n"},
    };
    for (const auto& [name, content] : documents) {
        std::string file = scheduler.folder() + "/" + name;
        std::ofstream(file) << content;
        HostRun r =
            host(scheduler, {"--print", file, "--queue", "press", "--server", scheduler.server()});
        // EXPECT lets the loop go on, so a failure with the PDF does not hide the result for the
        // PostScript file.
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(lastLine(r.out).rfind("press-", 0), 0u) << name << ": " << r.out;
    }
}

// The job list is read before the first refusal and again after the last, so a single count at the
// end covers the whole series. A case added here that leaves a job behind must also change that
// count.
TEST_F(HostPrint, NothingIsSentWhenTheSessionFailsOrAValueIsTooLong) {
    std::vector<int> before = jobs();
    std::string script = scheduler.folder() + "/session";
    std::ofstream(script) << "set ColorMode Sepia\n";
    HostRun failed = host(scheduler, {"--script", script, "--print", document, "--queue", "press",
                                      "--server", scheduler.server()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("Sepia"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("the session stopped; nothing was sent or saved"), std::string::npos)
        << failed.err;

    // At 1500 octets the value is over the 1023 that IPP allows for a text. The host must name the
    // option and its length instead of cutting the value short.
    std::string options =
        optionsFile({{"TwoColorPressSimulationSpotSpotName", std::string(1500, 'S')}});
    HostRun tooLong = host(scheduler, {"--options", options, "--print", document, "--queue",
                                       "press", "--server", scheduler.server()});
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_NE(tooLong.err.find("TwoColorPressSimulationSpotSpotName is 1500 octets long"),
              std::string::npos)
        << tooLong.err;
    // The same value is refused for the lp argument too, and standard output stays empty, so a
    // script that captures it gets no partial argument.
    HostRun lp = host(scheduler, {"--options", options, "--lp-options"});
    EXPECT_EQ(lp.status, 1);
    EXPECT_EQ(lp.out, "");

    HostRun noQueue = host(
        scheduler, {"--print", document, "--queue", "elsewhere", "--server", scheduler.server()});
    EXPECT_EQ(noQueue.status, 1);
    EXPECT_NE(noQueue.err.find("no queue \"elsewhere\""), std::string::npos) << noQueue.err;
    // The print system's own reason: the scheduler knows no such type.
    HostRun refused =
        host(scheduler, {"--print", document, "--queue", "press", "--server", scheduler.server(),
                         "--format", "application/x-no-such-type"});
    // This refusal comes from the scheduler once the job exists, which is why it accounts for the
    // one extra job found at the end.
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("refused the document: "), std::string::npos) << refused.err;

    // Refusals that are known before a job is made: none of them leaves a job behind.
    std::filesystem::create_directory(scheduler.folder() + "/folder");
    // Opening the stream creates the file, and nothing is written to it, so its size is zero.
    std::ofstream(scheduler.folder() + "/empty.txt").flush();
    struct Refusal {
        std::string file;
        std::string queue;
        std::string server;
        std::string reason;
    };
    // The first three cases fail on the file itself: missing, a folder, or without content. The
    // last has a good file but names port 1, where normally no server listens, so the connection
    // fails.
    const Refusal refusals[] = {
        {scheduler.folder() + "/missing.txt", "press", scheduler.server(),
         "missing.txt: No such file or directory; nothing was sent"},
        {scheduler.folder() + "/folder", "press", scheduler.server(),
         "folder: is a folder; nothing was sent"},
        {scheduler.folder() + "/empty.txt", "press", scheduler.server(),
         "empty.txt: is empty; nothing was sent"},
        {document, "press", "127.0.0.1:1", "cannot reach the print server at 127.0.0.1:1"},
    };
    for (const Refusal& r : refusals) {
        HostRun refusal = host(scheduler, {"--print", r.file, "--queue", r.queue, "--server",
                                           r.server, "--format", "application/vnd.cups-raw"});
        EXPECT_EQ(refusal.status, 1) << r.reason;
        EXPECT_NE(refusal.err.find(r.reason), std::string::npos) << refusal.err;
        // No job name may appear in the output, since a caller would take it for a job that was
        // sent.
        EXPECT_EQ(refusal.out.find("press-"), std::string::npos) << refusal.out;
    }
    // A queue that rejects jobs, and one that is stopped (it would keep the job unprinted).
    const std::pair<const char*, const char*> states[] = {
        {"cupsreject", "the queue \"press\" does not accept jobs ("},
        {"cupsdisable", "the queue \"press\" is stopped ("}};
    for (const auto& [command, reason] : states) {
        // The -r text is stored as the queue's state message. The host is expected to repeat it,
        // so the person printing reads "toner change" as the reason.
        ASSERT_EQ(scheduler.run({command, "-h", scheduler.server(), "-r", "toner change", "press"}),
                  0)
            << command;
        HostRun refusal =
            host(scheduler, {"--print", document, "--queue", "press", "--server",
                             scheduler.server(), "--format", "application/vnd.cups-raw"});
        EXPECT_EQ(refusal.status, 1) << command;
        EXPECT_NE(refusal.err.find(reason), std::string::npos) << refusal.err << command;
        EXPECT_NE(refusal.err.find("toner change); nothing was sent"), std::string::npos)
            << refusal.err;
        // The state is undone before the next round. Otherwise the queue would still reject jobs
        // when cupsdisable is tried, and it would no longer be clear which of the two states was
        // reported.
        ASSERT_EQ(scheduler.run({std::string(command) == "cupsreject" ? "cupsaccept" : "cupsenable",
                                 "-h", scheduler.server(), "press"}),
                  0);
    }

    // A missing --queue is a mistake in the command line, so the status is 2 and not the 1 of a
    // refused job.
    HostRun halfCommand = host(scheduler, {"--print", document});
    EXPECT_EQ(halfCommand.status, 2);
    EXPECT_NE(halfCommand.err.find("--print needs --queue"), std::string::npos);

    std::vector<int> after = jobs();
    // Only the refused document's job reached the queue, and it was cancelled.
    ASSERT_EQ(after.size(), before.size() + 1);
    // The newest job is taken from the end of the list, which relies on jobIds giving the numbers
    // in ascending order.
    std::string error;
    auto attributes = scheduler.jobAttributes("press", after.back(), error);
    ASSERT_TRUE(attributes) << error;
    // In IPP, the job-state value 7 means canceled.
    EXPECT_EQ(*attributes->at("job-state").integer(), 7);
}

// The host runs twice on the same input, once printing its options as lines and once as a single
// lp argument. libcups parses the argument as lp would, and the two maps must be equal, so an
// option that is missing, added or altered on either side fails the test.
TEST_F(HostPrint, TheLpArgumentReadsBackAsTheSessionsOptions) {
    std::string options = optionsFile({
        {"CmykImageProfileName", "Customer Coated.icc"},
        {"TwoColorPressSimulationSpotSpotName", "DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00"},
        {"RgbImageCcModeCustomName", "it's \"quoted\" \\ back"},
        {"TextUserAdjustName", "{Studio} sRGB"},
    });
    std::string script = scheduler.folder() + "/session";
    std::ofstream(script) << "set ColorMode Gray\n";
    HostRun lines = host(scheduler, {"--options", options, "--script", script});
    HostRun lp = host(scheduler, {"--options", options, "--script", script, "--lp-options"});
    ASSERT_EQ(lines.status, 0) << lines.err;
    ASSERT_EQ(lp.status, 0) << lp.err;
    ASSERT_EQ(lp.out.back(), '\n');
    // The first newline must be the last character, because a line break inside the argument would
    // spoil it when pasted into a command.
    EXPECT_EQ(lp.out.find('\n'), lp.out.size() - 1) << "one line";
    cups_option_t* parsed = nullptr;
    // cupsParseOptions allocates the array, and cupsFreeOptions releases it with its strings. The
    // loop therefore copies names and values into the map before the array is freed.
    int count = cupsParseOptions(lp.out.c_str(), 0, &parsed);
    std::map<std::string, std::string> back;
    for (int i = 0; i < count; ++i) {
        back[parsed[i].name] = parsed[i].value;
    }
    cupsFreeOptions(count, parsed);
    EXPECT_EQ(back, host_e2e::options(lines.out));
    EXPECT_EQ(back["ColorMode"], "Gray");
    // lp's encoder would send the braced value as a collection and lose it: the user is told.
    EXPECT_NE(lp.err.find("warning: lp sends the value of TextUserAdjustName as a collection"),
              std::string::npos)
        << lp.err;
    // The profile name has no braces, so a warning about it would show that the check fires on
    // ordinary values too.
    EXPECT_EQ(lp.err.find("CmykImageProfileName as a collection"), std::string::npos);
}

TEST_F(HostPrint, ThePpdIsOneFileForEverySessionLanguage) {
    // The PPD holds English and Japanese alike; the session's language must not change it.
    std::string japanese = scheduler.folder() + "/ja.ppd";
    std::string out, err;
    ASSERT_EQ(
        scheduler.run({"env", "LANGUAGE=ja", "LANG=ja_JP.UTF-8", kHost, "--write-ppd", japanese},
                      &out, &err),
        0)
        << err;
    // Reading in binary mode and comparing whole strings makes this a comparison of every octet,
    // line ends included.
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The fixture's PPD was written without the Japanese settings, so equality shows that the
    // language of the session has no influence.
    EXPECT_EQ(slurp(japanese), slurp(ppd));
    // The host's own texts have their Japanese too (from the host's strings bundle).
    EXPECT_NE(slurp(ppd).find("*ja.Translation RipMode/RIPモード:"), std::string::npos);
    // "-" is standard output, the same text.
    HostRun written = host(scheduler, {"--write-ppd", "-"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, slurp(ppd));
    // A file of this name would mean that "-" had been taken for a path.
    EXPECT_FALSE(std::filesystem::exists("-"));
    // cupstestppd exits with 0 for a PPD that conforms, and the search for FAIL also covers a
    // complaint that left the status at 0.
    EXPECT_EQ(scheduler.run({"cupstestppd", japanese}, &out, &err), 0) << out << err;
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
}

// The queue's PPD as the print system's own clients read it: free texts are custom texts, the
// groups are the pane's pages, no label stands twice in one group, and the choice called
// Custom is set as the README says to type it.
TEST_F(HostPrint, TheQueuesPpdReadsAsThePrintSystemsClientsReadIt) {
    std::string out, err;
    ASSERT_EQ(
        scheduler.run({"lpoptions", "-h", scheduler.server(), "-p", "press", "-l"}, &out, &err), 0)
        << err;
    // lpoptions -l lists each option as keyword/label followed by its choices, with a star at the
    // current one. Custom.STRING stands for a text the user types. The keywords here are the
    // PPD's, and some are shorter than the option names on a job: TwoColPreSimSpoSpoNam arrives
    // there as TwoColorPressSimulationSpotSpotName.
    for (const char* text : {"TwoColPreSimSpoSpoNam/Spot Plate: *None Custom.STRING",
                             "SpotColorCorrecProfilName/Spot Color Profile: *None Custom.STRING",
                             "RgbImageCcModeCustomName/RGB Input Profile: *None Custom.STRING"}) {
        EXPECT_NE(out.find(text), std::string::npos) << text << " in\n" << out;
    }

    ppd_file_t* read = ppdOpenFile(ppd.c_str());
    ASSERT_NE(read, nullptr);
    std::vector<std::string> groups;
    // A std::function is used because the lambda calls itself for subgroups. where carries the
    // path, so a subgroup B of A would be recorded as "A > B"; the expected list below holds no
    // such entry, so a nested group fails the test.
    std::function<void(const ppd_group_t&, const std::string&)> visit =
        [&](const ppd_group_t& g, const std::string& where) {
            groups.push_back(where + g.text);
            // The set is new for each group, so a label may return in another group, but insert
            // reports false when it comes twice in the same one.
            std::set<std::string> labels;
            for (int i = 0; i < g.num_options; ++i) {
                EXPECT_TRUE(labels.insert(g.options[i].text).second)
                    << g.options[i].text << " twice in " << where + g.text;
            }
            for (int i = 0; i < g.num_subgroups; ++i) {
                visit(g.subgroups[i], where + g.text + " > ");
            }
        };
    for (int i = 0; i < read->num_groups; ++i) {
        visit(read->groups[i], "");
    }
    // ppdClose frees the texts that libcups read. groups holds its own copies, so it can still be
    // compared afterwards.
    ppdClose(read);
    // Comparing vectors checks the order of the pages as well as their names.
    EXPECT_EQ(groups,
              (std::vector<std::string>{"General", "Color Management", "Color Management: CMYK",
                                        "Color Management: RGB", "Color Management: RGB Photo",
                                        "Color Management: Spot Color", "Color Management: Output",
                                        "Color Adjustment", "Two-Color Print", "Job"}));

    // An administrator sets the choice called Custom as the print system names it.
    ASSERT_EQ(scheduler.run({"lpadmin", "-h", scheduler.server(), "-p", "press", "-o",
                             "RgbColorCorrection=_Custom"},
                            &out, &err),
              0)
        << err;
    ASSERT_EQ(
        scheduler.run({"lpoptions", "-h", scheduler.server(), "-p", "press", "-l"}, &out, &err), 0);
    EXPECT_NE(out.find("RgbColorCorrection/RGB Color Correction: Off sRGB *_Custom"),
              std::string::npos)
        << out;
    // This is the scheduler's own copy of the PPD, which lpadmin has just changed. The host must
    // show the choice as plain Custom, without the underscore that the print system puts in front.
    HostRun shown = host(scheduler, {"--ppd", scheduler.folder() + "/ppd/press.ppd"});
    EXPECT_NE(shown.out.find("[RgbColorCorrection] = \"Custom\""), std::string::npos) << shown.err;
}

TEST_F(HostPrint, APpdFileIsThePrintersOptions) {
    // The queue's PPD as an administrator changed it: another default and a further choice.
    std::ifstream in(ppd);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The unchanged text is kept for the damaged file at the end, because the replacements below
    // alter text in place.
    const std::string written = text;
    // Changes the first match only. The ASSERT leaves the lambda and not the test, so when a
    // pattern is not found the failure is recorded, the text stays as it was and the later checks
    // still run.
    auto replace = [&text](const std::string& from, const std::string& to) {
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("*DefaultColorMode: Color", "*DefaultColorMode: Gray");
    // The new choice is put in front of the CloseUI line, which keeps it inside the block of its
    // option.
    replace("*CloseUI: *CmykRenderingIntent",
            "*CmykRenderingIntent Press/Press Intent: \"\"\n*CloseUI: *CmykRenderingIntent");
    replace("*ModelName: \"Sample production press\"", "*ModelName: \"Press from a PPD\"");
    // An option of the queue that the pane does not know.
    replace("*CloseGroup: Job",
            "*OpenUI *Stapling/Stapling: PickOne\n*DefaultStapling: None\n"
            "*Stapling None/None: \"\"\n*Stapling Corner/Corner: \"\"\n"
            "*CloseUI: *Stapling\n*CloseGroup: Job");
    std::string changed = scheduler.folder() + "/changed.ppd";
    std::ofstream(changed) << text;

    HostRun shown = host(scheduler, {"--ppd", changed});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out.rfind("printer \"Press from a PPD\"", 0), 0u) << shown.out.substr(0, 200);
    EXPECT_NE(shown.out.find("[ColorMode] = \"Gray\""), std::string::npos);
    EXPECT_NE(shown.out.find("| Press Intent}"), std::string::npos);
    // What a PPD cannot hold stays the description's: the profile name and the lists.
    EXPECT_NE(shown.out.find("[CmykImageProfileName] = \"ISO Coated v2\""), std::string::npos);

    std::string script = scheduler.folder() + "/session";
    // Press is the choice added to the PPD above, so the session can set it only if its choices
    // come from that file.
    std::ofstream(script) << "set CmykRenderingIntent Press\n";
    HostRun set = host(scheduler, {"--ppd", changed, "--script", script});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(host_e2e::options(set.out)["CmykRenderingIntent"], "Press");
    // Only what the printer shows has a value: the PPD's defaults of the media and of options
    // nobody shows go with no job.
    for (const char* unshown : {"PageSize", "PageRegion", "Stapling"}) {
        EXPECT_EQ(host_e2e::options(set.out).count(unshown), 0u) << unshown;
    }
    HostRun printed = host(
        scheduler, {"--ppd", changed, "--script", script, "--print", document, "--queue", "press",
                    "--server", scheduler.server(), "--format", "application/vnd.cups-raw"});
    ASSERT_EQ(printed.status, 0) << printed.err;
    std::string error;
    auto attributes =
        scheduler.jobAttributes("press", std::stoi(lastLine(printed.out).substr(6)), error);
    ASSERT_TRUE(attributes) << error;
    // The queue itself still has the unchanged PPD, so the value must come from the file given
    // with --ppd.
    EXPECT_EQ(*attributes->at("CmykRenderingIntent").string(), "Press");
    for (const char* unshown : {"PageSize", "PageRegion", "Stapling"}) {
        EXPECT_EQ(attributes->count(unshown), 0u) << unshown;
    }

    std::string damaged = scheduler.folder() + "/damaged.ppd";
    // Half of the PPD is followed by an option that is never closed and a control character, so
    // reading must fail partway through. The message is expected to give the file and a line.
    std::ofstream(damaged) << written.substr(0, written.size() / 2)
                           << "\n*OpenUI *Broken/Broken\n\x01";
    HostRun bad = host(scheduler, {"--ppd", damaged});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find(damaged + " line "), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("not a PPD file"), std::string::npos) << bad.err;
    // A PPD that cannot be read must not produce a partial description of the printer.
    EXPECT_EQ(bad.out, "");
}

}  // namespace
