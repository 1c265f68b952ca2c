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

// Gathers the output into writes of at least the output's piece size: a piece that long goes out
// as it is (with what waited before it), shorter ones wait in a buffer of its own.
class PieceSink {
public:
    explicit PieceSink(BatchOutput& output) : output_(output), pieceSize_(output.PieceSize())
    {
        waiting_.reserve(2 * pieceSize_);
    }
    std::size_t PieceSize() const { return pieceSize_; }

    void Put(std::string_view piece)
    {
        if (failed_ || piece.empty()) return;
        if (piece.size() >= pieceSize_) {
            const std::array<std::string_view, 2> pieces{waiting_, piece};
            Write(pieces);
            waiting_.clear();
            return;
        }
        waiting_.append(piece);
        if (waiting_.size() >= pieceSize_) Flush();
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
    const std::size_t pieceSize_;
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
            if (json.Text().size() >= sink.PieceSize()) {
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

// A run of whole lines and their output, charted by one thread and written in its turn.
struct Block {
    std::string input;  // whole lines, each ending with '\n' but at the end of the input
    ChartJsonWriter json;
    std::vector<std::size_t> cuts;  // where the output's pieces end, at line ends
    LineCounts counts;
    bool charted = false;  // under the output mutex: charted, not yet written
};

// Every thread does the same: it takes the next block of input (reading it under the input
// mutex, so blocks follow the input's order), charts it, and then writes whatever run of charted
// blocks is next in the output, unless another thread is writing, which then writes it. So no
// thread hands its work to another and waits for it, and a write that a full pipe holds up
// stops only the thread in it. A block's slot is taken again once the block is written: a
// bounded number of blocks is in flight.
class ParallelBatch {
public:
    ParallelBatch(BatchInput& input, BatchOutput& output, const BatchSettings& batch, int jobs)
        : input_(input), sink_(output), batch_(batch), jobs_(jobs), blocks_(kBlocksPerJob * jobs)
    {
        for (Block& b : blocks_) b.input.reserve(2 * kBlockInput);
    }

    BatchOutcome Run()
    {
        std::vector<std::thread> threads;
        for (int j = 1; j < jobs_; ++j) threads.emplace_back([this] { Work(); });
        Work();
        for (std::thread& t : threads) t.join();
        sink_.Flush();
        return {counts_.read, counts_.charted, !sink_.Failed(), sink_.Problem()};
    }

private:
    Block& At(std::size_t sequence) { return blocks_[sequence % blocks_.size()]; }

    void Work()
    {
        BatchLineWork work;
        StartBatchWork(batch_, work);
        std::size_t sequence = 0;
        while (Take(sequence)) {
            Chart(At(sequence), work);
            {
                const std::lock_guard<std::mutex> lock(outputMutex_);
                At(sequence).charted = true;
            }
            WriteCharted();
        }
    }

    // Reads the next block's lines into its slot: false at the end of the input, or once the
    // output takes no more.
    bool Take(std::size_t& sequence)
    {
        const std::lock_guard<std::mutex> lock(inputMutex_);
        while (!atEnd_) {
            {
                // The slot is free once the block that had it is written.
                std::unique_lock<std::mutex> out(outputMutex_);
                written_.wait(out, [&] { return failed_ || taken_ < writtenCount_ + blocks_.size(); });
                if (failed_) return false;
            }
            Block& block = At(taken_);
            block.input.swap(carry_);
            carry_.clear();
            ReadInto(block.input);
            // A byte-order mark before the first line is dropped, once enough of the line is read.
            if (first_ && (block.input.size() >= kByteOrderMark.size() || atEnd_ ||
                           block.input.find('\n') != std::string::npos)) {
                if (block.input.starts_with(kByteOrderMark)) block.input.erase(0, kByteOrderMark.size());
                first_ = false;
            }
            // The part after the last line's end waits for the rest of its line; at the end of the
            // input it is a line of its own.
            if (!atEnd_) {
                const std::size_t end = block.input.rfind('\n');
                if (end == std::string::npos) {
                    carry_.swap(block.input);
                    block.input.clear();
                } else {
                    carry_.assign(block.input, end + 1);
                    block.input.resize(end + 1);
                }
            }
            if (block.input.empty()) continue;
            sequence = taken_;
            const std::lock_guard<std::mutex> out(outputMutex_);
            ++taken_;
            return true;
        }
        return false;
    }

    // What the input holds now, at least one read and about kBlockInput bytes. Before a read that
    // would wait, everything answered so far goes out.
    void ReadInto(std::string& text)
    {
        do {
            if (!input_.Ready()) WriteEverything();
            const std::size_t used = text.size();
            text.resize(used + kBlockInput);
            const std::size_t n = input_.Read(text.data() + used, kBlockInput);
            text.resize(used + n);
            if (n == 0) atEnd_ = true;
        } while (!atEnd_ && text.size() < kBlockInput && input_.Ready());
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
            if (block.json.Text().size() - pieceStart >= sink_.PieceSize()) {
                pieceStart = block.json.Text().size();
                block.cuts.push_back(pieceStart);
            }
        }
    }

    // Writes the charted blocks that come next, in order, unless another thread is writing: a
    // block charted while that thread still held the writer's lock is seen by it when it looks
    // again after letting the lock go.
    void WriteCharted()
    {
        for (;;) {
            if (!writerMutex_.try_lock()) return;
            WriteWhileCharted();
            writerMutex_.unlock();
            const std::lock_guard<std::mutex> out(outputMutex_);
            if (failed_ || !At(writtenCount_).charted) return;
        }
    }

    // With the writer's lock: every block charted from the next one to write on.
    void WriteWhileCharted()
    {
        for (;;) {
            Block* block = nullptr;
            {
                const std::lock_guard<std::mutex> out(outputMutex_);
                if (failed_ || !At(writtenCount_).charted) return;
                block = &At(writtenCount_);
            }
            WriteBlock(*block);
            {
                const std::lock_guard<std::mutex> out(outputMutex_);
                block->charted = false;
                ++writtenCount_;
                failed_ = sink_.Failed();
            }
            written_.notify_all();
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

    // With the input's lock, before a read that would wait: once every block taken is written,
    // what waits in the sink goes out too.
    void WriteEverything()
    {
        {
            std::unique_lock<std::mutex> out(outputMutex_);
            written_.wait(out, [&] { return failed_ || writtenCount_ == taken_; });
        }
        const std::lock_guard<std::mutex> writer(writerMutex_);
        sink_.Flush();
        const std::lock_guard<std::mutex> out(outputMutex_);
        failed_ = sink_.Failed();
    }

    BatchInput& input_;
    PieceSink sink_;  // and counts_: with the writer's lock
    LineCounts counts_;
    const BatchSettings& batch_;
    const int jobs_;
    std::vector<Block> blocks_;

    std::mutex inputMutex_;  // the input, carry_, first_, atEnd_ and the slot to fill
    std::string carry_;      // the start of a line that the last read cut short
    bool first_ = true, atEnd_ = false;

    std::mutex writerMutex_;  // held by the one thread that writes

    std::mutex outputMutex_;  // the counts below and each block's `charted`
    std::condition_variable written_;
    std::size_t taken_ = 0, writtenCount_ = 0;
    bool failed_ = false;
};

}  // namespace

BatchOutcome RunBatch(BatchInput& input, BatchOutput& output, const BatchSettings& batch, int jobs)
{
    if (jobs <= 1) return RunOnOneThread(input, output, batch);
    return ParallelBatch(input, output, batch, jobs).Run();
}

}  // namespace twf
