#pragma once
// PanelText: a line, or a paragraph wrapped to its width, of plain text in the analysis panel.
// A new text repaints the widget alone: its size only grows, to the largest its texts have needed
// at its font and width, so the panel does not lay itself out again at every change of the chart.
// Its context menu copies the text.

#include <QString>
#include <QWidget>

namespace twf {

class PanelText final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    enum class Wrap { None, Words };

    explicit PanelText(Wrap wrap = Wrap::None, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // Lets the widget take its present text's own size again.
    void ReleaseSize();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wrap_ == Wrap::Words; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize TextSize(int width) const;  // of the present text; -1 for one line
    int TextFlags() const;

    QString text_;
    Wrap wrap_;
    int steadyWidth_ = 0;   // one line: the widest text shown
    int steadyHeight_ = 0;  // wrapped: the tallest text shown at the present width
};

}  // namespace twf
