#pragma once
// "輸入日期": the modal dialog in which a birth moment is picked digit by digit. The rules of
// what it shows live in dateentry/date_entry_rules.h; this class lays out the controls of the
// template, forwards the user's actions to the rules and mirrors the state they leave.

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

#include "dateentry/birth_moment_preview.h"
#include "dateentry/date_entry_rules.h"
#include "platform/system_time.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace twf {

class DateEntryDialog final : public QDialog {
    Q_OBJECT

public:
    // Opens on a Gregorian birth moment and gender. `scale` (1 or more) multiplies every pixel
    // rectangle of the template and the font.
    DateEntryDialog(const SystemTime& birthTime, int16_t gender, QWidget* parent = nullptr, int scale = 1);
    // The same with a strip above the template's controls: the birthplace, the correction and the
    // moment the chart will be cast for (date_entry_birth_strip.cpp).
    DateEntryDialog(const SystemTime& birthTime, int16_t gender, const BirthMomentChoice& birth,
                    QWidget* parent = nullptr, int scale = 1);

    const DateEntryState& State() const { return state_; }
    // The raw selections once the dialog was confirmed; nothing before or after "取消".
    std::optional<DateEntryFields> Result() const { return result_; }

    QListWidget* DigitListWidget(DigitList list) const { return digitLists_[static_cast<std::size_t>(list)]; }
    QListWidget* GenderList() const { return genderList_; }
    QLabel* HeadingLabel(Heading column) const { return headings_[static_cast<std::size_t>(column)]; }
    QCheckBox* LunarBox() const { return lunarBox_; }
    QCheckBox* LeapBox() const { return leapBox_; }
    QComboBox* HourPicker() const { return hourPicker_; }
    QComboBox* TimeReference() const { return timeReference_; }
    QLabel* Notice() const { return notice_; }
    // Why "確定" is hidden, in the notice's place (the two are never shown together).
    QLabel* ConfirmHiddenReason() const { return reason_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* ConfirmButton() const { return confirmButton_; }
    // The birthplace strip; null without it.
    const BirthMomentChoice& BirthChoice() const { return birth_; }
    QPushButton* PlaceButton() const { return placeButton_; }
    QLabel* PlaceLabel() const { return placeLabel_; }
    QComboBox* CorrectionPicker() const { return correctionPicker_; }
    QLabel* CastPreviewLabel() const { return castPreview_; }
    // "實際命時：辰時" while the correction moves the entered time into another double hour.
    QLabel* CastHourLabel() const { return castHour_; }

public slots:
    void accept() override;  // takes the result, only while "確定" is shown

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void ShowState();  // puts the rules' state into the controls without echoing signals back
    QRect Pixels(const DialogRect& rect) const;
    void AddBirthStrip();
    void ShowBirthStrip();
    void ChooseBirthPlace();

    int scale_;
    DateEntryState state_;
    std::optional<DateEntryFields> result_;

    std::array<QListWidget*, kDigitListCount> digitLists_{};
    std::array<QLabel*, kHeadingCount> headings_{};
    QListWidget* genderList_ = nullptr;
    QCheckBox* lunarBox_ = nullptr;
    QCheckBox* leapBox_ = nullptr;
    QComboBox* hourPicker_ = nullptr;
    QComboBox* timeReference_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* reason_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;

    BirthMomentChoice birth_;
    QPushButton* placeButton_ = nullptr;
    QLabel* placeLabel_ = nullptr;
    QComboBox* correctionPicker_ = nullptr;
    QLabel* castPreview_ = nullptr;
    QLabel* castHour_ = nullptr;
};

// Runs the dialog modally on the current birth moment and gender; the raw selections if it ended
// with "確定".
std::optional<DateEntryFields> RunDateEntryDialog(const SystemTime& birthTime, int16_t gender,
                                                  QWidget* parent = nullptr, int scale = 1);
// The same with the birthplace strip, opened on `birth`; the selections and the birthplace choice.
// A title other than empty replaces "輸入日期" (新命盤 names the dialog after itself).
std::optional<DateEntryResult> RunDateEntryDialog(const SystemTime& birthTime, int16_t gender,
                                                  const BirthMomentChoice& birth, QWidget* parent = nullptr,
                                                  int scale = 1, const QString& title = QString());

}  // namespace twf
