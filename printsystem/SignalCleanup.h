#pragma once

// Temporary folders that go when the program is interrupted or terminated (SIGINT, SIGTERM),
// as they go when it ends: a program killed while it waits (for a print server, or in a print
// dialog) would otherwise leave them in the temporary folder for good.
//
// The handler is installed for a signal only while the signal has its default action (an
// ignored signal stays ignored, another handler is left to end the program its own way); it
// removes each folder that is being watched, with the files named for it, and then ends the
// program by the same signal, as the default action would.

#include <string>
#include <vector>

namespace host {

// Watches `folder`, which holds at most the named files (names, not paths). Up to eight
// folders are watched at once; a ninth is not (false), and is then removed only on a normal end.
bool removeOnSignal(const std::string& folder, const std::vector<std::string>& files);

// Stops watching `folder` (before the program removes it itself).
void keepOnSignal(const std::string& folder);

}  // namespace host
