#pragma once
// The --batch run: one birth per input line to one JSON line out, in the input's order, on one
// thread or on several.
//
// Lines go out in pieces of about 8 KB or more, each ending with a line; whenever a read of the
// input would wait, everything answered so far goes out first, so a program that writes one line
// and waits for its answer gets it at once. With several threads the lines are charted in blocks
// by worker threads, each with its own chart state, and written in order by the thread that reads;
// a bounded number of blocks is in flight, so memory does not grow with the input.

#include <string>

#include "cli/batch_chart.h"
#include "cli/batch_io.h"

namespace twf {

struct BatchOutcome {
    bool read = false;     // some line held more than blanks
    bool charted = false;  // some line gave a chart ("ok":true)
    bool written = true;   // the output took every line; else `problem` says why
    std::string problem;
};

// `jobs` ≥ 1 threads chart the lines (1: the calling thread alone).
BatchOutcome RunBatch(BatchInput& input, BatchOutput& output, const BatchSettings& batch, int jobs);

}  // namespace twf
