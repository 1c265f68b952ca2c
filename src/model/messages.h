#pragma once
// The fixed texts of the program's message boxes.

#include <string_view>

namespace twf {

inline constexpr std::u16string_view kConversionFailedMessage = u"新曆轉換農曆失敗";
inline constexpr std::u16string_view kLeapTwelfthMessage = u"閏十二月只可作十二月計";
inline constexpr std::u16string_view kDatabaseErrorMessage = u"數據庫錯誤";

}  // namespace twf
