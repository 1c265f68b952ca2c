#include "model/qt/shown_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <QVariant>
#include <QWidget>

#include "model/simplified_text.h"

namespace twf {
namespace {

DisplayScript shownScript = DisplayScript::Traditional;

// Qt's own texts in the shown script, while a QtTextsInScript lives.
QTranslator* qtTexts = nullptr;

// Qt's translation of its own texts for the shown script, in place of the one installed.
void LoadQtTexts()
{
    if (!qtTexts) return;
    QCoreApplication::removeTranslator(qtTexts);
    const QString name =
        shownScript == DisplayScript::Simplified ? QStringLiteral("qtbase_zh_CN") : QStringLiteral("qtbase_zh_TW");
    if (qtTexts->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
}

// Where a widget keeps the traditional form of a property's text, and an item its text.
constexpr std::string_view kKeptPrefix = "twfShown.";
constexpr int kKeptRole = Qt::UserRole + 0x5e1;

QByteArray KeptName(const char* property) { return QByteArray(kKeptPrefix.data(), kKeptPrefix.size()) + property; }

QString FromUtf16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr const char* kTypedProperty = "twfTyped";

// An item's text, kept first when `keep` says so, shown in the shown script. `get` and `set` read
// and write the item's data of a role.
template <typename Get, typename Set>
void ShowItem(const QString& text, Get get, Set set, bool keep)
{
    QVariant kept = get(kKeptRole);
    if (!kept.isValid()) {
        if (!keep || text.isEmpty()) return;
        kept = text;
        set(kKeptRole, kept);
    }
    set(Qt::DisplayRole, Shown(kept.toString()));
}

void ShowItem(QListWidgetItem* item, bool keep)
{
    if (!item) return;
    ShowItem(
        item->text(), [item](int role) { return item->data(role); },
        [item](int role, const QVariant& v) { item->setData(role, v); }, keep);
}

void ShowItem(QTableWidgetItem* item, bool keep)
{
    if (!item) return;
    ShowItem(
        item->text(), [item](int role) { return item->data(role); },
        [item](int role, const QVariant& v) { item->setData(role, v); }, keep);
}

void ShowItem(QTreeWidgetItem* item, int column, bool keep)
{
    if (!item) return;
    ShowItem(
        item->text(column), [item, column](int role) { return item->data(column, role); },
        [item, column](int role, const QVariant& v) { item->setData(column, role, v); }, keep);
}

void ShowItems(QObject* object, bool keep)
{
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        if (keep && combo->isEditable()) return;  // what the user typed, and their earlier entries
        for (int i = 0; i < combo->count(); ++i) {
            QVariant kept = combo->itemData(i, kKeptRole);
            if (!kept.isValid()) {
                if (!keep || combo->itemText(i).isEmpty()) continue;
                kept = combo->itemText(i);
                combo->setItemData(i, kept, kKeptRole);
            }
            combo->setItemText(i, Shown(kept.toString()));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        for (int i = 0; i < list->count(); ++i) ShowItem(list->item(i), keep);
    } else if (auto* table = qobject_cast<QTableWidget*>(object)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            ShowItem(table->horizontalHeaderItem(c), keep);
            for (int r = 0; r < table->rowCount(); ++r) ShowItem(table->item(r, c), keep);
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
        for (int c = 0; c < tree->columnCount(); ++c) ShowItem(tree->headerItem(), c, keep);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            for (int c = 0; c < tree->columnCount(); ++c) ShowItem(*it, c, keep);
    }
}

void ShowItemsAgain(QObject* object) { ShowItems(object, false); }

bool IsTyped(const QObject* object)
{
    for (; object; object = object->parent())
        if (object->property(kTypedProperty).toBool()) return true;
    return false;
}

bool InFileDialog(const QObject* object)
{
    for (; object; object = object->parent())
        if (qobject_cast<const QFileDialog*>(object)) return true;
    return false;
}

// Keeps a property's text, when it has one and none is kept yet, and shows it in the shown script.
void Keep(QObject* object, const char* property)
{
    if (object->property(KeptName(property).constData()).isValid()) return;
    const QString text = object->property(property).toString();
    if (!text.isEmpty()) SetShownText(object, property, text);
}

void KeepObjectTexts(QObject* object)
{
    if (IsTyped(object)) return;
    if (auto* action = qobject_cast<QAction*>(object)) {
        // A tip that is only the text without its mnemonic follows the text by itself.
        const bool ownTip = action->toolTip() != QString(action->text()).remove(QLatin1Char('&'));
        Keep(action, "text");
        if (ownTip) Keep(action, "toolTip");
        Keep(action, "statusTip");
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return;
    if (widget->isWindow() || qobject_cast<QDockWidget*>(widget)) Keep(widget, "windowTitle");
    Keep(widget, "toolTip");
    Keep(widget, "statusTip");
    Keep(widget, "whatsThis");
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) Keep(widget, "text");
    if (qobject_cast<QGroupBox*>(widget) || qobject_cast<QMenu*>(widget)) Keep(widget, "title");
    if (qobject_cast<QLineEdit*>(widget)) Keep(widget, "placeholderText");
    if (!InFileDialog(widget)) ShowItems(widget, true);
}

void ShowObjectAgain(QObject* object)
{
    for (const QByteArray& name : object->dynamicPropertyNames()) {
        if (!name.startsWith(QByteArray(kKeptPrefix.data(), kKeptPrefix.size()))) continue;
        const QByteArray property = name.mid(static_cast<qsizetype>(kKeptPrefix.size()));
        object->setProperty(property.constData(), Shown(object->property(name.constData()).toString()));
    }
    ShowItemsAgain(object);
}

}  // namespace

DisplayScript ShownScript() noexcept { return shownScript; }

void SetShownScript(DisplayScript script)
{
    if (script == shownScript) return;
    shownScript = script;
    LoadQtTexts();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) ShowAgain(window);
    for (QWidget* window : windows) {
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &changed);
    }
}

namespace {

// Where a file's path starts in a message ("…：\n/home/…"): a '/' at the start of a line or after a
// space or a colon; it runs to the end of its line.
bool PathStartsAt(std::u16string_view text, std::size_t i)
{
    if (text[i] != u'/') return false;
    if (i == 0) return true;
    const char16_t before = text[i - 1];
    return before == u'\n' || before == u' ' || before == u':' || before == u'：' || before == u'\u3000';
}

}  // namespace

QString Shown(std::u16string_view text)
{
    if (shownScript != DisplayScript::Simplified) return FromUtf16(text);
    if (const auto whole = FindSimplifiedText(text)) return FromUtf16(*whole);
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    auto* units = reinterpret_cast<char16_t*>(out.data());
    // A file's path is the user's, as it is on the disk: it is left as it is.
    std::size_t done = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !PathStartsAt(text, i)) continue;
        SimplifyText(text.substr(done, i - done), {units + done, i - done});
        if (i == text.size()) break;
        const std::size_t end = std::min(text.find(u'\n', i), text.size());
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(end),
                  units + i);
        done = end;
        i = end == text.size() ? end - 1 : end;
    }
    return out;
}

QString Shown(const QString& text)
{
    return Shown(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

GlyphForms GlyphFormsOf(DisplayScript script) noexcept
{
    return script == DisplayScript::Simplified ? GlyphForms::Mainland : GlyphForms::Taiwan;
}

QtTextsInScript::QtTextsInScript() : translator_(std::make_unique<QTranslator>())
{
    qtTexts = translator_.get();
    LoadQtTexts();
}

QtTextsInScript::~QtTextsInScript()
{
    QCoreApplication::removeTranslator(translator_.get());
    if (qtTexts == translator_.get()) qtTexts = nullptr;
}

QFont ShownChartFont(int scale) { return ChartFont(scale, GlyphFormsOf(shownScript)); }

QString ShownChartFontFamily() { return ChartFontFamily(GlyphFormsOf(shownScript)); }

void SetShownText(QObject* object, const char* property, std::u16string_view text)
{
    SetShownText(object, property, FromUtf16(text));
}

void SetShownText(QObject* object, const char* property, const QString& text)
{
    if (!object) return;
    object->setProperty(KeptName(property).constData(), text);
    object->setProperty(property, Shown(text));
}

QString KeptText(const QObject* object, const char* property)
{
    if (!object) return {};
    const QVariant kept = object->property(KeptName(property).constData());
    return kept.isValid() ? kept.toString() : object->property(property).toString();
}

void AddShownItem(QComboBox* combo, std::u16string_view text)
{
    if (!combo) return;
    const QString traditional = FromUtf16(text);
    combo->addItem(Shown(traditional));
    combo->setItemData(combo->count() - 1, traditional, kKeptRole);
}

void SetShownText(QListWidgetItem* item, std::u16string_view text)
{
    if (!item) return;
    const QString traditional = FromUtf16(text);
    item->setData(kKeptRole, traditional);
    item->setText(Shown(traditional));
}

void KeepShownTexts(QObject* root)
{
    if (!root) return;
    KeepObjectTexts(root);
    for (QObject* child : root->findChildren<QObject*>()) KeepObjectTexts(child);
}

void MarkTyped(QObject* object)
{
    if (object) object->setProperty(kTypedProperty, true);
}

void ShowAgain(QObject* root)
{
    if (!root) return;
    ShowObjectAgain(root);
    for (QObject* child : root->findChildren<QObject*>()) ShowObjectAgain(child);
}

}  // namespace twf
