#include "cli/batch_run.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace twf {
namespace {

constexpr std::size_t kReadSize = 64 * 1024;
// A write goes out once this much is waiting; it ends with a line, so it is 12 KB and less than
// one line more.
constexpr std::size_t kPieceSize = 12 * 1024;
// With several threads each block takes the whole lines of about this much input (a hundred
// lines, half a megabyte of output with every key), and a few blocks per thread are in flight.
constexpr std::size_t kBlockInput = 4 * 1024;
constexpr std::size_t kBlocksPerJob = 3;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// Cuts the input into lines as getline does: at each '\n', with the last line kept when the
// input does not end with one. A byte-order mark before the first line is dropped.
class LineReader {
public:
    explicit LineReader(BatchInput& input) : input_(input) {}

    // The next whole line, if the bytes read so far hold one.
    bool Next(std::string_view& line)
    {
        const std::size_t end = buffer_.find('\n', scan_);
        if (end == std::string::npos) {
            scan_ = buffer_.size();
            if (!atEnd_ || begin_ == buffer_.size()) return false;
            line = std::string_view(buffer_).substr(begin_);
            begin_ = scan_ = buffer_.size();
        } else {
            line = std::string_view(buffer_).substr(begin_, end - begin_);
            begin_ = scan_ = end + 1;
        }
        if (first_ && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
        first_ = false;
        return true;
    }
    bool AtEnd() const { return atEnd_ && begin_ == buffer_.size(); }
    // Reads more, waiting for it if need be; keeps the part of a line already read.
    void Fill()
    {
        buffer_.erase(0, begin_);
        scan_ -= begin_;
        begin_ = 0;
        const std::size_t used = buffer_.size();
        buffer_.resize(used + kReadSize);
        const std::size_t n = input_.Read(buffer_.data() + used, kReadSize);
        buffer_.resize(used + n);
        if (n == 0) atEnd_ = true;
    }

private:
    BatchInput& input_;
    std::string buffer_;
    std::size_t begin_ = 0;  // of the next line
    std::size_t scan_ = 0;   // no '\n' before this
    bool atEnd_ = false;
    bool first_ = true;
};

// Gathers the output into writes of at least kPieceSize: a piece that long goes out as it is
// (with what waited before it), shorter ones wait in a buffer of its own.
class PieceSink {
public:
    explicit PieceSink(BatchOutput& output) : output_(output) { waiting_.reserve(2 * kPieceSize); }

    void Put(std::string_view piece)
    {
        if (failed_ || piece.empty()) return;
        if (piece.size() >= kPieceSize) {
            const std::array<std::string_view, 2> pieces{waiting_, piece};
            Write(pieces);
            waiting_.clear();
            return;
        }
        waiting_.append(piece);
        if (waiting_.size() >= kPieceSize) Flush();
    }
    void Flush()
    {
        if (waiting_.empty()) return;
        const std::array<std::string_view, 1> pieces{waiting_};
        Write(pieces);
        waiting_.clear();
    }
    bool Failed() const { return failed_; }
    const std::string& Problem() const { return problem_; }

private:
    void Write(std::span<const std::string_view> pieces)
    {
        if (!failed_ && !output_.Write(pieces, problem_)) failed_ = true;
    }

    BatchOutput& output_;
    std::string waiting_;
    std::string problem_;
    bool failed_ = false;
};

// Lines read, and what became of them.
struct LineCounts {
    bool read = false, charted = false;
    void Add(const LineCounts& other)
    {
        read |= other.read;
        charted |= other.charted;
    }
};

// Charts one line (a blank one gives nothing) after the text already in `json`.
void ChartLine(std::string_view line, const BatchSettings& batch, BatchLineWork& work, ChartJsonWriter& json,
               LineCounts& counts)
{
    if (IsBlank(line)) return;
    counts.read = true;
    counts.charted |= ChartBatchLine(line, batch, work, json) == BatchLineResult::Charted;
}

// ---- One thread ----

BatchOutcome RunOnOneThread(BatchInput& input, BatchOutput& output, const BatchSettings& batch)
{
    LineReader reader(input);
    PieceSink sink(output);
    BatchLineWork work;
    StartBatchWork(batch, work);
    ChartJsonWriter json;
    LineCounts counts;
    while (!sink.Failed()) {
        std::string_view line;
        if (reader.Next(line)) {
            ChartLine(line, batch, work, json, counts);
            if (json.Text().size() >= kPieceSize) {
                sink.Put(json.Text());
                json.Clear();
            }
            continue;
        }
        if (reader.AtEnd()) break;
        if (!input.Ready()) {
            sink.Put(json.Text());
            json.Clear();
            sink.Flush();
        }
        reader.Fill();
    }
    sink.Put(json.Text());
    sink.Flush();
    return {counts.read, counts.charted, !sink.Failed(), sink.Problem()};
}

// ---- Several threads ----

// A run of lines and their output, charted by one worker.
struct Block {
    std::string input;  // whole lines, each ending with '\n' but at the end of the input
    ChartJsonWriter json;
    std::vector<std::size_t> cuts;  // where the output's pieces end, at line ends
    LineCounts counts;
    bool done = false;  // under the pool's mutex
};

class WorkerPool {
public:
    WorkerPool(const BatchSettings& batch, int jobs) : batch_(batch), blocks_(kBlocksPerJob * jobs)
    {
        for (Block& b : blocks_) b.input.reserve(2 * kBlockInput);
        for (int j = 0; j < jobs; ++j) threads_.emplace_back([this] { Work(); });
    }
    ~WorkerPool()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        queued_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    std::size_t Capacity() const { return blocks_.size(); }
    Block& At(std::size_t sequence) { return blocks_[sequence % blocks_.size()]; }

    void Submit()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            At(submitted_).done = false;
            ++submitted_;
        }
        queued_.notify_one();
    }
    std::size_t Submitted() const { return submitted_; }  // read and written by the submitting thread alone

    // Whether block `sequence` is charted; with `wait`, waits until it is.
    bool Done(std::size_t sequence, bool wait)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wait) charted_.wait(lock, [&] { return At(sequence).done; });
        return At(sequence).done;
    }

private:
    void Work()
    {
        BatchLineWork work;
        StartBatchWork(batch_, work);
        for (;;) {
            std::size_t sequence = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                queued_.wait(lock, [&] { return stopping_ || taken_ < submitted_; });
                if (taken_ == submitted_) return;
                sequence = taken_++;
            }
            Chart(At(sequence), work);
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                At(sequence).done = true;
            }
            charted_.notify_all();
        }
    }

    void Chart(Block& block, BatchLineWork& work)
    {
        block.json.Clear();
        block.cuts.clear();
        block.counts = {};
        std::size_t pieceStart = 0;
        std::string_view rest = block.input;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            ChartLine(rest.substr(0, end), batch_, work, block.json, block.counts);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (block.json.Text().size() - pieceStart >= kPieceSize) {
                pieceStart = block.json.Text().size();
                block.cuts.push_back(pieceStart);
            }
        }
    }

    const BatchSettings& batch_;
    std::vector<Block> blocks_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable queued_, charted_;
    std::size_t submitted_ = 0, taken_ = 0;
    bool stopping_ = false;
};

// Reads the input into blocks of whole lines for the pool and writes the blocks out in order.
class BlockPipeline {
public:
    BlockPipeline(BatchInput& input, BatchOutput& output, const BatchSettings& batch, int jobs)
        : input_(input), sink_(output), pool_(batch, jobs)
    {
    }

    BatchOutcome Run()
    {
        std::string carry;  // the start of a line that the last read cut short
        bool first = true, atEnd = false;
        while (!atEnd && !sink_.Failed()) {
            // The block to fill must have been written: wait for the oldest while all are in flight.
            if (pool_.Submitted() - written_ == pool_.Capacity()) WriteUpTo(written_ + 1);
            // Before a read that would wait, everything answered so far goes out.
            if (!input_.Ready()) {
                WriteUpTo(pool_.Submitted());
                sink_.Flush();
            }
            Block& block = pool_.At(pool_.Submitted());
            block.input.swap(carry);
            carry.clear();
            ReadInto(block.input, atEnd);
            // A byte-order mark before the first line is dropped, once enough of the line is read.
            if (first &&
                (block.input.size() >= kByteOrderMark.size() || atEnd || block.input.find('\n') != std::string::npos)) {
                if (block.input.starts_with(kByteOrderMark)) block.input.erase(0, kByteOrderMark.size());
                first = false;
            }
            // The part after the last line's end waits for the rest of its line; at the end of the
            // input it is a line of its own.
            if (!atEnd) {
                const std::size_t end = block.input.rfind('\n');
                if (end == std::string::npos) {
                    carry.swap(block.input);
                    block.input.clear();
                } else {
                    carry.assign(block.input, end + 1);
                    block.input.resize(end + 1);
                }
            }
            if (block.input.empty()) continue;
            pool_.Submit();
            WriteDone();
        }
        WriteUpTo(pool_.Submitted());
        sink_.Flush();
        return {counts_.read, counts_.charted, !sink_.Failed(), sink_.Problem()};
    }

private:
    // What the input holds now, at least one read and about kBlockInput bytes.
    void ReadInto(std::string& text, bool& atEnd)
    {
        do {
            const std::size_t used = text.size();
            text.resize(used + kBlockInput);
            const std::size_t n = input_.Read(text.data() + used, kBlockInput);
            text.resize(used + n);
            if (n == 0) atEnd = true;
        } while (!atEnd && text.size() < kBlockInput && input_.Ready());
    }

    // Writes every block charted so far, in order, without waiting.
    void WriteDone()
    {
        while (written_ < pool_.Submitted() && pool_.Done(written_, false)) WriteBlock(pool_.At(written_++));
    }
    // Writes the blocks before `end`, waiting for each.
    void WriteUpTo(std::size_t end)
    {
        while (written_ < end) {
            pool_.Done(written_, true);
            WriteBlock(pool_.At(written_++));
        }
    }
    void WriteBlock(const Block& block)
    {
        const std::string_view text = block.json.Text();
        std::size_t start = 0;
        for (const std::size_t cut : block.cuts) {
            sink_.Put(text.substr(start, cut - start));
            start = cut;
        }
        sink_.Put(text.substr(start));
        counts_.Add(block.counts);
    }

    BatchInput& input_;
    PieceSink sink_;
    WorkerPool pool_;
    std::size_t written_ = 0;
    LineCounts counts_;
};

}  // namespace

BatchOutcome RunBatch(BatchInput& input, BatchOutput& output, const BatchSettings& batch, int jobs)
{
    if (jobs <= 1) return RunOnOneThread(input, output, batch);
    return BlockPipeline(input, output, batch, jobs).Run();
}

}  // namespace twf
