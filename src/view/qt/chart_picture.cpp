#include "view/qt/chart_picture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "model/qt/shown_text.h"
#include "platform/qt/box_scale.h"
#include "platform/qt/modal_run.h"
#include "view/chart_geometry.h"
#include "view/display_scale.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_image.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

const QString kSaveTitle = QStringLiteral("另存圖片");
const QString kDefaultPictureName = QStringLiteral("紫微斗數命盤.png");
// The square sides offered for a picture of the reading chart, after its size on screen.
constexpr std::array<int, 4> kReadingPictureSides{1000, 1600, 2400, 3200};

QString Failure(const QString& reason, const QString& path)
{
    return QStringLiteral("無法儲存圖片：%1\n%2").arg(reason, QDir::toNativeSeparators(path));
}

}  // namespace

QString PictureFileName(const QString& personName)
{
    QString name = personName.trimmed();
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // A name of dots alone would name a folder.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size()) return Shown(kDefaultPictureName);
    return name + QStringLiteral(".png");
}

QString ProposedPicturePath(const QString& folder, const QString& fileName)
{
    QString in = folder;
    if (in.isEmpty() || !QFileInfo(in).isDir()) in = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (in.isEmpty() || !QFileInfo(in).isDir()) in = QDir::homePath();
    return QDir(in).filePath(fileName.isEmpty() ? Shown(kDefaultPictureName) : fileName);
}

std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& proposed)
{
    QFileDialog files(parent, kSaveTitle);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilter(Shown(u"PNG 圖片 (*.png)"));  // a file dialog's lists are not kept: the user's files
    files.setDefaultSuffix(QStringLiteral("png"));
    files.setLabelText(QFileDialog::LookIn, QStringLiteral("位置："));
    files.setLabelText(QFileDialog::FileName, QStringLiteral("檔名："));
    files.setLabelText(QFileDialog::FileType, QStringLiteral("檔案類型："));
    files.setLabelText(QFileDialog::Accept, QStringLiteral("儲存"));
    files.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    files.selectFile(proposed);
    if (RunModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) return std::nullopt;
    return files.selectedFiles().constFirst();
}

namespace {

// What the options dialog gives: the item of the list chosen, and whether the panel is included.
struct PictureChoice {
    int item = 0;
    bool withAnalysis = false;
};

// The list of sizes (`heading` above it, `current` chosen) and the choice to include the analysis
// panel, off, at the dialogs' factor; none when the user cancels.
std::optional<PictureChoice> AskPictureOptions(QWidget* parent, const QString& heading, const QStringList& items,
                                               int current, int widgetScale)
{
    QDialog ask(parent);
    ask.setObjectName(QStringLiteral("pictureOptions"));
    ask.setWindowTitle(kSaveTitle);
    ask.setFont(ScaledWidgetFont(widgetScale));
    auto* layout = new QVBoxLayout(&ask);
    layout->addWidget(new QLabel(heading, &ask));
    auto* factorList = new QComboBox(&ask);
    factorList->setObjectName(QStringLiteral("pictureScale"));
    factorList->addItems(items);
    factorList->setCurrentIndex(current);
    layout->addWidget(factorList);
    auto* withAnalysis = new QCheckBox(QStringLiteral("包含分析面板及四化箭頭"), &ask);
    withAnalysis->setObjectName(QStringLiteral("pictureWithAnalysis"));
    withAnalysis->setChecked(false);
    layout->addWidget(withAnalysis);
    auto* buttons = new QDialogButtonBox(&ask);
    buttons->addButton(QStringLiteral("下一步"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    layout->addWidget(buttons);
    ScaleLayoutGaps(layout, widgetScale);
    if (RunModal(ask) != QDialog::Accepted) return std::nullopt;
    return PictureChoice{std::max(0, factorList->currentIndex()), withAnalysis->isChecked()};
}

std::optional<QString> AskFile(QWidget* parent, const PictureQuestion& question, const SaveFileChooser& chooseFile)
{
    const std::optional<QString> file =
        chooseFile ? chooseFile(parent, ProposedPicturePath(question.folder, question.fileName)) : std::nullopt;
    if (!file || file->isEmpty()) return std::nullopt;
    return WithPngSuffix(*file);
}

}  // namespace

std::optional<PictureRequest> AskPictureFile(QWidget* parent, const PictureQuestion& question,
                                             const SaveFileChooser& chooseFile)
{
    QStringList factors;
    for (int scale = kMinDisplayScale; scale <= kMaxDisplayScale; ++scale)
        factors << QStringLiteral("%1×（%2×%3 像素）")
                       .arg(scale)
                       .arg((kChartPictureRect.right - kChartPictureRect.left) * scale)
                       .arg((kChartPictureRect.bottom - kChartPictureRect.top) * scale);
    const std::optional<PictureChoice> choice =
        AskPictureOptions(parent, QStringLiteral("圖片倍數："), factors,
                          ClampDisplayScale(question.scale) - kMinDisplayScale, question.widgetScale);
    if (!choice) return std::nullopt;
    const int scale = ClampDisplayScale(choice->item + kMinDisplayScale);
    const std::optional<QString> file = AskFile(parent, question, chooseFile);
    if (!file) return std::nullopt;
    return PictureRequest{*file, scale, choice->withAnalysis};
}

std::optional<ReadingPictureRequest> AskReadingPictureFile(QWidget* parent, const PictureQuestion& question,
                                                           QSize shown, const SaveFileChooser& chooseFile)
{
    std::array<QSize, kReadingPictureSides.size() + 1> sizes{shown};
    QStringList items{QStringLiteral("目前大小（%1×%2 像素）").arg(sizes[0].width()).arg(sizes[0].height())};
    for (std::size_t i = 0; i < kReadingPictureSides.size(); ++i) {
        sizes[i + 1] = QSize(kReadingPictureSides[i], kReadingPictureSides[i]);
        items << QStringLiteral("%1×%2 像素").arg(sizes[i + 1].width()).arg(sizes[i + 1].height());
    }
    const std::optional<PictureChoice> choice =
        AskPictureOptions(parent, QStringLiteral("圖片大小："), items, 0, question.widgetScale);
    if (!choice) return std::nullopt;
    const std::optional<QString> file = AskFile(parent, question, chooseFile);
    if (!file) return std::nullopt;
    return ReadingPictureRequest{*file, sizes[static_cast<std::size_t>(choice->item) % sizes.size()],
                                 choice->withAnalysis};
}

void ReportFailure(QWidget* parent, const QString& text)
{
    const CTarnwickfoldView* view =
        parent ? parent->window()->findChild<CTarnwickfoldView*>(QString(), Qt::FindChildrenRecursively) : nullptr;
    const int widgetScale = view ? view->WidgetScale() : 1;
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("紫微斗數"));
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.addButton(QStringLiteral("確定"), QMessageBox::AcceptRole);
    ScaleMessageBox(box, widgetScale);
    RunModal(box);
}

QString WithPngSuffix(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + QStringLiteral(".png");
}

std::optional<QString> SavePicture(const QImage& image, const QString& path)
{
    if (image.isNull()) return Failure(QStringLiteral("記憶體不足，無法產生圖片。"), path);
    const QFileInfo target(path);
    if (path.isEmpty() || target.fileName().isEmpty()) return Failure(QStringLiteral("沒有指定檔名。"), path);
    if (target.isDir()) return Failure(QStringLiteral("這是一個資料夾，不是檔案。"), path);
    if (!target.absoluteDir().exists()) return Failure(QStringLiteral("資料夾不存在。"), path);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return Failure(QStringLiteral("無法寫入這個位置，請確認有寫入權限。"), path);
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return Failure(QStringLiteral("寫入圖片時發生錯誤。"), path);
    }
    if (!file.commit()) return Failure(QStringLiteral("寫入檔案失敗，請確認磁碟空間及寫入權限。"), path);
    return std::nullopt;
}

std::optional<QString> SaveChartPicture(const ChartState& state, const ChartSettings& settings,
                                        const PictureRequest& request)
{
    return SavePicture(RenderChartPicture(state, settings, request.scale), request.path);
}

bool CopyChartPicture(const ChartState& state, const ChartSettings& settings, int scale)
{
    const QImage image = RenderChartPicture(state, settings, scale);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (image.isNull() || !clipboard) return false;
    clipboard->setImage(image);
    return true;
}

}  // namespace twf
