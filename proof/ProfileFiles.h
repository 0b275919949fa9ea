#pragma once

#include <optional>
#include <string>
#include <vector>

namespace proof {

// Where Ghostscript's own profiles are installed; the press's defaults come from there.
extern const char* const kGhostscriptProfileFolder;

// The folders searched for a profile name, in order: the printer's profile folder when its
// description names one, the user's ICC folder (~/.local/share/icc), the system's
// (/usr/share/color/icc).
std::vector<std::string> standardProfileFolders(const std::optional<std::string>& printerFolder);

// What a profile file says of itself.
struct ProfileHeader {
    std::string error;  // empty when the file is a profile LittleCMS reads
    std::string description;
    unsigned colorSpace = 0;   // the ICC signature of the data side ('CMYK', 'RGB ', ...)
    unsigned pcs = 0;          // the other side ('Lab ', 'XYZ ', or a device space for a link)
    unsigned deviceClass = 0;  // 'prtr', 'mntr', 'link', ...
};
ProfileHeader readProfileHeader(const std::string& path);

// The file of a profile the pane names: in each folder in turn (and its subfolders), a file
// of that name, that name with .icc or .icm added, or a profile whose description is that
// name. A name is never a path: "../x" matches no file.
std::optional<std::string> findProfile(const std::string& name,
                                       const std::vector<std::string>& folders);

}  // namespace proof
