#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "frontend/SanitizerSuppressions.h"

namespace {

std::string dynamicSection(const std::string& file) {
    std::string out;
    FILE* pipe = ::popen(("readelf -d '" + file + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    return out;
}

// The kit, the framework and the plug-in stay free of Qt: only the front end and the programs
// that show windows link it.
TEST(Linking, TheKitTheFrameworkAndThePlugInNeedNoQt) {
    const std::string lib = std::string(COLORPANE_BIN_DIR) + "/../lib/";
    const std::string files[] = {
        lib + "libkit.so", lib + "libhost.so",
        std::string(COLORPANE_BUNDLE_DIR) + "/Contents/MacOS/ColorOptionsPane.so"};
    for (const std::string& file : files) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        std::string section = dynamicSection(file);
        ASSERT_NE(section.find("NEEDED"), std::string::npos) << file << ":\n" << section;
        EXPECT_EQ(section.find("Qt"), std::string::npos) << file << ":\n" << section;
    }
    // And the front end does link it, so the check above can see a Qt library when one is there.
    EXPECT_NE(dynamicSection(lib + "libfrontend.so").find("libQt6Widgets"), std::string::npos);
}

}  // namespace
