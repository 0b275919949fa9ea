// Jobs sent to a scheduler of the test's own, read back as the print system holds them.

#include "printsystem/CupsJob.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "printsystem/JobOptions.h"
#include "printsystem/PpdWriter.h"
#include "tests/support/PressQueue.h"

namespace {

using cups_test::PressQueue;

// Values that a naive option string or encoder would split, retype or cut.
std::map<std::string, std::string> awkwardOptions() {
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
        {"TextTonerCurveName", "  two\nlines\t"},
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
    for (const auto& [k, v] : awkwardOptions()) {
        job.options[k] = v;
    }
    job.systemOptions = {{"copies", "2"}};
    host::PrintJobResult sent = host::submitPrintJob(job);
    ASSERT_TRUE(sent.ok()) << sent.error << press.scheduler().errorLogTail();
    EXPECT_GT(sent.jobId, 0);

    std::string error;
    auto attributes = press.scheduler().jobAttributes("press", sent.jobId, error);
    ASSERT_TRUE(attributes) << error;
    for (const auto& [key, value] : job.options) {
        SCOPED_TRACE(key);
        auto it = attributes->find(key);
        ASSERT_NE(it, attributes->end());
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
    job.options = {{"ColorMode", "Gray"}};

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
         "cannot reach the print system at 127.0.0.1:1", false},
        {"bad server", [](host::PrintJob& j) { j.server = "127.0.0.1:99999"; }, "no port number",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto before = press.scheduler().jobIds("press", error);
        ASSERT_TRUE(before) << error;
        host::PrintJob j = job;
        c.change(j);
        host::PrintJobResult sent = host::submitPrintJob(j);
        EXPECT_FALSE(sent.ok());
        EXPECT_EQ(sent.jobId, 0);
        EXPECT_NE(sent.error.find(c.reason), std::string::npos) << sent.error;
        auto after = press.scheduler().jobIds("press", error);
        ASSERT_TRUE(after) << error;
        if (!c.reachesTheQueue) {
            EXPECT_EQ(*after, *before);
        } else {
            // The job the scheduler had made is cancelled, not left waiting for a document.
            ASSERT_EQ(after->size(), before->size() + 1);
            auto attributes = press.scheduler().jobAttributes("press", after->back(), error);
            ASSERT_TRUE(attributes) << error;
            EXPECT_EQ(*attributes->at("job-state").integer(), 7) << "not cancelled";
        }
    }
}

}  // namespace
