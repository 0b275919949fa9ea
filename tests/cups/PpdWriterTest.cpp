// The press written as a PPD file: what the print system's own checker and reader make of it.

#include "host/PpdWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/PrintPanel.h"
#include "host/SamplePress.h"
#include "tests/support/CupsScheduler.h"

namespace {

std::unique_ptr<host::PrintPanel> samplePanel() {
    // A failed open is recorded here with its error, yet the null pointer is still returned, so
    // each test has to assert the panel before using it.
    host::PrintPanel::OpenResult opened =
        host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
    EXPECT_TRUE(opened.panel) << opened.error;
    return std::move(opened.panel);
}

TEST(PpdWriter, TheSamplePressPassesTheChecker) {
    auto panel = samplePanel();
    ASSERT_TRUE(panel);
    host::PpdSourceResult source = host::ppdSourceForPanel(*panel);
    ASSERT_TRUE(source.ok()) << source.error;
    test_support::CupsScheduler tools;
    std::string path = tools.folder() + "/press.ppd";
    // The stream is a temporary, closed and flushed when this statement ends, so the checker reads
    // a complete file.
    std::ofstream(path) << host::ppdText(source.source);
    std::string out, err;
    int status = tools.run({"cupstestppd", "-v", path}, &out, &err);
    EXPECT_EQ(status, 0) << out << err;
    // Searched besides the exit status, so a FAIL in the report counts even if the tool exits with
    // 0.
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
}

}  // namespace
