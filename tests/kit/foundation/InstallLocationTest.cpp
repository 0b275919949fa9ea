#include "kit/foundation/InstallLocation.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::TempDir;
using Kind = kit::InstallLocation::Kind;

// The installed library folder below a prefix, as this build installs it ("lib", or
// "lib/<multiarch>" for /usr).
std::string libBelowPrefix() {
    const kit::InstallLocation l = kit::findInstallLocation("", "/p");
    return fs::path(l.libraryFolder).lexically_relative("/p").string();
}

TEST(InstallLocation, FoundFromTheKitLibrarysFolder) {
    TempDir dir;
    const std::string lib = libBelowPrefix();
    // An installed tree: the host's strings bundle under share/ marks it.
    const std::string usr = dir.file("usr");
    dir.write("usr/share/colorpane/ColorPaneHost.bundle/Contents/Resources/x", "");
    // A build tree: lib/ beside the build's cache.
    dir.write("build/CMakeCache.txt", "");
    // Neither: parts are looked for where an installation would keep them.
    const std::string bare = dir.file("bare");
    struct Case {
        std::string library;
        std::string environment;
        Kind kind;
        std::string prefix;
    } cases[] = {
        {usr + "/" + lib + "/libcolorpane-kit.so.1", "", Kind::Installed, usr},
        {dir.file("build/lib/libcolorpane-kit.so.1"), "", Kind::BuildTree, dir.file("build")},
        {bare + "/" + lib + "/libcolorpane-kit.so.1", "", Kind::Guessed, bare},
        // The environment wins over everything, the build tree too.
        {dir.file("build/lib/libcolorpane-kit.so.1"), usr, Kind::Environment, usr},
    };
    for (const Case& c : cases) {
        const kit::InstallLocation l = kit::findInstallLocation(c.library, c.environment);
        EXPECT_EQ(l.kind, c.kind) << c.library << " " << l.how();
        EXPECT_EQ(fs::path(l.prefix), fs::path(c.prefix)) << c.library;
        const fs::path libraries =
            c.kind == Kind::Environment ? fs::path(usr) / lib : fs::path(c.library).parent_path();
        EXPECT_EQ(fs::path(l.libraryFolder), libraries) << c.library;
    }
}

TEST(InstallLocation, TheInstalledLayoutAndTheBuildTreesLayout) {
    const std::string lib = libBelowPrefix();
    const kit::InstallLocation installed = kit::findInstallLocation("", "/opt/cp");
    EXPECT_EQ(installed.pluginBundle,
              "/opt/cp/" + lib + "/colorpane/plugins/ColorOptionsPane.plugin");
    EXPECT_EQ(installed.windowModule, "/opt/cp/" + lib + "/colorpane/colorpane-window.so");
    EXPECT_EQ(installed.printingModule, "/opt/cp/" + lib + "/colorpane/colorpane-printing.so");
    EXPECT_EQ(installed.hostBundle, "/opt/cp/share/colorpane/ColorPaneHost.bundle");
    EXPECT_EQ(installed.ppdFolder, "/opt/cp/share/ppd/colorpane");
    EXPECT_EQ(installed.documentation, "/opt/cp/share/doc/colorpane");

    // This test's own process runs from the build tree: its parts are the build's.
    const kit::InstallLocation& here = kit::installLocation();
    if (std::getenv("COLORPANE_PREFIX") == nullptr) {
        EXPECT_EQ(here.kind, Kind::BuildTree) << here.how();
        EXPECT_EQ(fs::path(here.pluginBundle), fs::path(COLORPANE_BUNDLE_DIR));
        EXPECT_TRUE(fs::is_directory(here.hostBundle)) << here.hostBundle;
        EXPECT_TRUE(fs::exists(here.windowModule)) << here.windowModule;
        EXPECT_TRUE(fs::exists(here.printingModule)) << here.printingModule;
    }
    EXPECT_STRNE(kit::colorPaneVersion(), "");
}

}  // namespace
