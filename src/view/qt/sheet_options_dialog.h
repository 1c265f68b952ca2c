#pragma once
// The choices of a printed sheet before it is printed, previewed or exported: the chart's face,
// the paper and its orientation, and page two. The dialog only wires its controls to SheetOptions;
// the options the program starts with come from the window profile or the locale.

#include <optional>

#include "view/sheet_options.h"

class QLocale;
class QString;
class QWidget;

namespace twf {

// Whether the sheet can show the reading chart; until then the canvas is the one face.
bool SheetFaceOffered(SheetFace face) noexcept;

// The paper of the locale's country (Letter in the Americas' Letter countries and the
// Philippines, A4 elsewhere); a locale measuring in US units prints on Letter.
SheetPaper PaperOfLocale(const QLocale& locale);

// The dialog, opened on `current`: "下一步" gives the choices, "取消" none. `title` names the
// command ("列印", "預覽列印", "匯出 PDF").
std::optional<SheetOptions> AskSheetOptions(QWidget* parent, const SheetOptions& current, const QString& title);

}  // namespace twf
