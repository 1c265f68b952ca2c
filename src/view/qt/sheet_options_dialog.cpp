#include "view/qt/sheet_options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QRadioButton>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/modal_run.h"

namespace twf {
namespace {

QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

bool SheetFaceOffered(SheetFace face) noexcept { return face == SheetFace::Reading || face == SheetFace::Canvas; }

SheetPaper PaperOfLocale(const QLocale& locale)
{
    if (locale.measurementSystem() == QLocale::ImperialUSSystem) return SheetPaper::Letter;
    return DefaultPaperOfTerritory(QLocale::territoryToCode(locale.territory()).toStdString());
}

std::optional<SheetOptions> AskSheetOptions(QWidget* parent, const SheetOptions& current, const QString& title)
{
    QDialog ask(parent);
    ask.setObjectName(QStringLiteral("sheetOptions"));
    ask.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&ask);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* faces = new QButtonGroup(&ask);
    auto* faceRow = new QHBoxLayout;
    for (int k = 0; k < kSheetFaceCount; ++k) {
        const auto face = static_cast<SheetFace>(k);
        if (!SheetFaceOffered(face)) continue;
        auto* button = new QRadioButton(Q(SheetFaceNames[static_cast<std::size_t>(k)]), &ask);
        button->setObjectName(QStringLiteral("sheetFace%1").arg(k));
        button->setChecked(face == current.face || !SheetFaceOffered(current.face));
        faces->addButton(button, k);
        faceRow->addWidget(button);
    }
    form->addRow(QStringLiteral("命盤："), faceRow);

    auto* paper = new QComboBox(&ask);
    paper->setObjectName(QStringLiteral("sheetPaper"));
    for (const std::u16string_view name : SheetPaperNames) paper->addItem(Q(name));
    paper->setCurrentIndex(static_cast<int>(current.paper));
    form->addRow(QStringLiteral("紙張："), paper);

    auto* orientations = new QButtonGroup(&ask);
    auto* orientationRow = new QHBoxLayout;
    const QString orientationNames[] = {QStringLiteral("直向"), QStringLiteral("橫向")};
    for (int k = 0; k < 2; ++k) {
        auto* button = new QRadioButton(orientationNames[k], &ask);
        button->setObjectName(QStringLiteral("sheetOrientation%1").arg(k));
        button->setChecked(static_cast<int>(current.orientation) == k);
        orientations->addButton(button, k);
        orientationRow->addWidget(button);
    }
    form->addRow(QStringLiteral("方向："), orientationRow);

    auto* pageTwo = new QCheckBox(QStringLiteral("第二頁：運限、宮干四化、三方四正"), &ask);
    pageTwo->setObjectName(QStringLiteral("sheetPageTwo"));
    pageTwo->setChecked(current.pageTwo);
    layout->addWidget(pageTwo);

    auto* buttons = new QDialogButtonBox(&ask);
    buttons->addButton(QStringLiteral("下一步"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    layout->addWidget(buttons);
    if (RunModal(ask) != QDialog::Accepted) return std::nullopt;

    SheetOptions chosen = current;
    if (faces->checkedId() >= 0) chosen.face = static_cast<SheetFace>(faces->checkedId());
    chosen.paper = static_cast<SheetPaper>(std::clamp(paper->currentIndex(), 0, kSheetPaperCount - 1));
    chosen.orientation = orientations->checkedId() == 1 ? SheetOrientation::Landscape : SheetOrientation::Portrait;
    chosen.pageTwo = pageTwo->isChecked();
    return chosen;
}

}  // namespace twf
