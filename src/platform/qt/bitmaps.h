#pragma once
// The program's pixel art, compiled in from resources/tarnwickfold.qrc and looked up by the
// handheld's resource numbers.

#include <QImage>

namespace twf {

inline constexpr int kToolBarBitmap = 128;     // 32×16: the two hour-step tool images
inline constexpr int kHelpBitmap = 164;        // 218×156: the annotated help picture
inline constexpr int kZiDouBitmap = 169;       // 8×8: 斗
inline constexpr int kGlyphStripBitmap = 171;  // 526×8: month labels, digit sets, highlight
// The tool images and the help picture with their texts in simplified characters, for 简体.
inline constexpr int kToolBarBitmapSimplified = 1128;
inline constexpr int kHelpBitmapSimplified = 1164;

// Registers the compiled-in resources; safe to call any number of times.
void InitResources();

// The bitmap with that number in Format_RGB32, or a null image when there is none or it cannot be
// read.
QImage LoadBitmapResource(int id);

// The program icon (icon 128), 32×32 with a transparent ground; null when it cannot be read.
QImage LoadProgramIcon();

}  // namespace twf
