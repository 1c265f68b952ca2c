#include "records/record_browser_rules.h"

#include <limits>
#include <string>

#include "calendar/birth_moment.h"
#include "calendar/birth_place_text.h"
#include "calendar/lunar_calendar.h"
#include "model/messages.h"
#include "model/vocabulary.h"
#include "records/store_refusal.h"

namespace twf {
namespace {

std::u16string Number(int n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string_view GenderText(int gender) { return gender == 1 ? u"女" : u"男"; }

BirthMoment MomentOf(const PersonRecord& r)
{
    return {r.birthYear, r.birthMonth, r.birthDay, r.birthHour, r.birthMinute};
}

BirthMoment MomentOf(const SystemTime& t) { return {t.year, t.month, t.day, t.hour, t.minute}; }

SystemTime ToSystemTime(const BirthMoment& m)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(m.year);
    t.month = static_cast<uint16_t>(m.month);
    t.day = static_cast<uint16_t>(m.day);
    t.hour = static_cast<uint16_t>(m.hour);
    t.minute = static_cast<uint16_t>(m.minute);
    return t;
}

}  // namespace

std::u16string_view RecordLabels::Text(int id) const
{
    switch (id) {
        case kIdGregorianYear:
            return gregorianYear;
        case kIdGregorianMonth:
            return gregorianMonth;
        case kIdGregorianDay:
            return gregorianDay;
        case kIdHour:
            return hour;
        case kIdMinute:
            return minute;
        case kIdBoardMode:
            return boardMode;
        case kIdLunarYear:
            return lunarYear;
        case kIdLunarMonth:
            return lunarMonth;
        case kIdLunarDay:
            return lunarDay;
        case kIdHourBranch:
            return hourBranch;
        case kIdGenderZodiac:
            return genderZodiac;
        default:
            return {};
    }
}

bool IsPlausibleMoment(const BirthMoment& m)
{
    return m.year > 0 && m.year <= 0xFFFF && m.month >= 1 && m.month <= 12 && m.day >= 1 && m.day <= 31 &&
           m.hour >= 0 && m.hour <= 23 && m.minute >= 0 && m.minute <= 59;
}

RecordLabels MomentLabels(const BirthMoment& m, int gender, int boardMode, const MomentReading& reading)
{
    RecordLabels l;
    l.gregorianYear = u"新曆" + Number(m.year) + u"年";
    l.gregorianMonth = Number(m.month) + u"月";
    l.gregorianDay = Number(m.day) + u"日";
    l.hour = Number(m.hour) + u"時";
    l.minute = Number(m.minute) + u"分";
    if (boardMode >= 0 && boardMode < static_cast<int>(BoardModeNames.size()))
        l.boardMode = std::u16string(BoardModeNames[static_cast<std::size_t>(boardMode)]);
    l.genderZodiac = std::u16string(GenderText(gender));
    if (!IsPlausibleMoment(m)) return l;

    // The lunar date and hour the chart cast for the moment counts in; a place the database cannot
    // serve leaves the clock time.
    const ChartCast chart = CastChartMoment(ToSystemTime(m), reading);
    if (chart.status == ChartCastStatus::OutsideTables) return l;
    const LunarDate& lunar = chart.lunar;
    const FourPillars& pillars = chart.pillars;
    l.lunarYear = u"農曆" + Number(lunar.year) + u"年";
    l.lunarMonth = (lunar.leap ? u"閏" : u"") + Number(lunar.month) + u"月";
    l.lunarDay = Number(lunar.day) + u"日";
    if (pillars.hourBranch >= 0 && pillars.hourBranch < 12)
        l.hourBranch = std::u16string(BranchNames[static_cast<std::size_t>(pillars.hourBranch)]) + u"時";
    // The animal follows the pillar year, which changes at 立春; without a term it is not known.
    if (chart.status == ChartCastStatus::Cast && pillars.yearBranch >= 0 && pillars.yearBranch < 12)
        l.genderZodiac += u" 肖" + std::u16string(ZodiacNames[static_cast<std::size_t>(pillars.yearBranch)]);
    return l;
}

RecordLabels UndatedLabels(int gender)
{
    RecordLabels l;
    l.gregorianYear = u"未輸入日期";
    l.genderZodiac = std::u16string(GenderText(gender));
    return l;
}

RecordFault FindHandoverFault(const RecordHandover& h) noexcept
{
    if (h.fault != RecordFault::None) return h.fault;
    PersonRecord r;
    r.birthYear = static_cast<int16_t>(h.moment.year > 0x7FFF ? 0x7FFF : h.moment.year);
    r.birthMonth = static_cast<int16_t>(h.moment.month > 0x7FFF ? 0x7FFF : h.moment.month);
    r.birthDay = static_cast<int16_t>(h.moment.day > 0x7FFF ? 0x7FFF : h.moment.day);
    r.birthHour = static_cast<int16_t>(h.moment.hour > 0x7FFF ? 0x7FFF : h.moment.hour);
    r.birthMinute = static_cast<int16_t>(h.moment.minute > 0x7FFF ? 0x7FFF : h.moment.minute);
    r.gender = h.gender;
    r.boardMode = h.boardMode;
    return FindRecordFault(r);
}

RecordBrowserRules::RecordBrowserRules(RecordStore& store, MessageBox& messages, ChartInput chart, int32_t& recordIndex,
                                       RecordHandover& handover)
    : store_(store), messages_(messages), chart_(chart), recordIndex_(recordIndex), handover_(handover)
{
}

void RecordBrowserRules::Start()
{
    if (!store_.OpenOrCreateStore()) {
        storeMessage_ = StoreRefusalMessage(store_.Opening());
        messages_.Show(storeMessage_);
    }
    RefreshCount();
    if (count_ == 0) counter_ = u"0/0";
    // With no record to show (the store could not be opened) the kept position stays as it is,
    // so the next run that opens the store starts on the same record.
    if (count_ > 0) {
        if (recordIndex_ >= count_) recordIndex_ = count_ - 1;
        if (recordIndex_ < 0) recordIndex_ = 0;
    }
    ShowRecord(recordIndex_);
    searchText_.clear();
    searchField_ = RecordField::Name;
    mode_ = BrowserMode::Browsing;
    focus_ = FocusTarget::List;
}

bool RecordBrowserRules::IsVisible(int id) const
{
    switch (id) {
        case kIdAdd:
        case kIdChange:
        case kIdDelete:
        case kIdSearch:
        case kIdClose:
        case kIdShowChart:
            return mode_ == BrowserMode::Browsing;
        case kIdConfirmAdd:
        case kIdAbandonAdd:
            return mode_ == BrowserMode::Adding;
        case kIdConfirmChange:
        case kIdAbandonChange:
        case kIdImportChart:
            return mode_ == BrowserMode::Changing;
        case kIdConfirmDelete:
            return mode_ == BrowserMode::Deleting && deleteAllowed_;
        case kIdAbandonDelete:
            return mode_ == BrowserMode::Deleting;
        case kIdSearchOn:
        case kIdAbandonSearch:
        case kIdSearchEdit:
        case kIdSearchName:
        case kIdSearchContact:
        case kIdSearchMemo:
            return mode_ == BrowserMode::Searching;
        default:
            return true;  // labels, edits, the list and the counter
    }
}

bool RecordBrowserRules::IsEnabled(int id) const
{
    switch (id) {
        case kIdAdd:
        case kIdChange:
        case kIdDelete:
        case kIdSearch:
            return store_.IsOpen();
        default:
            return true;
    }
}

std::u16string RecordBrowserRules::RowText(int row)
{
    if (row < 0 || row >= count_) return {};
    const ListedRow* r = Row(row);
    if (!r) return {};
    if (r->fault == RecordFault::None) return r->name;
    // A damaged record may have lost its name: it is never shown as a blank one.
    const bool nameless = r->fault == RecordFault::Damaged && r->name.empty();
    return std::u16string(kRecordFaultSign) + (nameless ? std::u16string(u"紀錄損壞") : r->name);
}

int RecordBrowserRules::SelectedRow() const
{
    return recordIndex_ >= 0 && recordIndex_ < count_ ? static_cast<int>(recordIndex_) : -1;
}

FocusTarget RecordBrowserRules::TakeFocusRequest()
{
    const FocusTarget f = focus_;
    focus_ = FocusTarget::None;
    return f;
}

void RecordBrowserRules::RefreshCount()
{
    const uint64_t stamp = store_.ChangeStamp();
    if (rowsKnown_ && stamp == rowsStamp_) return;
    count_ = store_.Count();
    rows_.assign(static_cast<std::size_t>(count_), ListedRow{});
    pageRead_.assign(static_cast<std::size_t>((count_ + kRowsPerPage - 1) / kRowsPerPage), false);
    rowsStamp_ = stamp;
    rowsKnown_ = store_.IsOpen();
}

const RecordBrowserRules::ListedRow* RecordBrowserRules::Row(int row)
{
    if (row < 0 || row >= count_ || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const std::size_t page = static_cast<std::size_t>(row / kRowsPerPage);
    if (!pageRead_[page]) {
        const int first = static_cast<int>(page) * kRowsPerPage;
        auto listed = store_.ReadListedRecords(first, kRowsPerPage);
        if (!listed) return nullptr;
        for (std::size_t i = 0; i < listed->size() && first + i < rows_.size(); ++i) {
            PersonRecord& r = (*listed)[i];
            rows_[first + i] = {std::move(r.name), FindRecordFault(r)};
        }
        pageRead_[page] = true;
    }
    return &rows_[static_cast<std::size_t>(row)];
}

void RecordBrowserRules::ShowRecord(int position)
{
    if (position < 0) return;
    const std::optional<PersonRecord> r = store_.ReadRecordAt(position);
    RefreshCount();
    if (!r) return;
    counter_ = Number(position + 1) + u"/" + Number(count_);
    const BirthMoment m = MomentOf(*r);
    shownFault_ = FindRecordFault(*r);
    handover_.fault = shownFault_;
    if (shownFault_ != RecordFault::None) {
        // What is stored is shown as it is, without a lunar date or an animal worked out from it.
        labels_ = r->birthYear > 0 ? MomentLabels(m, r->gender, r->boardMode) : UndatedLabels(r->gender);
        labels_.lunarYear.clear();
        labels_.lunarMonth.clear();
        labels_.lunarDay.clear();
        labels_.hourBranch.clear();
        if (shownFault_ == RecordFault::Gender)
            labels_.genderZodiac.clear();
        else
            labels_.genderZodiac = std::u16string(GenderText(r->gender));
        // A moment whose fields lie outside their ranges is never passed on, not even refused.
        handover_.moment = r->birthYear > 0 && IsPlausibleMoment(m) ? ToSystemTime(m) : SystemTime{};
    } else if (r->birthYear > 0) {
        MomentReading reading;
        const std::optional<BirthCorrection> correction = BirthCorrectionOf(r->birthCorrection);
        if (const std::optional<BirthPlace> at = ParseBirthPlace(r->birthPlace); at && correction) {
            reading.place = *at;
            reading.correction = *correction;
        }
        reading.ziHourRule = chart_.ziHourRule;
        labels_ = MomentLabels(m, r->gender, r->boardMode, reading);
        handover_.moment = ToSystemTime(m);
        handover_.boardMode = r->boardMode;
    } else {
        labels_ = UndatedLabels(r->gender);
        handover_.moment.year = 0;
    }
    handover_.gender = r->gender;
    handover_.name = r->name;
    handover_.compoundSurname = r->CompoundSurname() ? 1 : 0;
    const std::optional<BirthPlace> place = ParseBirthPlace(r->birthPlace);
    handover_.birthPlace = place.value_or(BirthPlace{});
    // The stored correction enters here, checked once; a damaged one, or one without a place, is none.
    handover_.birthCorrection =
        place ? BirthCorrectionOf(r->birthCorrection).value_or(BirthCorrection::None) : BirthCorrection::None;
    edits_ = {r->name, r->contact, r->memo, r->CompoundSurname()};
}

void RecordBrowserRules::ReturnToBrowsing()
{
    mode_ = BrowserMode::Browsing;
    focus_ = FocusTarget::List;
}

void RecordBrowserRules::TakePositionFromStore()
{
    if (const std::optional<int> p = store_.CurrentPosition()) recordIndex_ = *p;
    RefreshCount();
    if (count_ > 0 && recordIndex_ >= count_) recordIndex_ = count_ - 1;
}

void RecordBrowserRules::SelectRow(int row)
{
    if (mode_ != BrowserMode::Browsing || row < 0) return;
    recordIndex_ = row;
    ShowRecord(row);
}

PersonRecord RecordBrowserRules::RecordFromChart() const
{
    PersonRecord r;  // reserved properties at their defaults
    r.boardMode = chart_.boardMode;
    r.birthYear = static_cast<int16_t>(chart_.birthTime.year);
    r.birthMonth = static_cast<int16_t>(chart_.birthTime.month);
    r.birthDay = static_cast<int16_t>(chart_.birthTime.day);
    r.birthHour = static_cast<int16_t>(chart_.birthTime.hour);
    r.birthMinute = static_cast<int16_t>(chart_.birthTime.minute);
    r.gender = chart_.gender;
    if (chart_.birthPlace.IsSet()) r.birthPlace = FormatBirthPlace(chart_.birthPlace);
    r.birthCorrection = static_cast<int16_t>(chart_.birthCorrection);
    return r;
}

void RecordBrowserRules::BeginAdd()
{
    if (mode_ != BrowserMode::Browsing) return;
    mode_ = BrowserMode::Adding;
    labels_ = MomentLabels(MomentOf(chart_.birthTime), chart_.gender, chart_.boardMode,
                           {chart_.birthPlace, chart_.birthCorrection, chart_.ziHourRule});
    edits_.compoundSurname = chart_.compoundSurname != 0;
}

void RecordBrowserRules::ConfirmAdd()
{
    if (mode_ != BrowserMode::Adding) return;
    PersonRecord r = RecordFromChart();
    r.flags = edits_.compoundSurname ? kCompoundSurnameFlag : 0;
    r.name = edits_.name;
    r.contact = edits_.contact;
    r.memo = edits_.memo;
    if (store_.AddRecord(r) != 0) TakePositionFromStore();
    ShowRecord(recordIndex_);
    ReturnToBrowsing();
}

void RecordBrowserRules::AbandonAdd()
{
    if (mode_ != BrowserMode::Adding) return;
    ShowRecord(recordIndex_);
    ReturnToBrowsing();
}

void RecordBrowserRules::BeginChange()
{
    if (mode_ != BrowserMode::Browsing) return;
    mode_ = BrowserMode::Changing;
    importChart_ = false;
}

void RecordBrowserRules::ConfirmChange()
{
    if (mode_ != BrowserMode::Changing) return;
    const BrowserEdits typed = edits_;
    const std::optional<PersonRecord> stored = store_.ReadRecordAt(recordIndex_);
    if (!stored) {
        // Nothing to change (another copy may have deleted it); what was typed stays in the edits.
        messages_.Show(kDatabaseErrorMessage);
        RefreshCount();
        ReturnToBrowsing();
        return;
    }
    if (stored->damaged) {
        // What was read of it is not what it holds: writing it back would pass the damage on.
        messages_.Show(kDamagedRecordNotChangedMessage);
        ReturnToBrowsing();
        return;
    }
    PersonRecord r = *stored;  // reserved properties and the other bits of flags as stored
    if (importChart_) {
        const PersonRecord chart = RecordFromChart();
        r.boardMode = chart.boardMode;
        r.birthYear = chart.birthYear;
        r.birthMonth = chart.birthMonth;
        r.birthDay = chart.birthDay;
        r.birthHour = chart.birthHour;
        r.birthMinute = chart.birthMinute;
        r.gender = chart.gender;
        r.birthPlace = chart.birthPlace;
        r.birthCorrection = chart.birthCorrection;
        r.SetCompoundSurname(chart_.compoundSurname != 0);
    } else {
        r.SetCompoundSurname(typed.compoundSurname);
    }
    r.name = typed.name;
    r.contact = typed.contact;
    r.memo = typed.memo;
    if (store_.ReplaceRecord(r)) TakePositionFromStore();
    ShowRecord(recordIndex_);
    ReturnToBrowsing();
}

void RecordBrowserRules::AbandonChange()
{
    if (mode_ != BrowserMode::Changing) return;
    ReturnToBrowsing();
}

void RecordBrowserRules::BeginDelete()
{
    if (mode_ != BrowserMode::Browsing) return;
    mode_ = BrowserMode::Deleting;
    RefreshCount();
    deleteAllowed_ = count_ > 1;
}

void RecordBrowserRules::ConfirmDelete()
{
    if (mode_ != BrowserMode::Deleting || !deleteAllowed_) return;
    store_.DeleteRecordAt(recordIndex_);
    RefreshCount();
    if (count_ > 0 && recordIndex_ >= count_) recordIndex_ = count_ - 1;
    ShowRecord(recordIndex_);
    ReturnToBrowsing();
}

void RecordBrowserRules::AbandonDelete()
{
    if (mode_ != BrowserMode::Deleting) return;
    ReturnToBrowsing();
}

void RecordBrowserRules::BeginSearch()
{
    if (mode_ != BrowserMode::Browsing) return;
    mode_ = BrowserMode::Searching;
    focus_ = FocusTarget::SearchEdit;
}

bool RecordBrowserRules::SearchOn()
{
    if (mode_ != BrowserMode::Searching) return false;
    const int next = recordIndex_ == std::numeric_limits<int32_t>::max() ? recordIndex_ : recordIndex_ + 1;
    // From the record after the one shown to the end, then from the first (one read of the field).
    const std::optional<int> found = recordIndex_ >= 0 ? store_.FindRecordRound(searchText_, searchField_, next)
                                                       : store_.FindRecord(searchText_, searchField_, next);
    if (!found) {
        // An empty text is no search; a text that finds nothing says so and stays selected.
        if (!searchText_.empty()) {
            messages_.Show(kNothingFoundMessage);
            focus_ = FocusTarget::SearchEdit;
        }
        return false;
    }
    recordIndex_ = *found;
    ShowRecord(recordIndex_);
    ReturnToBrowsing();
    return true;
}

bool RecordBrowserRules::ConfirmShowChart()
{
    if (mode_ != BrowserMode::Browsing) return false;
    const RecordFault fault = FindHandoverFault(handover_);
    if (fault == RecordFault::None) return true;
    messages_.Show(RecordFaultMessage(fault));
    focus_ = FocusTarget::List;
    return false;
}

void RecordBrowserRules::AbandonSearch()
{
    if (mode_ != BrowserMode::Searching) return;
    ReturnToBrowsing();
}

}  // namespace twf
