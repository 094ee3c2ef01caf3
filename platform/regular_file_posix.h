#pragma once

#include <sys/stat.h>

#include <string>

namespace vellantorium {

// Opens a regular file only: the open never waits for a pipe's other end nor
// a device, and the type is checked on what was opened (no window between a
// check and the open). Returns the descriptor, or -1 with errno's value in
// error (EISDIR for anything that is not a regular file).
int OpenRegular(const std::string& path, int flags, struct stat& info, int& error);

}  // namespace vellantorium
