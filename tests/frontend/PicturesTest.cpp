#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Every page of the pane and every dialog, in both languages, as pictures for people to look
// at (build/<preset>/pictures/<language>/); they are not compared with anything. The tour is
// played through the window, so the test also proves every dialog opens and cancels there.
const char* const kTour = R"(pane Job
pane plug-in
tab @tabCMS
tab @cmsCMYK
press CmykImageProfileName
tab @icc
press @update
cancel
press CmykDeviceLinkProfile
cancel
click @cmykEditButton
cancel
tab @cmsRGB
tab @cmsRGBPhoto
tab @cmsSpot
tab @cmsOutput
tab @tabColorAdjustment
tab @tabTwoColorPrint
set TwoColorPressSimulation On
press TwoColorPressSimulationSpotSpotName
select 2
click @selectButtonSrc
cancel
cancel
)";

TEST(Pictures, EveryPageAndDialogInBothLanguages) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(COLORPANE_BIN_DIR) / ".." / "pictures";
    fs::create_directories(root);
    const std::string script = (root / "tour.script").string();
    std::ofstream(script) << kTour;
    auto tour = [&](const char* language, const fs::path& folder) {
        fs::remove_all(folder);
        std::string command = "env QT_QPA_PLATFORM=offscreen LANGUAGE=" + std::string(language) +
                              " '" + COLORPANE_BIN_DIR + "/colorpane-host' --window --script '" +
                              script + "' --pictures '" + folder.string() + "' >/dev/null 2>'" +
                              (root / (std::string(language) + ".log")).string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    auto names = [](const fs::path& folder) {
        std::set<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.insert(entry.path().filename().string());
        return files;
    };
    for (const char* language : {"en", "ja"}) {
        const fs::path folder = root / language;
        ASSERT_TRUE(tour(language, folder))
            << language << ": see " << (root / (std::string(language) + ".log")).string();
        // The print panel, the two selection dialogs, the CMYK dialog, the substitution editor
        // and the spot colour dialog each show at least once.
        std::set<std::string> windows;
        std::size_t pictures = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            ++pictures;
            windows.insert(name.substr(4));  // "NNN-" off
        }
        EXPECT_GE(pictures, 18u) << language;
        EXPECT_GE(windows.size(), 6u) << language;
    }
    // A step that changes several windows (the spot colour dialog opened over the editor)
    // numbers their pictures the same way in every run.
    const fs::path again = root / "en-again";
    ASSERT_TRUE(tour("en", again));
    EXPECT_EQ(names(again), names(root / "en"));
    fs::remove_all(again);
}

}  // namespace
