#include "view/qt/reading_face.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"
#include "view/qt/reading_chart_view.h"

namespace twf {

ReadingFace::ReadingFace(CTarnwickfoldView& canvas, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("readingFace"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(4);
    for (std::size_t i = 0; i < kFormButtons.size(); ++i) {
        const FormButton& b = kFormButtons[i];
        auto* button =
            new QPushButton(QString::fromUtf16(b.caption.data(), static_cast<qsizetype>(b.caption.size())), this);
        button->setObjectName(QStringLiteral("readingButton%1").arg(b.id));
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        const int id = b.id;
        connect(button, &QPushButton::clicked, &canvas, [&canvas, id] { canvas.IssueCommand(id); });
        row->addWidget(button);
        buttons_[i] = button;
    }
    row->addStretch(1);
    column->addLayout(row);
    chart_ = new ReadingChartView(canvas.State(), canvas.Settings(), this);
    column->addWidget(chart_, 1);
    setFocusProxy(chart_);
}

QPushButton* ReadingFace::Button(int commandId) const
{
    for (std::size_t i = 0; i < kFormButtons.size(); ++i)
        if (kFormButtons[i].id == commandId) return buttons_[i];
    return nullptr;
}

}  // namespace twf
