// The pane's options read back from what a job carries, whichever client made it and whichever
// way it came: the pane's own spellings, the PPD's keywords and forms, a forwarded job's
// booleans and bare words.

#include "printsystem/JobOptionReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "printsystem/CupsJob.h"
#include "printsystem/QueuePpd.h"
#include "tests/support/PressQueue.h"

namespace {

using cups_test::PressQueue;
using Options = std::map<std::string, std::string>;

const std::string kTool = std::string(COLORPANE_BIN_DIR) + "/colorpane-tool";

// The sample press's PPD as the host writes it.
const host::PpdPrinter& pressPpd() {
    // Set up on the first call and kept for later ones, so both tests that ask for this PPD share
    // one parse. The PressQueue is gone once the lambda returns and what stays is the parsed
    // result. The checks are EXPECT because ASSERT leaves by a bare return, which a function
    // returning a value cannot have.
    static const host::PpdPrinter ppd = [] {
        PressQueue press;
        EXPECT_TRUE(press.ready()) << press.problem();
        host::PpdReadResult read = host::readPpdFile(press.ppd());
        EXPECT_TRUE(read.ok()) << read.error;
        return read.ppd;
    }();
    return ppd;
}

TEST(JobOptionReader, EveryVocabularyGivesThePanesNamesAndValues) {
    struct Case {
        const char* what;
        // A list and not a map, since the order of arrival matters to the last case, where the
        // pane's spelling comes first for one option and second for the other.
        std::vector<host::ArrivedOption> arrived;
        Options expected;
    };
    // One value followed through: TwoColPreSimSpoSpoNam becomes
    // TwoColorPressSimulationSpotSpotName, and "Custom.DIC 101=TOYO 0101" loses its "Custom."
    // prefix, which may also be written "custom.". None becomes the empty text, and "_Custom"
    // becomes the choice Custom. Names and choices that arrive in another case take the pane's.
    const std::vector<Case> cases = {
        {"the pane's spellings stay as they are",
         {{"TwoColorPressSimulationSpotSpotName", "DIC 101=TOYO 0101"},
          {"SpotColorCorrectionProfileName", ""},
          {"CmykColorCorrection", "True"},
          {"ColorMode", "Gray"}},
         {{"TwoColorPressSimulationSpotSpotName", "DIC 101=TOYO 0101"},
          {"SpotColorCorrectionProfileName", ""},
          {"CmykColorCorrection", "True"},
          {"ColorMode", "Gray"}}},
        {"the PPD's shortened keywords, custom texts and no-text choice",
         {{"TwoColPreSimSpoSpoNam", "Custom.DIC 101=TOYO 0101"},
          {"SpotColorCorrecProfilName", "None"},
          {"TwoColoPresSimuKSpoName", "custom.=C0.00M0.00Y0.00K100.00"}},
         {{"TwoColorPressSimulationSpotSpotName", "DIC 101=TOYO 0101"},
          {"SpotColorCorrectionProfileName", ""},
          {"TwoColorPressSimulationKSpotName", "=C0.00M0.00Y0.00K100.00"}}},
        {"IPP booleans, names and choices in another case",
         {{"CmykColorCorrection", "true"},
          {"convertcmyk", "false"},
          {"colormode", "gray"},
          {"RgbColorCorrection", "_Custom"}},
         {{"CmykColorCorrection", "True"},
          {"ConvertCmyk", "False"},
          {"ColorMode", "Gray"},
          {"RgbColorCorrection", "Custom"}}},
        {"the print system's own attributes and the media options are not the pane's",
         {{"job-name", "proof"},
          {"copies", "2"},
          {"media", "iso_a4_210x297mm"},
          {"PageSize", "A4"},
          {"PageRegion", "A4"},
          {"CmykImageProfileType", "Measurement"}},
         {{"CmykImageProfileType", "Measurement"}}},
        {"the pane's spelling wins over the PPD's keyword, whichever comes first",
         {{"TwoColorPressSimulationSpotSpotName", "A=B"},
          {"TwoColPreSimSpoSpoNam", "Custom.other"},
          {"SpotColorCorrecProfilName", "Custom.first"},
          {"SpotColorCorrectionProfileName", "second"}},
         {{"TwoColorPressSimulationSpotSpotName", "A=B"},
          {"SpotColorCorrectionProfileName", "second"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole maps are compared, so an option that should have been left out, such as PageSize,
        // fails the case just as a missing one does.
        EXPECT_EQ(host::readJobOptions(c.arrived, &pressPpd()), c.expected);
    }
}

TEST(JobOptionReader, ABackendsOptionsStringWithBareWords) {
    // What a backend or filter is given for a job whose check boxes came as IPP booleans.
    const std::string argv5 =
        "CmykColorCorrection noConvertCmyk TwoColPreSimSpoSpoNam=Custom.DIC\\ 101=TOYO\\ 0101 "
        "SpotColorCorrecProfilName=None PageSize=A4 job-uuid=urn:uuid:1 "
        "RgbImageCcModeCustomName=\"sRGB \\\"web\\\"\"";
    // A bare name reads as True, and a name with "no" before it as False. The backslash before a
    // space keeps the space in the value, and the quoted value keeps its inner quotes. PageSize
    // and job-uuid are not in the expected map, so reading them back would fail.
    EXPECT_EQ(host::readJobOptionsString(argv5, &pressPpd()),
              (Options{{"CmykColorCorrection", "True"},
                       {"ConvertCmyk", "False"},
                       {"TwoColorPressSimulationSpotSpotName", "DIC 101=TOYO 0101"},
                       {"SpotColorCorrectionProfileName", ""},
                       {"RgbImageCcModeCustomName", "sRGB \"web\""}}));
    // A backend is given its queue's PPD in the environment; the tool reads it from there.
    PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    std::string out, err;
    EXPECT_EQ(press.scheduler().run({kTool, "job-options", "--options", argv5}, &out, &err,
                                    {"PPD=" + press.ppd()}),
              0)
        << err;
    // The lines are expected sorted by name, not in the order of argv5: RgbImageCcModeCustomName
    // comes last there and third here. An empty value still has its line, which ends at the equals
    // sign.
    EXPECT_EQ(out,
              "CmykColorCorrection=True\nConvertCmyk=False\nRgbImageCcModeCustomName=sRGB "
              "\"web\"\nSpotColorCorrectionProfileName=\nTwoColorPressSimulationSpotSpotName=DIC "
              "101=TOYO 0101\n");
    // Without the PPD nothing is mapped, but booleans read as the pane writes them.
    EXPECT_EQ(host::readJobOptionsString("CmykColorCorrection ColorMode=Gray", nullptr),
              (Options{{"CmykColorCorrection", "True"}, {"ColorMode", "Gray"}}));
}

// The options a session might set, in the pane's spelling, and as a person types them for lp
// with the PPD's keywords.
const Options kSent = {
    {"ColorMode", "Gray"},
    {"CmykColorCorrection", "True"},
    {"ConvertCmyk", "False"},
    {"TwoColorPressSimulationSpotSpotName", "DIC 101=TOYO 0101,DIC 102==C0.00M50.00Y100.00K0.00"},
    {"SpotColorCorrectionProfileName", ""},
    {"RgbImageCcModeCustomName", "sRGB \"web\" v2"},
};
// The same six options as kSent, and compared with it after the round trip, so a change to one
// needs the matching change to the other. The whole text goes to lp as a single -o argument, which
// is why values with spaces are quoted inside it and quotes within a value carry a backslash.
const char* const kTypedForLp =
    "ColorMode=Gray CmykColorCorrection=True ConvertCmyk=False "
    "TwoColPreSimSpoSpoNam=\"Custom.DIC 101=TOYO 0101,DIC 102==C0.00M50.00Y100.00K0.00\" "
    "SpotColorCorrecProfilName=None RgbImageCcModeCustomName=\"Custom.sRGB \\\"web\\\" v2\"";

// Narrows what was read to the names in kSent, so that other options a job picks up on its way do
// not upset the comparison. A lost option becomes "(missing)" and not an empty text, because empty
// is the right value of SpotColorCorrectionProfileName and the loss would go unseen.
Options paneOptionsOf(const Options& all) {
    Options some;
    for (const auto& [key, value] : kSent) {
        auto it = all.find(key);
        some[key] = it == all.end() ? "(missing)" : it->second;
    }
    return some;
}

// The job's options as the reader gives them, read from the server with the queue's own PPD.
Options readBack(const std::string& server, int jobId) {
    // The job is fetched first because it names the queue whose PPD is needed to map its keywords.
    // A failure on the way is recorded by EXPECT and the function goes on, so the caller's
    // comparison may fail as well.
    host::ArrivedJob job = host::fetchJobAttributes(server, jobId);
    EXPECT_TRUE(job.ok()) << job.error;
    host::QueuePpd queuePpd;
    EXPECT_EQ(queuePpd.fetch(server, job.queue), "");
    host::PpdReadResult read = host::readPpdFile(queuePpd.path());
    EXPECT_TRUE(read.ok()) << read.error;
    return host::readJobOptions(job.attributes, &read.ppd);
}

// Gives the highest job number of the queue without relying on the order of the list. No jobs and
// a failed query both give 0, which is below any number the print system gives a job.
int lastJob(const test_support::CupsScheduler& scheduler, const std::string& queue) {
    std::string error;
    auto ids = scheduler.jobIds(queue, error);
    return ids && !ids->empty() ? *std::max_element(ids->begin(), ids->end()) : 0;
}

TEST(JobOptionReader, TheSameOptionsComeBackFromEveryClientAndThroughAForwardingQueue) {
    PressQueue press;  // the press itself
    ASSERT_TRUE(press.ready()) << press.problem();
    test_support::CupsScheduler office;  // a server that forwards to the press
    ASSERT_EQ(office.start(), "");
    // Both servers have a queue named "press", so the scheduler asked decides which one is meant.
    // This one has the press's own PPD, and its device is the other server's queue, reached over
    // IPP.
    ASSERT_EQ(office.addQueue("press", press.ppd(),
                              "ipp://" + press.scheduler().server() + "/printers/press"),
              "");

    host::PrintJob job;
    job.queue = "press";
    job.file = press.document();
    // Raw data passes through the queue without filtering, so the options are what is under test
    // and not the document. The "-o raw" given to lp below asks for the same.
    job.format = "application/vnd.cups-raw";
    job.options = kSent;

    job.server = press.scheduler().server();
    host::PrintJobResult sent = host::submitPrintJob(job);
    ASSERT_TRUE(sent.ok()) << sent.error;
    const int made = sent.jobId;
    EXPECT_EQ(paneOptionsOf(readBack(press.scheduler().server(), made)), kSent)
        << "a job made by the pane";

    std::string out, err;
    ASSERT_EQ(
        press.scheduler().run(
            {"lp", "-d", "press", "-o", "raw", "-o", kTypedForLp, press.document()}, &out, &err),
        0)
        << err;
    // lp is not asked for the number of its job, so the newest one in the queue is taken. That
    // holds because nothing else sends to this press between the two calls.
    const int typed = lastJob(press.scheduler(), "press");
    EXPECT_EQ(paneOptionsOf(readBack(press.scheduler().server(), typed)), kSent)
        << "a job made by lp with the PPD's keywords";

    const int before = lastJob(press.scheduler(), "press");
    job.server = office.server();
    sent = host::submitPrintJob(job);
    ASSERT_TRUE(sent.ok()) << sent.error;
    // The number in sent.jobId belongs to the office server and says nothing about the press. The
    // forwarded job is recognised there by a number higher than the one noted in "before".
    int forwarded = 0;
    // Forwarding happens after the submission has returned, so the press is polled: 200 rounds of
    // 100 ms, about 20 seconds at the least before giving up.
    for (int i = 0; i < 200 && forwarded <= before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        forwarded = lastJob(press.scheduler(), "press");
    }
    ASSERT_GT(forwarded, before) << "the job was not forwarded: " << office.errorLogTail();
    EXPECT_EQ(paneOptionsOf(readBack(press.scheduler().server(), forwarded)), kSent)
        << "a job forwarded over ipp://";

    // The tool prints the same of each as KEY=VALUE lines, read from the server with the
    // queue's PPD.
    for (int id : {made, typed, forwarded}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(press.scheduler().run({kTool, "job-options", "--server",
                                         press.scheduler().server(), std::to_string(id)},
                                        &out, &err),
                  0)
            << err;
        for (const auto& [key, value] : kSent) {
            // The line breaks on both sides make this match a whole line, so a name cannot match
            // the tail of a longer one, nor a value the start of a longer one. The break put
            // before the output lets its first line match too.
            EXPECT_NE(("\n" + out).find("\n" + key + "=" + value + "\n"), std::string::npos)
                << key << " in\n"
                << out;
        }
    }

    // What the forwarding cannot hand on exactly is told before the job goes, by name.
    std::vector<std::string> told;
    // The callback holds a reference to this vector, so the vector has to live through each later
    // submission of this job.
    job.warn = [&told](const std::string& loss) { told.push_back(loss); };
    // This value and the next are the two losses expected below: 300 octets exceed the 255 of an
    // IPP name, and a leading '{' marks a collection. The options from kSent must draw no warning,
    // or the count of 2 fails.
    job.options["CmykImageProfileName"] = std::string(300, 'P');
    job.options["RenderingProfileName"] = "{not a collection}";
    // The warnings do not hold the job back: the submission still has to succeed.
    sent = host::submitPrintJob(job);
    ASSERT_TRUE(sent.ok()) << sent.error;
    ASSERT_EQ(told.size(), 2u);
    const std::string to = "the queue \"press\" forwards its jobs to ipp://" +
                           press.scheduler().server() + "/printers/press, which hands on ";
    EXPECT_EQ(told[0], to + "the value of CmykImageProfileName (300 octets) as an IPP name, "
                            "which holds at most 255: the press may refuse or cut it");
    EXPECT_EQ(told[1], to + "the value of RenderingProfileName as a collection, since it starts "
                            "with '{': the option is lost");
    // A queue of the server itself is told nothing.
    told.clear();
    job.server = press.scheduler().server();
    // The job still carries both troublesome values, so the silence here shows that the warnings
    // depend on the queue forwarding its jobs and not on the values alone.
    ASSERT_TRUE(host::submitPrintJob(job).ok());
    EXPECT_EQ(told, std::vector<std::string>());
}

}  // namespace

namespace {

// What the press is handed (a backend's argv[5]) reads back as the pane's options, whichever
// client made the job.
TEST(JobOptionReader, WhatABackendIsHandedReadsBackAsThePanesOptions) {
    test_support::CupsScheduler scheduler;
    scheduler.recordJobOptions();
    ASSERT_EQ(scheduler.start(), "");
    PressQueue written;  // the press's PPD as the host writes it
    ASSERT_TRUE(written.ready()) << written.problem();
    ASSERT_EQ(scheduler.addQueue("press", written.ppd(), scheduler.recordingDevice("press")), "");
    // Waits until the queue lists at least the given number of jobs and the last one listed has
    // ended, then returns the options recorded for the queue. The count keeps the second call from
    // returning the first job's record. After 300 rounds of 50 ms, about 15 seconds, it gives up
    // with nullopt.
    auto handed = [&](int jobs) -> std::optional<std::string> {
        for (int i = 0; i < 300; ++i) {
            std::string error;
            auto ids = scheduler.jobIds("press", error);
            if (ids && static_cast<int>(ids->size()) >= jobs) {
                auto attributes = scheduler.jobAttributes("press", ids->back(), error);
                // In IPP, job states 7, 8 and 9 are canceled, aborted and completed, so from 7 on
                // the job will not run any further.
                if (attributes && *attributes->at("job-state").integer() >= 7) {
                    return scheduler.recordedOptions("press");
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    };
    const host::PpdReadResult ppd = host::readPpdFile(written.ppd());
    ASSERT_TRUE(ppd.ok()) << ppd.error;

    host::PrintJob job;
    job.queue = "press";
    job.server = scheduler.server();
    job.file = written.document();
    job.format = "application/vnd.cups-raw";
    job.options = kSent;
    ASSERT_TRUE(host::submitPrintJob(job).ok());
    std::optional<std::string> argv5 = handed(1);
    ASSERT_TRUE(argv5) << scheduler.errorLogTail();
    EXPECT_EQ(paneOptionsOf(host::readJobOptionsString(*argv5, &ppd.ppd)), kSent)
        << "the pane's job: " << *argv5;

    std::string out, err;
    ASSERT_EQ(
        scheduler.run({"lp", "-d", "press", "-o", "raw", "-o", kTypedForLp, written.document()},
                      &out, &err),
        0)
        << err;
    // Two jobs by now, the pane's and lp's. From here argv5 holds what was handed over for lp's
    // job, and the tool below reads that one.
    argv5 = handed(2);
    ASSERT_TRUE(argv5) << scheduler.errorLogTail();
    EXPECT_EQ(paneOptionsOf(host::readJobOptionsString(*argv5, &ppd.ppd)), kSent)
        << "lp's job: " << *argv5;
    // The tool reads it as a backend would have it, with the PPD the environment names.
    ASSERT_EQ(scheduler.run({kTool, "job-options", "--options", *argv5}, &out, &err,
                            {"PPD=" + written.ppd()}),
              0)
        << err;
    // Looks for the start of the value with the most to undo: it was typed under the PPD's
    // keyword, with "Custom." in front and in quotes. The double equals sign is the pair's
    // separator followed by a colour that itself starts with one.
    EXPECT_NE(out.find("TwoColorPressSimulationSpotSpotName=DIC 101=TOYO 0101,DIC 102=="),
              std::string::npos)
        << out;
}

}  // namespace
