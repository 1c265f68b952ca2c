#pragma once
// The small label of the status area that, while a birthplace correction is in force, shows the
// clock time entered, the birthplace and the offset of the moment the chart is cast for. It reads
// the chart state whenever the chart view paints, and hides itself when there is nothing to say.

#include <QLabel>

namespace twf {

class CTarnwickfoldView;

class BirthMomentLabel final : public QLabel {
    Q_OBJECT

public:
    explicit BirthMomentLabel(CTarnwickfoldView& view, QWidget* parent = nullptr);

    // Reads the chart state now.
    void Refresh();

    // The caption as painted: when the status area is narrower than it, the place's name is
    // shortened in its middle, so that the clock time, the offset and the remark on a clock time
    // shown twice or never stay in view; next the remark gives up how the time is read and keeps
    // what happened ("此時刻不存在"); what still does not fit is cut at the end.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTarnwickfoldView& view_;
    QString place_;         // the caption's start, the place's name, as shown
    QString shortCaption_;  // the caption with its remark cut to what happened, as shown
};

}  // namespace twf
