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
#include "view/chart_sheet_words.h"

namespace twf {
namespace {

const SheetWords& W = kSheetWords;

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
    form->addRow(Q(W.faceLabel), faceRow);

    auto* paper = new QComboBox(&ask);
    paper->setObjectName(QStringLiteral("sheetPaper"));
    for (const std::u16string_view name : SheetPaperNames) paper->addItem(Q(name));
    paper->setCurrentIndex(static_cast<int>(current.paper));
    form->addRow(Q(W.paperLabel), paper);

    auto* orientations = new QButtonGroup(&ask);
    auto* orientationRow = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        auto* button = new QRadioButton(Q(W.orientations[k]), &ask);
        button->setObjectName(QStringLiteral("sheetOrientation%1").arg(k));
        button->setChecked(static_cast<int>(current.orientation) == k);
        orientations->addButton(button, k);
        orientationRow->addWidget(button);
    }
    form->addRow(Q(W.orientationLabel), orientationRow);

    auto* pageTwo = new QCheckBox(Q(W.pageTwoChoice), &ask);
    pageTwo->setObjectName(QStringLiteral("sheetPageTwo"));
    pageTwo->setChecked(current.pageTwo);
    layout->addWidget(pageTwo);

    auto* buttons = new QDialogButtonBox(&ask);
    buttons->addButton(Q(W.next), QDialogButtonBox::AcceptRole);
    buttons->addButton(Q(W.cancel), QDialogButtonBox::RejectRole);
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
