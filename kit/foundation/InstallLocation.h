#pragma once

#include <string>

namespace kit {

// Where this installation's parts are, found when the program runs rather than compiled in, so
// that the build tree, a staged tree (DESTDIR) and the installed tree all work wherever they
// lie. The kit's own library is the landmark: the programs, the framework and a third party's
// host all load it from the installation's library folder.
//
// In order:
//  1. COLORPANE_PREFIX, when set: an installed tree under that prefix (bin/, lib/..., share/).
//  2. The kit library's folder, when it is the library folder of an installed tree whose data
//     folder holds the host's strings bundle.
//  3. The kit library's folder, when it is a build tree's lib/ (the bundles beside it).
//  4. Otherwise the installed layout around the kit library, even though parts are missing:
//     whoever needs a missing part says which path it looked for.
struct InstallLocation {
    enum class Kind { Environment, Installed, BuildTree, Guessed };
    Kind kind = Kind::Guessed;
    std::string prefix;          // the tree's top (an installed prefix, or the build folder)
    std::string libraryFolder;   // the shared libraries
    std::string pluginBundle;    // the colour options pane's bundle
    std::string pluginFolder;    // where plug-in bundles are installed
    std::string hostBundle;      // the host framework's strings tables
    std::string windowModule;    // the print panel's window, loaded when a window is asked for
    std::string printingModule;  // the print system and the proof, loaded when a run uses them
    std::string documentation;   // README files
    std::string samples;         // spot colour libraries to try the tool on
    std::string ppdFolder;       // the press's PPD, where the print system's driver list looks

    // For messages: how the parts were found ("COLORPANE_PREFIX", "installed", "build tree").
    std::string how() const;
};

// Found once per process.
const InstallLocation& installLocation();

// Finds the parts for a kit library at `kitLibrary` (a path), with `environmentPrefix` in the
// place of COLORPANE_PREFIX (empty: unset). For tests and for installLocation().
InstallLocation findInstallLocation(const std::string& kitLibrary,
                                    const std::string& environmentPrefix);

// The version of this build ("1.0.0"), as every program's --version tells it.
const char* colorPaneVersion();

}  // namespace kit
