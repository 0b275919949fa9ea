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

// A run that only shows or plays the panel loads neither the print system (libcups and what it
// brings: TLS, Kerberos, the service discovery) nor the proof: what the dynamic loader really
// opens is watched, dlopen included, and a run that sends options does open the module.
TEST(Linking, APanelOnlyRunLoadsNoPrintSystem) {
#ifdef COLORPANE_SANITIZED
    GTEST_SKIP() << "the sanitizer build links the print system into colorpane-host";
#endif
    const std::string host = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";
    const std::string loader = "LD_DEBUG=files '" + host + "' ";
    const struct {
        const char* arguments;
        bool printing;
    } runs[] = {
        {"", false},
        {"--script /dev/null", false},
        {"--lp-options", true},
    };
    for (const auto& run : runs) {
        // The loader's report is on standard error; the run's own output is left out.
        const std::string loaded = commandOutput("{ " + loader + run.arguments + " >/dev/null; }");
        ASSERT_NE(loaded.find("ColorOptionsPane.so"), std::string::npos) << run.arguments << loaded;
        EXPECT_EQ(loaded.find("colorpane-printing.so") != std::string::npos, run.printing)
            << run.arguments << ":\n"
            << loaded;
        if (!run.printing) {
            for (const char* library : {"libcups", "libcolorpane-printsystem", "libcolorpane-proof",
                                        "libgnutls", "libQt"}) {
                EXPECT_EQ(loaded.find(library), std::string::npos)
                    << run.arguments << ": " << library << "\n"
                    << loaded;
            }
        }
    }
    EXPECT_NE(commandOutput("ldd '" + std::string(COLORPANE_BIN_DIR) +
                            "/../lib/colorpane/colorpane-printing.so'")
                  .find("libcups"),
              std::string::npos);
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
