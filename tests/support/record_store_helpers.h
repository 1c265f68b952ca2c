#pragma once
// Reaching the record store of the test's temporary home through a handle of the test's own, as
// a second copy of the program would.

#include <gtest/gtest.h>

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

inline int StoredCount()
{
    RecordingMessageBox messages;
    RecordStore store(messages);
    EXPECT_TRUE(store.OpenOrCreateStore());
    return store.Count();
}

}  // namespace twf::test
