#pragma once
// The present moment. The program reads the local clock; tests and the command-line tool's --now
// put a fixed moment in its place.

#include "platform/system_time.h"

namespace twf {

class Clock {
public:
    virtual ~Clock() = default;
    virtual SystemTime Now() const = 0;
};

// The local wall-clock time of this machine.
class LocalClock final : public Clock {
public:
    SystemTime Now() const override;
};

// Always the same moment.
class FixedClock final : public Clock {
public:
    explicit FixedClock(SystemTime moment) : moment_(moment) {}
    SystemTime Now() const override { return moment_; }
    void Set(SystemTime moment) { moment_ = moment; }

private:
    SystemTime moment_;
};

}  // namespace twf
