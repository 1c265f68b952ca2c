#pragma once
// The two ends of the batch: where its lines come from and where its JSON lines go. The program
// reads and writes its own standard input and output as files (a read returns what is there, and
// the batch can ask whether a read would wait); tests use streams.

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace twf {

class BatchInput {
public:
    virtual ~BatchInput() = default;
    // Reads up to `size` bytes, waiting for at least one; 0 at the end of the input (or when it
    // cannot be read).
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Whether a Read now would return without waiting for the input's writer.
    virtual bool Ready() = 0;
};

class BatchOutput {
public:
    virtual ~BatchOutput() = default;
    // Writes the pieces in order, as one write where it can; false, with the reason in `problem`,
    // when the output takes no more.
    virtual bool Write(std::span<const std::string_view> pieces, std::string& problem) = 0;
    // How much the batch gathers for one write; each ends with a line, so a write is this and less
    // than one line more.
    virtual std::size_t PieceSize() const { return kPieceSize; }
    static constexpr std::size_t kPieceSize = 12 * 1024;
};

// A file descriptor: read(2) and poll(2).
class FileInput final : public BatchInput {
public:
    explicit FileInput(int fd) : fd_(fd) {}
    std::size_t Read(char* buffer, std::size_t size) override;
    bool Ready() override;

private:
    int fd_;
};

// A file descriptor: writev(2), going on after short writes. A pipe is widened to kPipeSize
// first (never narrowed): in the 64 KB a pipe holds by default, writer and reader take turns at
// every 64 KB, each waking the other, and the pipe carries about half of what it carries when the
// two run side by side. Into a pipe the pieces are a quarter of what it holds (larger pieces
// than 12 KB are slower through a pipe of 64 KB, not through a wider one).
class FileOutput final : public BatchOutput {
public:
    static constexpr int kPipeSize = 1024 * 1024;  // the most an unprivileged program may ask for
    static constexpr std::size_t kLargestPiece = 256 * 1024;
    explicit FileOutput(int fd);
    bool Write(std::span<const std::string_view> pieces, std::string& problem) override;
    std::size_t PieceSize() const override { return pieceSize_; }

private:
    int fd_;
    std::size_t pieceSize_ = kPieceSize;
};

// A stream: what its buffer holds is ready; beyond that a read waits for one character.
class StreamInput final : public BatchInput {
public:
    explicit StreamInput(std::istream& in) : in_(in) {}
    std::size_t Read(char* buffer, std::size_t size) override;
    bool Ready() override;

private:
    std::istream& in_;
};

class StreamOutput final : public BatchOutput {
public:
    explicit StreamOutput(std::ostream& out) : out_(out) {}
    bool Write(std::span<const std::string_view> pieces, std::string& problem) override;

private:
    std::ostream& out_;
};

}  // namespace twf
