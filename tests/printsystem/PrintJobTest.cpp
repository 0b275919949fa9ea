// Jobs sent to a scheduler of the test's own, read back as the print system holds them.

#include "printsystem/CupsJob.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "printsystem/JobOptions.h"
#include "printsystem/PpdWriter.h"
#include "printsystem/QueuePpd.h"
#include "tests/support/PressQueue.h"

namespace {

using cups_test::PressQueue;

// Values that a naive option string or encoder would split, retype or cut.
std::map<std::string, std::string> awkwardOptions() {
    // The values hold commas, equals signs, quotes, backslashes, braces and outer spaces, which
    // have a meaning in an option string. "True", "false" and "-3" must stay text instead of
    // becoming a boolean or a number, and the empty value must still arrive. The 1000 letters are
    // just within the 1023 octets that IPP text may have.
    return {
        {"CmykImageProfileName", std::string(1000, 'P')},
        {"TwoColorPressSimulationSpotSpotName",
         "DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00,DIC 9"},
        {"RgbImageCcModeCustomName", "Customer \"Web\" \\ 'coated', v2 = final"},
        {"RenderingProfileName", "出力プロファイル Ä"},
        {"CmykColorCorrection", "True"},
        {"ConvertCmyk", "false"},
        {"TextUserAdjustName", "{a=b}"},
        {"ImageUserAdjustName", ""},
        {"BrightnessControl", "-3"},
        {"TextTonerCurveName", "  two  spaces "},
    };
}

TEST(PrintJob, EveryOptionArrivesAsOneAttributeWithItsExactValue) {
    PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    host::PrintJob job;
    job.queue = "press";
    job.server = press.scheduler().server();
    job.file = press.document();
    job.format = "application/vnd.cups-raw";
    job.title = "proof";
    job.options = host::samplePress().options;
    // The awkward values replace those of the sample press under the same keyword, and the other
    // options of the press are sent along.
    for (const auto& [k, v] : awkwardOptions()) {
        job.options[k] = v;
    }
    // The print system's own options travel apart from those of the press because they keep their
    // IPP type: copies comes back as a number below, while the press options must all come back as
    // text.
    job.systemOptions = {{"copies", "2"}};
    host::PrintJobResult sent = host::submitPrintJob(job);
    ASSERT_TRUE(sent.ok()) << sent.error << press.scheduler().errorLogTail();
    EXPECT_GT(sent.jobId, 0);

    std::string error;
    // The attributes are asked of the scheduler, so the comparison covers the whole way there and
    // not just what was handed over.
    auto attributes = press.scheduler().jobAttributes("press", sent.jobId, error);
    ASSERT_TRUE(attributes) << error;
    for (const auto& [key, value] : job.options) {
        SCOPED_TRACE(key);
        auto it = attributes->find(key);
        ASSERT_NE(it, attributes->end());
        // A value split at a comma would come back as several values, and a retyped one as a
        // number or boolean. Both fail here, before the text is read.
        ASSERT_TRUE(it->second.isString()) << "not one text value";
        EXPECT_EQ(*it->second.string(), value);
    }
    EXPECT_EQ(*attributes->at("job-name").string(), "proof");
    EXPECT_EQ(*attributes->at("copies").integer(), 2);
}

TEST(PrintJob, RefusalsCarryThePrintSystemsReasonAndLeaveNoJob) {
    PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    host::PrintJob job;
    job.queue = "press";
    job.server = press.scheduler().server();
    job.file = press.document();
    // This job is the common start. Each case changes one field in a copy, so the refusal can be
    // put down to that field.
    job.options = {{"ColorMode", "Gray"}};

    // reachesTheQueue tells the refusals made before a job exists from the one that comes after,
    // where a cancelled job remains in the list.
    struct Case {
        const char* name;
        std::function<void(host::PrintJob&)> change;
        const char* reason;
        bool reachesTheQueue;
    };
    const Case cases[] = {
        {"unknown queue", [](host::PrintJob& j) { j.queue = "nowhere"; }, "no queue \"nowhere\"",
         false},
        // A type the scheduler does not know: it refuses the document after it made the job.
        {"format the queue cannot print",
         [](host::PrintJob& j) { j.format = "application/x-no-such-type"; },
         "application/x-no-such-type", true},
        {"value beyond IPP text",
         [](host::PrintJob& j) {
             // This is one octet more than the 1023 that fit, so it tests the very edge of the
             // limit.
             j.options["TwoColorPressSimulationSpotSpotName"] = std::string(1024, 'S');
         },
         "TwoColorPressSimulationSpotSpotName is 1024 octets long", false},
        // 400 characters, 1,200 octets: the limit counts octets.
        {"value beyond IPP text in octets",
         [](host::PrintJob& j) {
             std::string v;
             for (int i = 0; i < 400; ++i) v += "版";
             j.options["CmykImageProfileName"] = v;
         },
         "CmykImageProfileName is 1200 octets long", false},
        {"missing file", [](host::PrintJob& j) { j.file = "/nonexistent/job.pdf"; },
         "/nonexistent/job.pdf: No such file", false},
        {"nobody listens", [](host::PrintJob& j) { j.server = "127.0.0.1:1"; },
         "cannot reach the print server at 127.0.0.1:1", false},
        {"bad server", [](host::PrintJob& j) { j.server = "127.0.0.1:99999"; }, "no port number",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The list is taken anew for every case, because the case that reaches the queue leaves a
        // job in it.
        auto before = press.scheduler().jobIds("press", error);
        ASSERT_TRUE(before) << error;
        host::PrintJob j = job;
        c.change(j);
        host::PrintJobResult sent = host::submitPrintJob(j);
        EXPECT_FALSE(sent.ok());
        // The number stays 0 even where the scheduler had already made a job, so a caller cannot
        // take a failed job for one that was sent.
        EXPECT_EQ(sent.jobId, 0);
        EXPECT_NE(sent.error.find(c.reason), std::string::npos) << sent.error;
        auto after = press.scheduler().jobIds("press", error);
        ASSERT_TRUE(after) << error;
        if (!c.reachesTheQueue) {
            EXPECT_EQ(*after, *before);
        } else {
            // The job the scheduler had made is cancelled, not left waiting for a document.
            ASSERT_EQ(after->size(), before->size() + 1);
            // The new job is taken from the end of the list; the size check before it makes sure
            // that there is one.
            auto attributes = press.scheduler().jobAttributes("press", after->back(), error);
            ASSERT_TRUE(attributes) << error;
            // In IPP a job-state of 7 means canceled.
            EXPECT_EQ(*attributes->at("job-state").integer(), 7) << "not cancelled";
        }
    }
}

}  // namespace

namespace {

// A file as the print system finds it: only a regular file is sent, no job is left behind when
// it is not, and the job's name is one the print system can read back.
TEST(PrintJob, OnlyARegularFileIsSentAndTheJobsNameIsReadable) {
    PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    const std::string folder = press.scheduler().folder();
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    host::PrintJob job;
    job.queue = "press";
    job.server = press.scheduler().server();
    job.format = "application/vnd.cups-raw";
    // No title is set, so the name of the job has to come from its file. The last part of this
    // test relies on that.
    job.options = {{"ColorMode", "Gray"}};
    std::string error;
    auto before = press.scheduler().jobIds("press", error);
    ASSERT_TRUE(before) << error;
    const std::pair<std::string, const char*> refused[] = {
        {fifo, "is not a regular file"},         // would block for ever with no writer
        {"/dev/zero", "is not a regular file"},  // would stream without end
        {folder, "is a folder"},
    };
    for (const auto& [file, reason] : refused) {
        SCOPED_TRACE(file);
        job.file = file;
        host::PrintJobResult sent = host::submitPrintJob(job);
        // The whole phrase is compared, so the message must name the file, give the reason and say
        // that nothing was sent.
        EXPECT_NE(sent.error.find(file + ": " + reason + "; nothing was sent"), std::string::npos)
            << sent.error;
    }
    // One comparison after the loop covers all three refusals, since any job left behind would
    // make the list longer.
    EXPECT_EQ(press.scheduler().jobIds("press", error), before);

    // The name holds two octets that are not UTF-8 and a line break. Each of the three becomes
    // U+FFFD in the job's name, while the spaces stay and the folder is left out.
    job.file = folder + "/proof \xff\xfe line\nbreak.txt";
    std::ofstream(job.file) << "a page\n";
    host::PrintJobResult sent = host::submitPrintJob(job);
    ASSERT_TRUE(sent.ok()) << sent.error;
    auto attributes = press.scheduler().jobAttributes("press", sent.jobId, error);
    ASSERT_TRUE(attributes) << error;
    EXPECT_EQ(*attributes->at("job-name").string(),
              "proof \xEF\xBF\xBD\xEF\xBF\xBD line\xEF\xBF\xBD"
              "break.txt");
    // An IPP name may have 255 octets, so 300 letters are cut to 255.
    EXPECT_EQ(host::jobNameFor(std::string(300, 'n')), std::string(255, 'n'));
}

// A big file, made without taking room (the spool holds what is sent until it is cancelled).
std::string sparseFile(const std::string& path, off_t size) {
    // The stream closes at the end of the statement, so the first line is on disk before truncate
    // extends the file. The added part is a hole that reads as zeros.
    std::ofstream(path) << "%!PS\n";
    EXPECT_EQ(::truncate(path.c_str(), size), 0);
    return path;
}

// Waits until the queue holds a job after the ones before, then does what is asked.
void whenTheJobIsMade(PressQueue& press, std::size_t before, const std::function<void()>& then) {
    // The wait ends after 400 rounds of 10 ms, about four seconds plus the time of the queries. If
    // no job has appeared by then, the function returns without calling then. A query that fails
    // counts as a job not yet there.
    for (int i = 0; i < 400; ++i) {
        std::string error;
        auto ids = press.scheduler().jobIds("press", error);
        if (ids && ids->size() > before) {
            // The job exists before its document has been sent, so this pause lets the sending get
            // under way before it is disturbed.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            then();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(PrintJob, AJobThatFailsWhileItIsSentIsCancelled) {
    PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    host::PrintJob job;
    job.queue = "press";
    job.server = press.scheduler().server();
    job.format = "application/vnd.cups-raw";
    // meanwhile runs in the second thread while submitPrintJob is still busy in the first.
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> meanwhile;
        const char* reason;
    };
    // The first case cuts the file from 4 GiB to 1 MiB. The other two send a real signal to the
    // test's own process, whose default action would end it, so submitPrintJob has to catch the
    // signal while it sends.
    const Case cases[] = {
        {"the file is cut short",
         [](const std::string& file) { ASSERT_EQ(::truncate(file.c_str(), 1 << 20), 0); },
         "cut short while it was sent"},
        {"an interruption", [](const std::string&) { ::kill(::getpid(), SIGINT); },
         "interrupted while"},
        {"a termination", [](const std::string&) { ::kill(::getpid(), SIGTERM); },
         "interrupted while"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto before = press.scheduler().jobIds("press", error);
        ASSERT_TRUE(before) << error;
        // Four GiB make the sending last long enough to be disturbed. The cast comes before the
        // shift because 4 << 30 does not fit a 32-bit int.
        job.file = sparseFile(press.scheduler().folder() + "/big.ps", off_t(4) << 30);
        // The thread holds references to locals of this loop pass, which stay valid because it is
        // joined before the pass ends.
        std::thread other(
            [&] { whenTheJobIsMade(press, before->size(), [&] { c.meanwhile(job.file); }); });
        host::PrintJobResult sent = host::submitPrintJob(job);
        // No check that could leave the test stands before the join: destroying a thread that was
        // not joined would end the whole program.
        other.join();
        EXPECT_FALSE(sent.ok());
        EXPECT_NE(sent.error.find(c.reason), std::string::npos) << sent.error;
        EXPECT_NE(sent.error.find("the job was cancelled"), std::string::npos) << sent.error;
        auto after = press.scheduler().jobIds("press", error);
        ASSERT_TRUE(after) << error;
        // A job that fails on the way stays in the list as a cancelled one, so exactly one more is
        // expected, and it must be there before back() is used.
        ASSERT_EQ(after->size(), before->size() + 1);
        auto attributes = press.scheduler().jobAttributes("press", after->back(), error);
        ASSERT_TRUE(attributes) << error;
        EXPECT_EQ(*attributes->at("job-state").integer(), 7) << "not cancelled";
        ::unlink(job.file.c_str());
    }
}

// A server that takes the connection and never answers: the job gives up after the time
// limit, naming the server with its port, and nothing is sent.
TEST(PrintJob, AServerThatDoesNotAnswerIsNamedAfterTheTimeLimit) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in the address is still 0, so the system picks a free one; getsockname below reads
    // back which.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The system completes connections for a listening socket by itself. As accept is never
    // called, the client gets its connection and then waits for an answer in vain.
    ASSERT_EQ(::listen(listener, 8), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    ::setenv("COLORPANE_SERVER_TIMEOUT", "2", 1);
    host::PrintJob job;
    job.queue = "press";
    job.server = server;
    // A regular file is needed here, or the job would be refused for its file before the server is
    // asked. Its content does not matter.
    job.file = "/etc/hostname";
    const auto start = std::chrono::steady_clock::now();
    host::PrintJobResult sent = host::submitPrintJob(job);
    const auto took = std::chrono::steady_clock::now() - start;
    // The fetch has to come before the variable is unset, because it is to work under the same
    // limit of 2 s.
    host::QueuePpd ppd;
    const std::string fetched = ppd.fetch(server, "press");
    ::unsetenv("COLORPANE_SERVER_TIMEOUT");
    ::close(listener);
    EXPECT_EQ(sent.error,
              "the print server at " + server + " did not answer within 2 s; nothing was sent");
    // Ten seconds leave room for a slow machine and still show that the limit of 2 s was obeyed.
    EXPECT_LT(took, std::chrono::seconds(10));
    // The text is the same but without "nothing was sent", since a fetch has no job to speak of.
    EXPECT_EQ(fetched, "the print server at " + server + " did not answer within 2 s");
}

}  // namespace
