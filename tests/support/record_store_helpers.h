#pragma once
// Reaching the record store of the test's temporary home through a handle of the test's own, as
// a second copy of the program would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "records/record_store.h"

namespace twf::test {

// Adds the people after what the store already holds (a new store holds its initial record).
inline void SeedStore(const std::vector<PersonRecord>& people)
{
    RecordingMessageBox messages;
    RecordStore store(messages);
    ASSERT_TRUE(store.OpenOrCreateStore());
    for (const PersonRecord& p : people) ASSERT_NE(store.AddRecord(p), 0u);
}

// The record at a position, or an empty record when there is none.
inline PersonRecord StoredRecord(int position)
{
    RecordingMessageBox messages;
    RecordStore store(messages);
    EXPECT_TRUE(store.OpenOrCreateStore());
    return store.ReadRecordAt(position).value_or(PersonRecord{});
}

// Flips the lowest bit of the first byte of `text` (as its UTF-16LE bytes) in the file, as one bit
// going bad on the disk would; gives the file's bytes afterwards.
inline std::string FlipABitOf(const std::filesystem::path& file, std::u16string_view text)
{
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string wanted;
    for (const char16_t unit : text) {
        wanted.push_back(static_cast<char>(unit & 0xFF));
        wanted.push_back(static_cast<char>(unit >> 8));
    }
    const std::size_t at = bytes.find(wanted);
    EXPECT_NE(at, std::string::npos) << "the text is not in the file";
    if (at == std::string::npos) return bytes;
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return bytes;
}

inline int StoredCount()
{
    RecordingMessageBox messages;
    RecordStore store(messages);
    EXPECT_TRUE(store.OpenOrCreateStore());
    return store.Count();
}

}  // namespace twf::test
