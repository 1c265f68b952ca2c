#include "shell/birth_moment_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include "model/qt/shown_text.h"
#include "view/birth_moment_caption.h"
#include "view/qt/chart_view.h"

namespace twf {

namespace {

QString ToQString(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

BirthMomentLabel::BirthMomentLabel(CTarnwickfoldView& view, QWidget* parent) : QLabel(parent), view_(view)
{
    setObjectName(QStringLiteral("birthMoment"));
    // The status bar keeps the height its font gives it: the label's own height would otherwise
    // grow the bar, and with it the fixed-size window, whenever a correction comes into force.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    view_.installEventFilter(this);
    Refresh();
}

void BirthMomentLabel::Refresh()
{
    const BirthMomentCaptionTexts texts = BirthMomentCaption(view_.State());
    const QString caption = ToQString(texts.caption);
    if (KeptText(this, "text") != caption) SetShownText(this, "text", caption);
    SetShownText(this, "toolTip", ToQString(texts.detail));
    setVisible(!caption.isEmpty());
}

QString BirthMomentLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void BirthMomentLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}

// Every command ends by repainting the chart: that is when the state may have changed.
bool BirthMomentLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &view_ && event->type() == QEvent::Paint) Refresh();
    return QLabel::eventFilter(watched, event);
}

}  // namespace twf
