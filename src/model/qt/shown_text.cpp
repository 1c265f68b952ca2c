#include "model/qt/shown_text.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QVariant>
#include <QWidget>

#include "model/simplified_text.h"

namespace twf {
namespace {

DisplayScript shownScript = DisplayScript::Traditional;

// Where a widget keeps the traditional form of a property's text, and an item its text.
constexpr std::string_view kKeptPrefix = "twfShown.";
constexpr int kKeptRole = Qt::UserRole + 0x5e1;

QByteArray KeptName(const char* property) { return QByteArray(kKeptPrefix.data(), kKeptPrefix.size()) + property; }

QString FromUtf16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void ShowItemsAgain(QObject* object)
{
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        for (int i = 0; i < combo->count(); ++i) {
            const QVariant kept = combo->itemData(i, kKeptRole);
            if (kept.isValid()) combo->setItemText(i, Shown(kept.toString()));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QVariant kept = item->data(kKeptRole);
            if (kept.isValid()) item->setText(Shown(kept.toString()));
        }
    }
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
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) ShowAgain(window);
    for (QWidget* window : windows) {
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &changed);
    }
}

QString Shown(std::u16string_view text)
{
    if (shownScript != DisplayScript::Simplified) return FromUtf16(text);
    if (const auto whole = FindSimplifiedText(text)) return FromUtf16(*whole);
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    SimplifyText(text, {reinterpret_cast<char16_t*>(out.data()), text.size()});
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

QFont ShownChartFont(int scale) { return ChartFont(scale, GlyphFormsOf(shownScript)); }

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

void ShowAgain(QObject* root)
{
    if (!root) return;
    ShowObjectAgain(root);
    for (QObject* child : root->findChildren<QObject*>()) ShowObjectAgain(child);
}

}  // namespace twf
