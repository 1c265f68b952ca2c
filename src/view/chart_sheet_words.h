#pragma once
// The fixed words of the printed chart sheet, in one table (chart_sheet_tables.cpp), so that the
// layout and the painter hold none of them.

#include <string_view>

namespace twf {

struct SheetWords {
    std::u16string_view unnamed;           // 未命名
    std::u16string_view gender;            // 性別
    std::u16string_view lunar;             // 農曆
    std::u16string_view pillars;           // 四柱
    std::u16string_view bureau;            // 五行局
    std::u16string_view lifeMaster;        // 命主
    std::u16string_view bodyMaster;        // 身主
    std::u16string_view entered;           // 出生
    std::u16string_view place;             // 出生地
    std::u16string_view cast;              // 起盤
    std::u16string_view daylightSaving;    // （夏令）
    std::u16string_view failed;            // the calendar's message when the birth moment does not convert
    std::u16string_view flows;             // 運限
    std::u16string_view flowMoment;        // 時刻
    std::u16string_view noFlow;            // a moment outside the calendar's years
    std::u16string_view flowColumns[4];    // the flow table's headings
    std::u16string_view flights;           // 宮干四化
    std::u16string_view trines;            // 三方四正
    std::u16string_view noStars;           // a palace without stars
    std::u16string_view search;            // 搜尋
    std::u16string_view searchColumns[4];  // the search table's headings
    std::u16string_view program;           // the program's name as the about box gives it
    std::u16string_view settings;          // 命盤設定：
    std::u16string_view printed;           // 列印日期：
    std::u16string_view pageBefore;        // 第
    std::u16string_view pageOf;            // 頁／共
    std::u16string_view pageAfter;         // 頁
    // The window's commands and their dialogs.
    std::u16string_view printTitle;        // 列印
    std::u16string_view previewTitle;      // 預覽列印
    std::u16string_view exportTitle;       // 匯出 PDF
    std::u16string_view faceLabel;         // 命盤：
    std::u16string_view paperLabel;        // 紙張：
    std::u16string_view orientationLabel;  // 方向：
    std::u16string_view orientations[2];   // 直向 橫向
    std::u16string_view pageTwoChoice;     // the check box of page two
    std::u16string_view next;              // 下一步
    std::u16string_view cancel;            // 取消
    std::u16string_view pdfFilter;         // the file dialog's filter
    std::u16string_view fileLabels[4];     // 位置： 檔名： 檔案類型： and the accept button
    std::u16string_view printFailed;       // the printer could not begin
    std::u16string_view pdfFailed;         // 無法匯出 PDF：
    std::u16string_view pdfReasons[6];     // why, by PdfWrite (none for Written)
};

extern const SheetWords kSheetWords;

}  // namespace twf
