#pragma once
// The words of a flow query and the texts of its refusals (flow_query_tables.cpp).

#include <array>
#include <cstdint>

#include "model/vocabulary.h"

namespace twf {

// A word and what it stands for in its table.
struct QueryWord {
    Text word;
    int16_t value;
};

// Levels, by QueryLevel.
extern const std::array<QueryWord, 12> kQueryLevelWords;
// The frame a palace is counted in, by QueryLevel (本 is the natal chart).
extern const std::array<QueryWord, 13> kQueryFrameWords;
// Subjects, by QuerySubject.
extern const std::array<QueryWord, 10> kQuerySubjectWords;
// Verbs: 0 入, 1 在, 2 沖.
inline constexpr int16_t kVerbIn = 0, kVerbAt = 1, kVerbStrike = 2;
extern const std::array<QueryWord, 4> kQueryVerbWords;
// Palace roles, counted forward from 命 (0 命宮 … 11 兄弟), as the vocabulary counts them.
extern const std::array<QueryWord, 15> kQueryRoleWords;
// What may follow a role.
inline constexpr char16_t kPalaceSuffix = u'宮';
// What joins two conditions.
extern const std::array<QueryWord, 3> kQuerySeparatorWords;
// The characters skipped between words.
extern const std::array<char16_t, 4> kQuerySpaces;

// What each problem asks for, by QueryProblem; the message puts where and which word before it.
extern const std::array<Text, 12> kQueryProblemTexts;

}  // namespace twf
