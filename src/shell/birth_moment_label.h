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

    // The caption as painted: shortened in its middle (the place's name) when the status area is
    // narrower than it, so that the clock time and the offset stay in view.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CTarnwickfoldView& view_;
};

}  // namespace twf
