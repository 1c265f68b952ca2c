#include "view/qt/panel_text.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <climits>

namespace twf {

PanelText::PanelText(Wrap wrap, QWidget* parent) : QWidget(parent), wrap_(wrap)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(wrap_ == Wrap::Words);
    setSizePolicy(policy);
    auto* copy = new QAction(QStringLiteral("複製"), this);
    connect(copy, &QAction::triggered, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text_);
    });
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

int PanelText::TextFlags() const
{
    return wrap_ == Wrap::Words ? Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap : Qt::AlignLeft | Qt::AlignVCenter;
}

QSize PanelText::TextSize(int width) const
{
    const QFontMetrics metrics(font());
    if (text_.isEmpty()) return QSize(0, metrics.height());
    if (wrap_ == Wrap::None || width < 0) return metrics.size(0, text_);
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), INT_MAX), TextFlags(), text_).size();
}

void PanelText::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    update();
    if (wrap_ == Wrap::None) {
        const int width = TextSize(-1).width();
        if (width <= steadyWidth_) return;
        steadyWidth_ = width;
    } else {
        if (width() <= 0) return updateGeometry();  // not laid out yet
        const int height = TextSize(width()).height();
        if (height <= steadyHeight_) return;
        steadyHeight_ = height;
    }
    updateGeometry();
}

void PanelText::ReleaseSize()
{
    steadyWidth_ = 0;
    steadyHeight_ = 0;
    updateGeometry();
}

QSize PanelText::sizeHint() const
{
    const QFontMetrics metrics(font());
    if (wrap_ == Wrap::None) {
        const QSize text = TextSize(-1);
        return QSize(std::max(text.width(), steadyWidth_), std::max(text.height(), metrics.height()));
    }
    // Wrapped: about forty characters wide, as tall as that needs.
    const int width = 40 * metrics.averageCharWidth();
    return QSize(width, heightForWidth(width));
}

QSize PanelText::minimumSizeHint() const
{
    if (wrap_ == Wrap::None) return sizeHint();
    const QFontMetrics metrics(font());
    const int width = 8 * metrics.averageCharWidth();
    return QSize(width, metrics.height());
}

int PanelText::heightForWidth(int width) const
{
    const int height = TextSize(width).height();
    return width == this->width() ? std::max(height, steadyHeight_) : height;
}

void PanelText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), TextFlags(), text_);
}

void PanelText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) ReleaseSize();
    QWidget::changeEvent(event);
}

void PanelText::resizeEvent(QResizeEvent* event)
{
    // At another width the wrapped text needs another height.
    if (wrap_ == Wrap::Words && event->oldSize().width() != event->size().width()) {
        steadyHeight_ = TextSize(width()).height();
        updateGeometry();
    }
    QWidget::resizeEvent(event);
}

}  // namespace twf
