#pragma once
// "出生地": the modal dialog in which a birthplace is found by part of its name or given by hand as
// a longitude and a time zone. Its rules live in dateentry/place_dialog_rules.h; this class only
// wires the controls to them.

#include <QDialog>

#include <array>
#include <optional>

#include "dateentry/place_dialog_rules.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace twf {

class PlaceDialog final : public QDialog {
    Q_OBJECT

public:
    PlaceDialog(const BirthPlace& current, QWidget* parent = nullptr, int scale = 1);

    const PlaceDialogState& State() const { return state_; }
    // The place chosen once the dialog ended with "確定" or "不指定" (then unset).
    std::optional<BirthPlace> Result() const { return result_; }

    QLineEdit* SearchField() const { return search_; }
    QListWidget* MatchList() const { return matches_; }
    QLineEdit* LongitudeField() const { return longitude_; }
    QLineEdit* ZoneField() const { return zone_; }
    QLabel* Summary() const { return summary_; }
    QPushButton* NoneButton() const { return none_; }
    QPushButton* ConfirmButton() const { return confirm_; }

public slots:
    void accept() override;  // takes the place, only while "確定" is enabled

private:
    void ShowState();  // the rules' state into the controls, without echoing signals back

    PlaceDialogState state_;
    std::optional<BirthPlace> result_;
    std::array<const Place*, kPlaceMatchRoom> shownMatches_{};  // what the list holds now
    int shownCount_ = -1;
    QLineEdit* search_ = nullptr;
    QListWidget* matches_ = nullptr;
    QLineEdit* longitude_ = nullptr;
    QLineEdit* zone_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* none_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

// Runs the dialog modally; the chosen place (unset for "不指定"), or nothing after "取消".
std::optional<BirthPlace> RunPlaceDialog(const BirthPlace& current, QWidget* parent = nullptr, int scale = 1);

}  // namespace twf
