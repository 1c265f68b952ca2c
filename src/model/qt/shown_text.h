#pragma once
// The program's own texts as the window program shows them: in the display script of the
// settings, which the window program keeps here for its whole run. A text set on a widget through
// SetShownText keeps its traditional form beside it, so that a change of script shows it again in the
// new script at once; a window that composes texts of its own hears of the change as a
// QEvent::LanguageChange and sets them again. The user's own texts (names, contacts, memos) never
// come here: they are shown as typed.

#include <QFont>
#include <QString>

#include <memory>
#include <string_view>

#include "model/display_script.h"
#include "platform/qt/chart_font.h"

class QComboBox;
class QListWidgetItem;
class QObject;
class QTranslator;

namespace twf {

// The script the window program shows its texts in; 繁體 until the settings say otherwise.
DisplayScript ShownScript() noexcept;
// Sets it. When it changes, every text kept by SetShownText in every window takes the new script and
// every top-level window receives a LanguageChange event, which reaches all its children.
void SetShownScript(DisplayScript script);

// A program text in the shown script: a fixed text's reviewed form, a composed one converted
// character by character.
QString Shown(std::u16string_view text);
QString Shown(const QString& text);

// While it lives, Qt's own texts (the edit menu of every field, the file and print dialogs) are in
// the shown script, from Qt's translations where they are installed: Traditional Chinese under
// 繁體, Simplified Chinese under 简体; a change of script changes them at once. The window program
// makes one for its whole run.
class QtTextsInScript {
public:
    QtTextsInScript();
    ~QtTextsInScript();
    QtTextsInScript(const QtTextsInScript&) = delete;
    QtTextsInScript& operator=(const QtTextsInScript&) = delete;

private:
    std::unique_ptr<QTranslator> translator_;
};

// The chart font's glyph forms for a script: the mainland's under 简体.
GlyphForms GlyphFormsOf(DisplayScript script) noexcept;
// The chart font in the shown script's glyph forms, and its family.
QFont ShownChartFont(int scale);
QString ShownChartFontFamily();

// Sets a text property of `object` ("text", "toolTip", "statusTip", "windowTitle", "title",
// "placeholderText") to a program text in the shown script, and keeps the text for a change of
// script.
void SetShownText(QObject* object, const char* property, std::u16string_view text);
void SetShownText(QObject* object, const char* property, const QString& text);
// The same for an item of a drop-down list, added at its end, and for an item of a list box.
void AddShownItem(QComboBox* combo, std::u16string_view text);
void SetShownText(QListWidgetItem* item, std::u16string_view text);

// Keeps, as program texts, every text that `root` and the widgets, actions and items under it show
// now (titles, captions, tips, items), and shows them in the shown script: a window calls it once
// its controls are made, and RunModal's preparer does it for every dialog. Texts already kept, what
// the user edits, and what MarkTyped marked are left as they are; so are a file dialog's lists of
// files and folders.
void KeepShownTexts(QObject* root);
// Marks a widget whose texts are the user's own (a name): neither kept nor ever converted.
void MarkTyped(QObject* object);

// The traditional text kept for a property of `object`, or the property's text when none is kept.
QString KeptText(const QObject* object, const char* property);

// Shows every text kept under `root` (itself, its children, their items) in the shown script again.
void ShowAgain(QObject* root);

}  // namespace twf
