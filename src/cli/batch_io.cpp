#include "cli/batch_io.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

namespace twf {

std::size_t FileInput::Read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

bool FileInput::Ready()
{
    pollfd p{fd_, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&p, 1, 0);
        if (n >= 0) return n > 0;  // readable, at its end or failed: a read returns at once
        if (errno != EINTR) return true;
    }
}

FileOutput::FileOutput(int fd) : fd_(fd)
{
    // Not a pipe, or a size the system refuses (over the user's share of pipe memory): kept as it is.
    int size = ::fcntl(fd_, F_GETPIPE_SZ);
    if (size <= 0) return;
    if (size < kPipeSize) {
        const int widened = ::fcntl(fd_, F_SETPIPE_SZ, kPipeSize);
        if (widened > 0) size = widened;
    }
    pieceSize_ = std::clamp(static_cast<std::size_t>(size) / 4, kPieceSize, kLargestPiece);
}

bool FileOutput::Write(std::span<const std::string_view> pieces, std::string& problem)
{
    constexpr std::size_t kMost = 16;
    std::array<iovec, kMost> io{};
    std::size_t count = 0;
    for (const std::string_view piece : pieces) {
        if (piece.empty()) continue;
        if (count == kMost) return false;  // more pieces than one write takes: not asked for
        io[count++] = {const_cast<char*>(piece.data()), piece.size()};
    }
    std::size_t first = 0;
    while (first < count) {
        const ssize_t n = ::writev(fd_, io.data() + first, static_cast<int>(count - first));
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = std::strerror(errno);
            return false;
        }
        // Past the pieces written whole, into the one cut short.
        auto left = static_cast<std::size_t>(n);
        while (first < count && left >= io[first].iov_len) left -= io[first++].iov_len;
        if (first < count) {
            io[first].iov_base = static_cast<char*>(io[first].iov_base) + left;
            io[first].iov_len -= left;
        }
    }
    return true;
}

std::size_t StreamInput::Read(char* buffer, std::size_t size)
{
    if (const std::streamsize n = in_.readsome(buffer, static_cast<std::streamsize>(size)); n > 0)
        return static_cast<std::size_t>(n);
    // Nothing buffered: wait for one character, which refills the buffer.
    if (!in_.get(buffer[0])) return 0;
    return 1;
}

bool StreamInput::Ready() { return !in_ || in_.rdbuf()->in_avail() != 0; }

bool StreamOutput::Write(std::span<const std::string_view> pieces, std::string& problem)
{
    for (const std::string_view piece : pieces) out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    out_.flush();
    if (!out_) problem = "the output stream failed";
    return static_cast<bool>(out_);
}

}  // namespace twf
