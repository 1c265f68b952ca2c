#include "cli/batch_io.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace twf {
namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe()
    {
        for (const int fd : fds)
            if (fd >= 0) ::close(fd);
    }
};

// The batch's output widens a pipe and writes a quarter of it at a time; where the system refuses
// the wider pipe, it keeps the pieces that suit the pipe of 64 KB.
TEST(FileOutput, WidensAPipeAndWritesAQuarterOfItAtATime)
{
    Pipe pipe;
    const FileOutput output(pipe.fds[1]);
    const int size = ::fcntl(pipe.fds[1], F_GETPIPE_SZ);
    if (size >= FileOutput::kPipeSize) {
        EXPECT_EQ(output.PieceSize(), FileOutput::kLargestPiece);
    } else {
        EXPECT_EQ(output.PieceSize(), BatchOutput::kPieceSize) << "a pipe of " << size << " bytes";
    }
}

TEST(FileOutput, NeverNarrowsAPipe)
{
    Pipe pipe;
    const int wide = ::fcntl(pipe.fds[1], F_SETPIPE_SZ, 2 * FileOutput::kPipeSize);
    if (wide < 2 * FileOutput::kPipeSize) GTEST_SKIP() << "the system gives no pipe wider than 1 MB here";
    const FileOutput output(pipe.fds[1]);
    EXPECT_EQ(::fcntl(pipe.fds[1], F_GETPIPE_SZ), wide);
    EXPECT_EQ(output.PieceSize(), FileOutput::kLargestPiece);
}

TEST(FileOutput, AFileIsWrittenInTheUsualPieces)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const FileOutput output(::fileno(file));
    EXPECT_EQ(output.PieceSize(), BatchOutput::kPieceSize);
    std::fclose(file);
}

// Through the widened pipe every byte arrives, in order, from pieces larger than the pipe held
// before it was widened.
TEST(FileOutput, EveryByteOfLargePiecesArrivesThroughThePipe)
{
    Pipe pipe;
    std::string sent;
    for (int i = 0; sent.size() < 3 * 1024 * 1024; ++i) sent += std::to_string(i) + '\n';
    std::string received;
    std::thread reader([&] {
        std::array<char, 4096> buffer{};
        for (ssize_t n; (n = ::read(pipe.fds[0], buffer.data(), buffer.size())) > 0;)
            received.append(buffer.data(), static_cast<std::size_t>(n));
    });
    {
        FileOutput output(pipe.fds[1]);
        std::string problem;
        const std::string_view all(sent);
        const std::size_t half = output.PieceSize() / 2;
        for (std::size_t at = 0; at < all.size(); at += 2 * half) {
            const std::array<std::string_view, 2> pieces{all.substr(at, half),
                                                         all.substr(std::min(at + half, all.size()), half)};
            if (!output.Write(pieces, problem)) {
                ADD_FAILURE() << problem;
                break;
            }
        }
    }
    ::close(pipe.fds[1]);
    pipe.fds[1] = -1;
    reader.join();
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

}  // namespace
}  // namespace twf
