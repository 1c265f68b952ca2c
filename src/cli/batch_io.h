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

// A file descriptor: writev(2), going on after short writes.
class FileOutput final : public BatchOutput {
public:
    explicit FileOutput(int fd) : fd_(fd) {}
    bool Write(std::span<const std::string_view> pieces, std::string& problem) override;

private:
    int fd_;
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
