#pragma once
// Writing a file whole: the reader of the path sees the old file or the complete new one, never a
// part, and a failed write leaves the old one as it was.

#include <filesystem>
#include <string>
#include <string_view>

namespace twf {

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over `path`
// (through a symbolic link, to the file it names). A new file gets the mode the umask leaves, a
// replaced one keeps its own, and one that may not be written is refused. A path that names no regular file but
// something that takes a stream (a device such as /dev/stdout, a FIFO) is written directly. The folder must exist. On
// failure `problem` says why ("cannot write FILE: No space left on device"), and nothing is left
// behind.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& problem);

}  // namespace twf
