#include "platform/whole_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace twf {
namespace {

// Writes everything, going on after a short write or an interruption; the error number or 0.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return n == 0 ? EIO : errno;
        }
    }
    return 0;
}

bool Fail(std::string& problem, const std::filesystem::path& path, int error)
{
    problem = "cannot write " + path.string() + ": " + std::strerror(error);
    return false;
}

// A device or FIFO: there is nothing to rename over, so it takes the bytes as they come.
bool WriteStream(const std::filesystem::path& path, std::string_view bytes, std::string& problem)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail(problem, path, errno);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    return error == 0 || Fail(problem, path, error);
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& problem)
{
    std::error_code ec;
    std::filesystem::path file = path;
    if (std::filesystem::is_symlink(file, ec)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
        if (!ec) file = target;
    }
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Fail(problem, path, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return WriteStream(file, bytes, problem);
    // A file its owner made read-only keeps its protection.
    if (exists && ::access(file.c_str(), W_OK) != 0) return Fail(problem, path, errno);

    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Fail(problem, path, errno);
    int error = ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0 ? 0 : errno;
    if (error == 0) error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Fail(problem, path, error);
    }
    // Make the rename itself durable.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace twf
