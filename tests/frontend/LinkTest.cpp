#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "frontend/SanitizerSuppressions.h"

namespace {

std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    return out;
}

std::string dynamicSection(const std::string& file) {
    return commandOutput("readelf -d '" + file + "'");
}

// The kit, the framework and the plug-in stay free of Qt: only the front end and the programs
// that show windows link it.
TEST(Linking, TheKitTheFrameworkAndThePlugInNeedNoQt) {
    const std::string lib = std::string(COLORPANE_BIN_DIR) + "/../lib/";
    const std::string files[] = {
        lib + "libcolorpane-kit.so", lib + "libcolorpane-framework.so",
        std::string(COLORPANE_BUNDLE_DIR) + "/Contents/MacOS/ColorOptionsPane.so"};
    for (const std::string& file : files) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        std::string section = dynamicSection(file);
        ASSERT_NE(section.find("NEEDED"), std::string::npos) << file << ":\n" << section;
        EXPECT_EQ(section.find("Qt"), std::string::npos) << file << ":\n" << section;
    }
    // And the front end does link it, so the check above can see a Qt library when one is there.
    EXPECT_NE(dynamicSection(lib + "libcolorpane-frontend.so").find("libQt6Widgets"),
              std::string::npos);
}

// Headless, the programs load no Qt at all (ldd: every library they load, not only those they
// name): the print panel's window is a module colorpane-host loads for --window only.
TEST(Linking, TheHeadlessProgramsLoadNoQt) {
#ifdef COLORPANE_SANITIZED
    GTEST_SKIP() << "the sanitizer build links the window's libraries into colorpane-host";
#endif
    const std::string bin = std::string(COLORPANE_BIN_DIR) + "/";
    for (const char* program : {"colorpane-host", "colorpane-tool"}) {
        const std::string loaded = commandOutput("ldd '" + bin + program + "'");
        ASSERT_NE(loaded.find("libcolorpane-kit.so.1"), std::string::npos) << program << loaded;
        EXPECT_EQ(loaded.find("libQt"), std::string::npos) << program << ":\n" << loaded;
    }
    // The window module is what brings Qt in.
    const std::string module =
        std::string(COLORPANE_BIN_DIR) + "/../lib/colorpane/colorpane-window.so";
    EXPECT_NE(commandOutput("ldd '" + module + "'").find("libQt6Widgets"), std::string::npos);
}

// Qt's test library is for the tests: nothing a program loads needs it, the window module (which
// plays sessions as mouse and key input) included.
TEST(Linking, NothingAProgramLoadsNeedsQtsTestLibrary) {
    const std::string lib = std::string(COLORPANE_BIN_DIR) + "/../lib/";
    for (const std::string& file :
         {lib + "libcolorpane-frontend.so", lib + "libcolorpane-frontend-host.so",
          lib + "colorpane/colorpane-window.so",
          std::string(COLORPANE_BIN_DIR) + "/colorpane-print"}) {
        const std::string loaded = commandOutput("ldd '" + file + "'");
        ASSERT_NE(loaded.find("libQt6Widgets"), std::string::npos) << file << loaded;
        EXPECT_EQ(loaded.find("libQt6Test"), std::string::npos) << file << ":\n" << loaded;
    }
}

}  // namespace
