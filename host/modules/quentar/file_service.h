// QUENTAR's file service as far as the modules' imports rely on it: the file dialog is scripted (a
// test queues the paths the next selections choose; with none queued the user cancels), and a
// chosen file is read and written in place.
#pragma once

#include <cstddef>
#include <string>

namespace velta::host {

class Host;

// Registers the procedures; the host's queue of choices starts empty.
void RegisterFileService(Host& host);
// The path the next s_File_Select_ of the running host chooses.
void QueueFileChoice(std::string path);
// The paths queued and not yet chosen.
size_t QueuedFileChoices();

}  // namespace velta::host
