// The whole --batch path, as the program runs it: lines from memory through RunBatch to a file
// descriptor, on 1, 2, 4, 8 threads and one per processor. To /dev/null the figure is the batch's
// own speed; through a pipe (drained by a thread that reads it as `cat > /dev/null` would) it is
// set beside the pipe's ceiling, BM_PipeCeiling: the same bytes written in pieces of the same size
// with no work between them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench_setup.h"
#include "cli/batch_io.h"
#include "cli/batch_run.h"

namespace twf::bench {
namespace {

constexpr int kLines = 200000;

// Births over the whole range of the calendar, by either calendar, every board mode.
const std::string& Input()
{
    static const std::string input = [] {
        std::mt19937 random(26);
        std::uniform_int_distribution<int> year(1901, 2099), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59),
            kind(0, 9);
        std::string text;
        for (int i = 0; i < kLines; ++i) {
            char line[64];
            const int k = kind(random);
            std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d %s%s board=%d\n", year(random), month(random),
                          day(random), hour(random), minute(random), k % 2 ? "female" : "male", k == 0 ? " lunar" : "",
                          k % 3);
            text += line;
        }
        return text;
    }();
    return input;
}

// The input from memory, in reads of 64 KB, always ready.
class MemoryInput final : public BatchInput {
public:
    explicit MemoryInput(std::string_view text) : rest_(text) {}
    std::size_t Read(char* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, rest_.size());
        std::memcpy(buffer, rest_.data(), n);
        rest_.remove_prefix(n);
        return n;
    }
    bool Ready() override { return true; }

private:
    std::string_view rest_;
};

int Jobs(const benchmark::State& state)
{
    return state.range(0) > 0 ? static_cast<int>(state.range(0))
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void Label(benchmark::State& state, std::size_t bytes, int jobs)
{
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel("items = charts, " + std::to_string(jobs) + " threads");
}

// The output's bytes, once, to know what the pipe carries.
std::size_t OutputBytes(const BatchSettings& batch)
{
    static std::size_t bytes = 0;
    if (bytes == 0) {
        struct Counting final : BatchOutput {
            std::size_t n = 0;
            bool Write(std::span<const std::string_view> pieces, std::string&) override
            {
                for (const std::string_view p : pieces) n += p.size();
                return true;
            }
        } counting;
        MemoryInput input(Input());
        RunBatch(input, counting, batch, 1);
        bytes = counting.n;
    }
    return bytes;
}

BatchSettings DefaultBatch(const ChartSettings& settings)
{
    BatchSettings batch;
    batch.settings = &settings;
    batch.present = ConvertPresentMoment(PresentMoment());
    return batch;
}

void BM_BatchToDevNull(benchmark::State& state)
{
    const ChartSettings settings = BuiltInSettings();
    const BatchSettings batch = DefaultBatch(settings);
    const int jobs = Jobs(state);
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    FileOutput output(fd);
    for (auto _ : state) {
        MemoryInput input(Input());
        if (!RunBatch(input, output, batch, jobs).charted) state.SkipWithError("no chart");
    }
    ::close(fd);
    Label(state, OutputBytes(batch), jobs);
}
BENCHMARK(BM_BatchToDevNull)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pipe whose far end a thread drains in reads of 64 KB.
class DrainedPipe {
public:
    DrainedPipe()
    {
        if (::pipe2(fds_, O_CLOEXEC) != 0) return;
        drain_ = std::thread([fd = fds_[0]] {
            std::vector<char> buffer(64 * 1024);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
        });
    }
    ~DrainedPipe()
    {
        ::close(fds_[1]);
        if (drain_.joinable()) drain_.join();
        ::close(fds_[0]);
    }
    int WriteEnd() const { return fds_[1]; }

private:
    int fds_[2] = {-1, -1};
    std::thread drain_;
};

void BM_BatchThroughPipe(benchmark::State& state)
{
    const ChartSettings settings = BuiltInSettings();
    const BatchSettings batch = DefaultBatch(settings);
    const int jobs = Jobs(state);
    DrainedPipe pipe;
    FileOutput output(pipe.WriteEnd());
    for (auto _ : state) {
        MemoryInput input(Input());
        if (!RunBatch(input, output, batch, jobs).charted) state.SkipWithError("no chart");
    }
    Label(state, OutputBytes(batch), jobs);
}
BENCHMARK(BM_BatchThroughPipe)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pipe alone: the batch's bytes for the same input written in pieces of the size the batch
// gathers for this output plus half a line (as the batch writes them, on average), into the pipe
// as the batch's output makes it, with nothing computed between the writes.
void BM_PipeCeiling(benchmark::State& state)
{
    const ChartSettings settings = BuiltInSettings();
    const std::size_t bytes = OutputBytes(DefaultBatch(settings));
    DrainedPipe pipe;
    FileOutput output(pipe.WriteEnd());
    const std::string piece(output.PieceSize() + 2900, '{');
    for (auto _ : state) {
        std::string problem;
        for (std::size_t done = 0; done < bytes; done += piece.size()) {
            const std::string_view pieces[1] = {
                std::string_view(piece).substr(0, std::min(piece.size(), bytes - done))};
            output.Write(pieces, problem);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel("items = the charts' bytes");
}
BENCHMARK(BM_PipeCeiling)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace twf::bench
