#include "calendar/zone_file.h"

#include "calendar/zone_footer.h"

namespace twf {
namespace {

constexpr std::size_t kHeaderBytes = 44;  // "TZif", version, 15 unused bytes, six counts

// The six counts of a header, in the file's order.
struct ZoneFileCounts {
    uint32_t isUt = 0, isStd = 0, leap = 0, time = 0, type = 0, chars = 0;
};

class Bytes {
public:
    explicit Bytes(std::span<const unsigned char> bytes) noexcept : bytes_(bytes) {}

    std::size_t Left() const noexcept { return bytes_.size() - at_; }
    std::size_t At() const noexcept { return at_; }
    bool Skip(std::size_t n) noexcept
    {
        if (n > Left()) return false;
        at_ += n;
        return true;
    }
    // Big-endian, as the format stores every number.
    uint64_t Unsigned(std::size_t width) noexcept
    {
        uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = value << 8 | bytes_[at_ + i];
        at_ += width;
        return value;
    }
    int64_t Signed64() noexcept { return static_cast<int64_t>(Unsigned(8)); }
    int32_t Signed32() noexcept { return static_cast<int32_t>(static_cast<uint32_t>(Unsigned(4))); }
    unsigned char Byte() noexcept { return bytes_[at_++]; }
    std::span<const unsigned char> Span(std::size_t n) const noexcept { return bytes_.subspan(at_, n); }

private:
    std::span<const unsigned char> bytes_;
    std::size_t at_ = 0;
};

bool HasMagic(std::span<const unsigned char> bytes) noexcept
{
    return bytes.size() >= 4 && bytes[0] == 'T' && bytes[1] == 'Z' && bytes[2] == 'i' && bytes[3] == 'f';
}

bool ReadHeader(Bytes& in, char& version, ZoneFileCounts& counts) noexcept
{
    if (in.Left() < kHeaderBytes || !HasMagic(in.Span(4))) return false;
    in.Skip(4);
    version = static_cast<char>(in.Byte());
    in.Skip(15);
    counts.isUt = static_cast<uint32_t>(in.Unsigned(4));
    counts.isStd = static_cast<uint32_t>(in.Unsigned(4));
    counts.leap = static_cast<uint32_t>(in.Unsigned(4));
    counts.time = static_cast<uint32_t>(in.Unsigned(4));
    counts.type = static_cast<uint32_t>(in.Unsigned(4));
    counts.chars = static_cast<uint32_t>(in.Unsigned(4));
    return true;
}

// The format's own limits on the counts: at least one type and one name byte, at most 256 types
// (a transition names its type in one byte), and the two flag arrays either absent or one per type.
bool CountsAllowed(const ZoneFileCounts& c) noexcept
{
    return c.type >= 1 && c.type <= 256 && c.chars >= 1 && (c.isUt == 0 || c.isUt == c.type) &&
           (c.isStd == 0 || c.isStd == c.type);
}

// Bytes of a data block whose times are `timeBytes` wide.
uint64_t DataBytes(const ZoneFileCounts& c, uint64_t timeBytes) noexcept
{
    return uint64_t{c.time} * timeBytes + c.time + uint64_t{c.type} * 6 + c.chars + uint64_t{c.leap} * (timeBytes + 4) +
           c.isStd + c.isUt;
}

// Reads one data block into `data`, checking every value.
ZoneFileStatus ReadData(Bytes& in, const ZoneFileCounts& c, std::size_t timeBytes, ZoneFileData& data)
{
    data.transitions.resize(c.time);
    data.typeOf.resize(c.time);
    data.types.resize(c.type);
    for (uint32_t i = 0; i < c.time; ++i) {
        data.transitions[i] = timeBytes == 8 ? in.Signed64() : static_cast<int64_t>(in.Signed32());
        if (i > 0 && data.transitions[i] <= data.transitions[i - 1]) return ZoneFileStatus::BadTransitions;
    }
    for (uint32_t i = 0; i < c.time; ++i) {
        data.typeOf[i] = in.Byte();
        if (data.typeOf[i] >= c.type) return ZoneFileStatus::BadTransitions;
    }
    std::vector<unsigned char> nameIndex(c.type);
    for (uint32_t i = 0; i < c.type; ++i) {
        const int32_t offset = in.Signed32();
        const unsigned char dst = in.Byte();
        nameIndex[i] = in.Byte();
        // Offsets within a day and a bit either way, as the format asks (−25:59:59 to +25:59:59).
        if (offset < -89999 || offset > 93599 || dst > 1 || nameIndex[i] >= c.chars) return ZoneFileStatus::BadTypes;
        data.types[i] = {offset, dst == 1};
    }
    const std::span<const unsigned char> names = in.Span(c.chars);
    in.Skip(c.chars);
    for (const unsigned char index : nameIndex) {
        bool terminated = false;
        for (std::size_t k = index; k < names.size() && !terminated; ++k) terminated = names[k] == 0;
        if (!terminated) return ZoneFileStatus::BadTypes;
    }
    // Leap-second records: read past. The moments this program needs are whole minutes.
    in.Skip(uint64_t{c.leap} * (timeBytes + 4));
    for (uint32_t i = 0; i < c.isStd + c.isUt; ++i)
        if (in.Byte() > 1) return ZoneFileStatus::BadTypes;
    return ZoneFileStatus::Ok;
}

ZoneFileReading Refused(ZoneFileStatus status)
{
    ZoneFileReading reading;
    reading.status = status;
    return reading;
}

}  // namespace

ZoneFileReading ReadZoneFile(std::span<const unsigned char> bytes)
{
    if (bytes.size() > kMaxZoneFileBytes) return Refused(ZoneFileStatus::TooLarge);
    Bytes in(bytes);
    char version = 0;
    ZoneFileCounts counts;
    if (!HasMagic(bytes)) return Refused(ZoneFileStatus::NotZoneFile);
    if (!ReadHeader(in, version, counts)) return Refused(ZoneFileStatus::Truncated);
    if (version != 0 && version != '2' && version != '3' && version != '4') return Refused(ZoneFileStatus::NotZoneFile);
    if (!CountsAllowed(counts)) return Refused(ZoneFileStatus::BadCounts);
    if (DataBytes(counts, 4) > in.Left()) return Refused(ZoneFileStatus::Truncated);

    ZoneFileReading reading;
    if (version == 0) {
        reading.status = ReadData(in, counts, 4, reading.data);
        if (reading.status != ZoneFileStatus::Ok) return Refused(reading.status);
        return in.Left() == 0 ? reading : Refused(ZoneFileStatus::TrailingBytes);
    }
    // Version 2 and later: the 32-bit block is for older readers; the 64-bit one follows.
    in.Skip(static_cast<std::size_t>(DataBytes(counts, 4)));
    char version2 = 0;
    if (!ReadHeader(in, version2, counts))
        return Refused(HasMagic(in.Span(in.Left())) || in.Left() < 4 ? ZoneFileStatus::Truncated
                                                                     : ZoneFileStatus::NotZoneFile);
    if (version2 != version) return Refused(ZoneFileStatus::NotZoneFile);
    if (!CountsAllowed(counts)) return Refused(ZoneFileStatus::BadCounts);
    if (DataBytes(counts, 8) > in.Left()) return Refused(ZoneFileStatus::Truncated);
    reading.status = ReadData(in, counts, 8, reading.data);
    if (reading.status != ZoneFileStatus::Ok) return Refused(reading.status);

    // The footer: a line of its own between two line feeds, at the very end.
    if (in.Left() < 2 || in.Span(1)[0] != '\n') return Refused(ZoneFileStatus::BadFooter);
    const std::span<const unsigned char> rest = in.Span(in.Left());
    std::size_t end = 1;
    while (end < rest.size() && rest[end] != '\n') ++end;
    if (end == rest.size()) return Refused(ZoneFileStatus::BadFooter);
    if (end + 1 != rest.size()) return Refused(ZoneFileStatus::TrailingBytes);
    reading.data.footer.assign(rest.begin() + 1, rest.begin() + static_cast<std::ptrdiff_t>(end));
    if (!reading.data.footer.empty() && !IsZoneFooterRule(reading.data.footer))
        return Refused(ZoneFileStatus::BadFooter);
    return reading;
}

}  // namespace twf
