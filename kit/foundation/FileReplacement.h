#pragma once

// Saving a file whole: what the foundation's atomic writes and the host's saves stand on.

#include <string>
#include <string_view>

namespace kit {

// Makes `bytes` the whole content of the file at `path`. The bytes go to a temporary file beside
// the target, on disk before it is renamed over the target, so a failed save leaves the old
// file as it was (and no temporary file behind) and a reader never sees half a file.
//
// Only a regular file is replaced, and only one the program could write in place (its mode and
// owner against the program's effective ids): a read-only file, or another user's that the user
// may only read, is refused with "Permission denied" and stays as it was, even in a folder the
// user may write. A folder, FIFO, device or socket in its place is refused. A symbolic link is
// saved through: the file it leads to (through any number of links, relative ones read from
// their own folder) is replaced beside itself, and the link stays a link. The old file's
// permissions are kept (and its owner and group, where the system lets the program give them); a
// new file gets read and write for everyone, less what the umask takes away.
//
// Empty on success, else the reason in a person's words ("Permission denied", "it is a FIFO;
// only a regular file is saved over"); errno then holds the system's code for it (EISDIR or
// EINVAL for a file that is not regular).
std::string replaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace kit
