#include "model/palette.h"
#include "view/chart_sheet_layout.h"
#include "view/chart_sheet_words.h"
#include "view/sheet_options.h"

namespace twf {

// The sheet's words: the heading's labels, page two's section titles, the footer.
const SheetWords kSheetWords{
    .unnamed = u"未命名",
    .gender = u"性別",
    .lunar = u"農曆",
    .pillars = u"四柱",
    .bureau = u"五行局",
    .lifeMaster = u"命主",
    .bodyMaster = u"身主",
    .entered = u"出生",
    .place = u"出生地",
    .cast = u"起盤",
    .daylightSaving = u"（夏令）",
    .failed = u"新曆轉換農曆失敗",
    .flows = u"運限",
    .flowMoment = u"時刻",
    .noFlow = u"時刻不在曆法所及的年份",
    .flowColumns = {u"運限", u"期間", u"宮位", u"四化"},
    .flights = u"宮干四化",
    .trines = u"三方四正",
    .noStars = u"無星曜",
    .search = u"搜尋",
    .searchColumns = {u"時段", u"農曆", u"年齡", u"各限宮位"},
    .program = u"紫微斗數 專業版 2.0 · Tarnwickfold",
    .settings = u"命盤設定：",
    .printed = u"列印日期：",
    .pageBefore = u"第",
    .pageOf = u"頁／共",
    .pageAfter = u"頁",
    .printTitle = u"列印",
    .previewTitle = u"預覽列印",
    .exportTitle = u"匯出 PDF",
    .faceLabel = u"命盤：",
    .paperLabel = u"紙張：",
    .orientationLabel = u"方向：",
    .orientations = {u"直向", u"橫向"},
    .pageTwoChoice = u"第二頁：運限、宮干四化、三方四正、搜尋",
    .next = u"下一步",
    .cancel = u"取消",
    .pdfFilter = u"PDF 文件 (*.pdf)",
    .fileLabels = {u"位置：", u"檔名：", u"檔案類型：", u"匯出"},
    .printFailed = u"無法列印：印表機無法開始列印。",
    .pdfFailed = u"無法匯出 PDF：",
    .pdfReasons = {u"", u"沒有指定檔名。", u"這是一個資料夾，不是檔案。", u"資料夾不存在。", u"產生 PDF 時發生錯誤。",
                   u"無法寫入檔案，請確認寫入權限及磁碟空間。"},
};

// The size (points) and colour of each kind of text, by SheetTextRole: black text on white paper,
// the labels, the footer and the section titles set apart.
const std::array<SheetTextStyle, kSheetTextRoleCount> SheetTextStyles{{
    {18.0, Palette::black},  // Name
    {10.0, {90, 90, 90}},    // Label
    {10.0, Palette::black},  // Value
    {9.0, {90, 90, 90}},     // PageHeader
    {12.0, {0, 0, 160}},     // SectionTitle
    {9.0, Palette::black},   // Paragraph
    {9.0, {150, 0, 150}},    // EntryTitle
    {9.0, Palette::black},   // TableHead
    {9.0, Palette::black},   // TableCell
    {7.5, {90, 90, 90}},     // Footer
    {7.5, {90, 90, 90}},     // PageNumber
}};

const std::array<std::string_view, kSheetPaperCount> SheetPaperKeywords{"a4", "letter"};
const std::array<std::u16string_view, kSheetPaperCount> SheetPaperNames{u"A4", u"Letter"};
const std::array<std::string_view, kSheetFaceCount> SheetFaceKeywords{"reading", "canvas"};
const std::array<std::u16string_view, kSheetFaceCount> SheetFaceNames{u"閱讀命盤", u"原版命盤（240×320）"};

// Countries that print on Letter (CLDR's paper-size data): Belize, Canada, Chile, Colombia, Costa
// Rica, Guatemala, Mexico, Nicaragua, Panama, the Philippines, Puerto Rico, El Salvador, the
// United States, Venezuela.
const std::array<std::string_view, 14> LetterTerritories{"BZ", "CA", "CL", "CO", "CR", "GT", "MX",
                                                         "NI", "PA", "PH", "PR", "SV", "US", "VE"};

}  // namespace twf
