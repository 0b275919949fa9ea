/*
 * Checks that loading a plug-in bundle ends either in a usable object or in an error text that
 * names what was wrong. The bundles are put together in a temporary folder from an Info.plist text
 * and a module, so that a failure case is broken at one stage of the load. The built plug-in
 * stands for success, and its module is then linked into a second bundle that asks for a class the
 * module does not know.
 */
#include "host/BundleLoader.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

using host::loadPlugInBundle;
using host_test::plist;
using host_test::TempDir;

// An empty argument leaves its key out instead of writing an empty string, which is how the cases
// without an executable or a class are made. The values go into the XML unescaped, so they must
// not hold characters such as & or <.
std::string info(const std::string& executable, const std::string& principal) {
    std::string body = "<dict>";
    if (!executable.empty()) {
        body += "<key>CFBundleExecutable</key><string>" + executable + "</string>";
    }
    if (!principal.empty()) {
        body += "<key>NSPrincipalClass</key><string>" + principal + "</string>";
    }
    return plist(body + "</dict>");
}

const char* const kPaneClass =
    "ComNORVESTAX4MORAV1ProductionPress_PluginColorOptionsPaneController";

// Builds Name.plugin with the Info.plist text; the module is a link to `module` (or a file with
// `moduleText`, or none). A link, not a copy: a copy of a library already loaded would be loaded
// a second time, with a second set of its process-wide objects.
std::string makeBundle(const TempDir& dir, const std::string& name, const std::string& infoText,
                       const std::string& module = "", const std::string& moduleText = "") {
    std::string bundle = dir.file(name + ".plugin");
    std::filesystem::create_directories(bundle + "/Contents/MacOS");
    // An empty text writes no Info.plist at all, so the bundle's folder exists and the load fails
    // one step later than for an absent bundle.
    if (!infoText.empty()) {
        dir.write(name + ".plugin/Contents/Info.plist", infoText);
    }
    if (!module.empty()) {
        // The target is made absolute because a relative one would be resolved from
        // Contents/MacOS, where the link stands, and not from the working directory.
        std::filesystem::create_symlink(std::filesystem::absolute(module),
                                        bundle + "/Contents/MacOS/Pane.so");
    } else if (!moduleText.empty()) {
        dir.write(name + ".plugin/Contents/MacOS/Pane.so", moduleText);
    }
    return bundle;
}

TEST(BundleLoader, EveryFailureIsAClearError) {
    TempDir dir;
    // A real shared library that loads but lacks the entry symbol, so the last case fails after
    // the module is open and not before.
    const std::string kitLibrary = std::string(COLORPANE_BIN_DIR) + "/../lib/libcolorpane-kit.so";
    struct Case {
        std::string bundle;
        const char* says;
    } cases[] = {
        {dir.file("absent.plugin"), "no plug-in bundle at"},
        {makeBundle(dir, "noinfo", ""), "Info.plist: missing"},
        {makeBundle(dir, "damaged", "<plist><dict>"), "not a property-list dictionary"},
        {makeBundle(dir, "noexe", info("", kPaneClass)), "names no CFBundleExecutable"},
        {makeBundle(dir, "noclass", info("Pane", "")), "names no NSPrincipalClass"},
        {makeBundle(dir, "escape", info("../../evil", kPaneClass)),
         "is not a file name inside Contents/MacOS"},
        {makeBundle(dir, "nomodule", info("Pane", kPaneClass)), "Pane.so is missing"},
        {makeBundle(dir, "notelf", info("Pane", kPaneClass), "", "not a module"),
         "cannot load the module"},
        {makeBundle(dir, "nosymbol", info("Pane", kPaneClass), kitLibrary),
         "has no entry symbol ColorPanePlugInCreate"},
    };
    // The bundles were all built when the array was initialised. The texts are searched for, not
    // compared whole, as the messages can hold paths that change from run to run.
    for (const Case& c : cases) {
        host::BundleLoadResult result = loadPlugInBundle(c.bundle);
        EXPECT_FALSE(result.ok()) << c.bundle;
        EXPECT_EQ(result.plugIn, nullptr);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    }
}

// The built plug-in: its module knows the pane's class and no other.
TEST(BundleLoader, CreatesThePrincipalClassOfTheBuiltPlugIn) {
    const std::string built = COLORPANE_BUNDLE_DIR;
    const std::string module = built + "/Contents/MacOS/ColorOptionsPane.so";
    if (!std::filesystem::exists(module)) {
        GTEST_SKIP() << "the plug-in module is not built: " << module;
    }
    host::BundleLoadResult result = loadPlugInBundle(built);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_NE(result.plugIn->principal(), nullptr);
    EXPECT_EQ(result.plugIn->bundle()->bundlePath(), built);
    EXPECT_EQ(result.plugIn->modulePath(), module);
    // The principal can be given up while the plug-in object lives on, and principal() is null
    // from then on.
    result.plugIn->releasePrincipal();
    EXPECT_EQ(result.plugIn->principal(), nullptr);

    TempDir dir;
    host::BundleLoadResult unknown =
        loadPlugInBundle(makeBundle(dir, "other", info("Pane", "NoSuchPane"), module));
    EXPECT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error.find("does not know the principal class NoSuchPane"), std::string::npos)
        << unknown.error;
}

}  // namespace
