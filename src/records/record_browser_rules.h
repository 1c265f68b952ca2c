#pragma once
// What the record browser shows and does, without a window: its five modes and the controls each
// shows, the labels of a record, the counter, and the add, change, delete and search paths over
// the RecordStore. The Qt dialog hands the user's edits in, calls one action per button and
// copies the result back onto its controls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/chart_cast.h"
#include "model/chart_state.h"
#include "model/fixed_text.h"
#include "platform/message_box.h"
#include "platform/system_time.h"
#include "records/record_fault.h"
#include "records/record_store.h"

namespace twf {

// Control ids of the browser's dialog template.
enum RecordBrowserControl : int {
    kIdShowChart = 1,  // 命盤
    kIdClose = 2,      // 關閉
    kIdSearchName = 1040,
    kIdSearchContact = 1041,
    kIdCompoundSurname = 1043,
    kIdImportChart = 1042,
    kIdGregorianYear = 1144,
    kIdNameLabel = 1145,
    kIdContactLabel = 1146,
    kIdNameEdit = 1147,
    kIdContactEdit = 1148,
    kIdMemoEdit = 1149,
    kIdCounter = 1150,
    kIdAdd = 1151,
    kIdConfirmAdd = 1152,
    kIdAbandonAdd = 1153,
    kIdAbandonChange = 1154,
    kIdAbandonDelete = 1155,
    kIdConfirmChange = 1156,
    kIdConfirmDelete = 1157,
    kIdChange = 1158,
    kIdDelete = 1159,
    kIdSearch = 1160,
    kIdSearchOn = 1161,
    kIdGregorianMonth = 1162,
    kIdGregorianDay = 1163,
    kIdHour = 1164,
    kIdMinute = 1165,
    kIdLunarYear = 1166,
    kIdLunarMonth = 1167,
    kIdLunarDay = 1168,
    kIdHourBranch = 1169,
    kIdGenderZodiac = 1170,
    kIdList = 1171,
    kIdSearchEdit = 1172,
    kIdAbandonSearch = 1173,
    kIdSearchMemo = 1174,
    kIdBoardMode = 1175,
};

// Said when a record that turned out damaged is to be changed: nothing is written.
inline constexpr std::u16string_view kDamagedRecordNotChangedMessage =
    u"此紀錄已損壞，無法完整讀取，不能修改；紀錄檔保持不變。";
// Said when a search finds no record.
inline constexpr std::u16string_view kNothingFoundMessage = u"找不到";

enum class BrowserMode { Browsing, Adding, Changing, Deleting, Searching };
enum class FocusTarget { None, List, SearchEdit };

// The texts of the eleven date labels.
struct RecordLabels {
    std::u16string gregorianYear;   // 1144
    std::u16string gregorianMonth;  // 1162
    std::u16string gregorianDay;    // 1163
    std::u16string hour;            // 1164
    std::u16string minute;          // 1165
    std::u16string boardMode;       // 1175
    std::u16string lunarYear;       // 1166
    std::u16string lunarMonth;      // 1167
    std::u16string lunarDay;        // 1168
    std::u16string hourBranch;      // 1169
    std::u16string genderZodiac;    // 1170

    // The text of label `id`; empty for any other id.
    std::u16string_view Text(int id) const;
    friend bool operator==(const RecordLabels&, const RecordLabels&) = default;
};

// A birth moment as a record holds it; damaged data may hold any values.
struct BirthMoment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// Whether each field lies in its range (year above 0, month 1 to 12, day 1 to 31, hour 0 to 23,
// minute 0 to 59); the calendar decides the rest.
bool IsPlausibleMoment(const BirthMoment& m);

// Labels for a birth moment: the Gregorian part as given, the lunar part (date, hour, animal) as
// the chart cast for it under `reading` (its birthplace, correction and the 夜子 rule in force)
// shows it. A moment the calendar cannot convert shows an
// empty lunar part, with the gender alone.
RecordLabels MomentLabels(const BirthMoment& moment, int gender, int boardMode, const MomentReading& reading = {});
// Labels for a record without a birth date: 未輸入日期 and the gender.
RecordLabels UndatedLabels(int gender);

// The chart on screen, as far as the browser reads it.
struct ChartInput {
    SystemTime birthTime{};
    int16_t gender = 0;
    int16_t boardMode = 0;
    int16_t compoundSurname = 0;
    BirthPlace birthPlace{};
    BirthCorrection birthCorrection = BirthCorrection::None;
    ZiHourRule ziHourRule = ZiHourRule::SameDay;  // of the settings in force: the browser's lunar dates follow it

    static ChartInput From(const ChartState& state, ZiHourRule ziHourRule = ZiHourRule::SameDay)
    {
        return {state.birthTime,  state.gender,          state.boardMode, state.compoundSurname,
                state.birthPlace, state.birthCorrection, ziHourRule};
    }
};

// What "命盤" hands to the chart: the record shown last. It outlives the dialog, so a run in
// which no record could be shown hands over what the run before left.
struct RecordHandover {
    SystemTime moment{};  // year, month, day, hour, minute; year 0 when there is no birth date
    int16_t gender = 0;
    int16_t boardMode = 0;
    int16_t compoundSurname = 0;
    std::u16string name;
    // The record's birthplace and correction; none for a record without them or whose place this
    // machine's time-zone database cannot read.
    BirthPlace birthPlace{};
    BirthCorrection birthCorrection = BirthCorrection::None;
    // Set when the record cannot be charted (30 February, gender 5): the hand-over is refused.
    RecordFault fault = RecordFault::None;

    bool HasMoment() const { return moment.year > 0; }
    // The name as the chart keeps it: its first 20 characters, never half a surrogate pair.
    std::u16string_view PersonNameText() const { return FirstCharacters(name, kNameCharacters); }
};

// The texts and the box that the user edits; the dialog hands them in before every action.
struct BrowserEdits {
    std::u16string name;
    std::u16string contact;
    std::u16string memo;
    bool compoundSurname = false;
    friend bool operator==(const BrowserEdits&, const BrowserEdits&) = default;
};

// Why the chart cannot take a hand-over: the fault found when the record was shown, or one its
// values show (a hand-over filled by other means).
RecordFault FindHandoverFault(const RecordHandover& handover) noexcept;

class RecordBrowserRules {
public:
    // `recordIndex` is the position kept in the settings; `handover` outlives the dialog.
    RecordBrowserRules(RecordStore& store, MessageBox& messages, ChartInput chart, int32_t& recordIndex,
                       RecordHandover& handover);

    // Opens the store (OpenOrCreateStore), fixes recordIndex into the store and shows that record.
    // A store that does not open is said at once (StoreRefusalMessage: why, and the file); the
    // browser then shows no records.
    void Start();

    // What the dialog shows.
    BrowserMode Mode() const { return mode_; }
    bool IsVisible(int controlId) const;
    // Adding, changing, deleting and searching need an open store; everything else is enabled.
    bool IsEnabled(int controlId) const;
    bool ListEnabled() const { return mode_ == BrowserMode::Browsing; }
    const RecordLabels& Labels() const { return labels_; }
    // The mark of a record that cannot be charted, shown over its lunar labels; empty otherwise.
    std::u16string_view FaultMark() const { return RecordFaultMark(shownFault_); }
    const std::u16string& Counter() const { return counter_; }
    const BrowserEdits& Edits() const { return edits_; }
    bool ImportChart() const { return importChart_; }
    const std::u16string& SearchText() const { return searchText_; }
    RecordField SearchField() const { return searchField_; }
    int RowCount() const { return count_; }
    std::u16string RowText(int row);
    // The row the list selects: recordIndex while it lies in the list, else none (-1).
    int SelectedRow() const;
    int32_t RecordIndex() const { return recordIndex_; }
    // The control that should take the focus after the last action, once.
    // The search edit takes it with its text selected, so that typing replaces it.
    FocusTarget TakeFocusRequest();

    // The user's input, handed in before an action.
    void SetEdits(const BrowserEdits& edits) { edits_ = edits; }
    void SetImportChart(bool on) { importChart_ = on; }
    void SetSearch(std::u16string_view text, RecordField field)
    {
        searchText_ = std::u16string(text);
        searchField_ = field;
    }

    // A row of the list was selected (browsing only).
    void SelectRow(int row);

    // The buttons. Each does nothing outside the mode it belongs to.
    void BeginAdd();
    void ConfirmAdd();
    void AbandonAdd();
    void BeginChange();
    void ConfirmChange();
    void AbandonChange();
    void BeginDelete();
    void ConfirmDelete();
    void AbandonDelete();
    void BeginSearch();
    bool SearchOn();  // whether a record was found; "找不到" when a text finds none
    void AbandonSearch();
    // "命盤": whether the dialog may end and hand the record over. A record that cannot be
    // charted is refused with a message that says why, and the dialog stays open.
    bool ConfirmShowChart();

private:
    void ShowRecord(int position);
    void ReturnToBrowsing();
    void RefreshCount();
    void TakePositionFromStore();
    PersonRecord RecordFromChart() const;

    RecordStore& store_;
    MessageBox& messages_;
    std::u16string storeMessage_;  // why the store did not open; the message box keeps a view of it
    ChartInput chart_;
    int32_t& recordIndex_;
    RecordHandover& handover_;

    BrowserMode mode_ = BrowserMode::Browsing;
    RecordLabels labels_{};
    RecordFault shownFault_ = RecordFault::None;
    std::u16string counter_ = u"1/1";
    BrowserEdits edits_{};
    bool importChart_ = false;
    bool deleteAllowed_ = false;
    std::u16string searchText_;
    RecordField searchField_ = RecordField::Name;
    int count_ = 0;
    FocusTarget focus_ = FocusTarget::None;

    // The list's rows, read a page at a time (one query for each) as the list asks for them, and
    // kept until the store's file changes.
    struct ListedRow {
        std::u16string name;
        RecordFault fault = RecordFault::None;
    };
    static constexpr int kRowsPerPage = 256;
    const ListedRow* Row(int row);
    std::vector<ListedRow> rows_;
    std::vector<bool> pageRead_;
    uint64_t rowsStamp_ = 0;
    bool rowsKnown_ = false;
};

}  // namespace twf
