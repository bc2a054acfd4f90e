#pragma once

#include <filesystem>
#include <sys/types.h>

// Files are written under a hidden name beside their place and renamed once whole, so that a full
// disk never leaves a truncated file under a real name. The name is a fixed prefix and six random
// characters: it cannot be an item of the user's (items are made only where none stands), and it
// fits wherever the final name fits.
namespace PartialFile {

// A name for an item to be made in `folder`, by a call that fails rather than replace one there.
std::filesystem::path CandidateIn(const std::filesystem::path &folder);

// Makes a new empty file in `folder` with `mode` under the umask, open for writing and closed on
// exec; its descriptor, with its path in `path`, or -1 with errno set.
int Create(const std::filesystem::path &folder, mode_t mode, std::filesystem::path &path);

} // namespace PartialFile
