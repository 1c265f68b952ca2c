#pragma once
// The record browser "紀錄1": a thin window over RecordBrowserRules. Each control sits at its
// dialog-unit rectangle (bases 7 and 14, times the scale factor); each button hands the edits to
// the rules, runs one action and copies the result back onto the controls.

#include <QDialog>

#include <cstdint>
#include <map>
#include <optional>

#include "model/chart_state.h"
#include "platform/message_box.h"
#include "records/record_browser_rules.h"
#include "records/record_store.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStyle;
class QTableView;

namespace twf {

class RecordListModel;

class RecordBrowserDialog final : public QDialog {
    Q_OBJECT
public:
    // Opens the store at once; it is closed when the dialog is destroyed. `recordIndex` is read
    // and written; `handover` receives the record shown last.
    RecordBrowserDialog(const ChartInput& chart, int32_t& recordIndex, RecordHandover& handover, MessageBox& messages,
                        int scale = 1, QWidget* parent = nullptr);
    ~RecordBrowserDialog() override;

    // The control with a template id (a label, edit, button, box or the list), or null.
    QWidget* Control(int id) const;
    // The mark shown over the lunar labels while the record cannot be charted.
    QLabel* FaultMark() const { return faultMark_; }
    const RecordBrowserRules& Rules() const { return rules_; }
    int Scale() const { return scale_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Build();
    void Act(void (RecordBrowserRules::*action)());
    void PushInput();
    void Sync();
    void OnSelectionChanged();

    int scale_;
    RecordStore store_;
    RecordBrowserRules rules_;
    std::map<int, QWidget*> controls_;
    QStyle* style_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* contactEdit_ = nullptr;
    QPlainTextEdit* memoEdit_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QCheckBox* compoundBox_ = nullptr;
    QCheckBox* importBox_ = nullptr;
    QRadioButton* searchName_ = nullptr;
    QRadioButton* searchContact_ = nullptr;
    QRadioButton* searchMemo_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* faultMark_ = nullptr;  // over the lunar labels of a record that cannot be charted
    QTableView* list_ = nullptr;
    RecordListModel* model_ = nullptr;
    BrowserEdits shownEdits_;  // what the edits were last given or last handed in
    bool syncing_ = false;
};

// Runs the browser modally over the chart on screen. On "命盤" gives the handover (the record
// shown last, or what an earlier run left in `handover`); on "關閉" gives none. Only
// state.recordIndex is written. The lunar dates shown follow `ziHourRule`, the settings' 夜子 rule.
std::optional<RecordHandover> RunRecordBrowserDialog(ChartState& state, RecordHandover& handover, MessageBox& messages,
                                                     int scale = 1, QWidget* parent = nullptr,
                                                     ZiHourRule ziHourRule = ZiHourRule::SameDay);

}  // namespace twf
