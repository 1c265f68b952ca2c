#pragma once
// A whole chart as text, one line for the frame and one per palace, so that a test can pin every
// star, its order, its transformation and every series and period entry:
//   甲子 順 命寅 身寅 火六局 子斗子 41歲 大限巳 小限寅
//   寅 丙 命宮 6 5 | 祿存 天馬 … | 長生 博士 歲驛 喪門
// A palace line gives branch, stem, role, decade start and minor-limit age, then the star list
// (a transformation follows its star: 廉貞祿), then the life stage and the three series stars.

#include <string>

#include "model/chart_state.h"
#include "model/vocabulary.h"
#include "platform/utf8.h"

namespace twf::test {

inline void AppendPosition(std::string& out, int p)
{
    AppendUtf8(out, p < 0 || p > 11 ? u"無" : BranchNames[BranchOfPosition(p)]);
}

inline std::string ChartText(const ChartState& s)
{
    std::string out;
    AppendUtf8(out, StemNames[s.yearStem]);
    AppendUtf8(out, BranchNames[s.yearBranch]);
    AppendUtf8(out, s.forward ? u" 順 命" : u" 逆 命");
    AppendPosition(out, s.lifePalace);
    AppendUtf8(out, u" 身");
    AppendPosition(out, s.bodyPalace);
    out += ' ';
    AppendUtf8(out, BureauElementNames[s.bureau]);
    AppendUtf8(out, BureauNumberNames[s.bureau]);
    AppendUtf8(out, u"局 子斗");
    AppendPosition(out, s.ziDou);
    out += ' ' + std::to_string(s.age);
    AppendUtf8(out, u"歲 大限");
    AppendPosition(out, s.currentDecade);
    AppendUtf8(out, u" 小限");
    AppendPosition(out, s.minorLimitPalace);
    out += '\n';
    for (int p = 0; p < kPalaceCount; ++p) {
        AppendPosition(out, p);
        out += ' ';
        AppendUtf8(out, StemNames[s.palaceStem[p]]);
        out += ' ';
        AppendUtf8(out, PalaceRoleFull[s.palaceRole[p]]);
        out += ' ' + std::to_string(s.decadeStart[p]) + ' ' + std::to_string(s.minorLimitAge[p]) + " |";
        for (int i = 0; i < s.palaceStarCount[p]; ++i) {
            const int id = s.palaceStars[p][i];
            out += ' ';
            AppendUtf8(out, StarCatalogue[id].fullName);
            if (s.stars[id].transformation >= 28) AppendUtf8(out, StarCatalogue[s.stars[id].transformation].shortName);
        }
        out += " | ";
        AppendUtf8(out, StarCatalogue[s.stageAt[p]].shortName);
        for (int id : {s.boshiAt[p], s.jiangxingAt[p], s.suijianAt[p]}) {
            out += ' ';
            AppendUtf8(out, StarCatalogue[id].fullName);
        }
        out += '\n';
    }
    return out;
}

}  // namespace twf::test
