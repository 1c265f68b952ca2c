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
    place_ = Shown(ToQString(texts.caption.substr(0, texts.placeLength)));
    shortCaption_ = texts.shortCaption.empty() ? QString() : Shown(ToQString(texts.shortCaption));
    if (KeptText(this, "text") != caption) SetShownText(this, "text", caption);
    SetShownText(this, "toolTip", ToQString(texts.detail));
    setVisible(!caption.isEmpty());
}

QString BirthMomentLabel::ShownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width();
    const QString ellipsis = QStringLiteral("…");
    QString last = text();
    for (const QString& whole : {text(), shortCaption_}) {
        if (whole.isEmpty()) continue;
        if (metrics.horizontalAdvance(whole) <= width) return whole;
        last = whole;
        if (!whole.startsWith(place_)) continue;
        // The place's name gives way first; a cut in the middle of the whole would take the start
        // of the remark ("此時刻不存在" read as "…存在").
        const int restWidth = metrics.horizontalAdvance(whole.mid(place_.size()));
        if (restWidth + metrics.horizontalAdvance(ellipsis) <= width)
            return metrics.elidedText(place_, Qt::ElideMiddle, width - restWidth) + whole.mid(place_.size());
    }
    if (!last.startsWith(place_)) return metrics.elidedText(last, Qt::ElideMiddle, width);
    return metrics.elidedText(ellipsis + last.mid(place_.size()), Qt::ElideRight, width);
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
