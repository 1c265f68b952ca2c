#pragma once
// The colours of the program, named once: the chart, its dialogs and its windows draw with these.

#include "platform/surface.h"

namespace twf {

struct Palette {
    static constexpr Rgb white{255, 255, 255};       // natal background; inverse text
    static constexpr Rgb black{0, 0, 0};             // every text and the grid in monochrome
    static constexpr Rgb grey{100, 100, 100};        // grid in colour; centre-panel frame always
    static constexpr Rgb red{255, 0, 0};             // transformation marks, yang elements, red box
    static constexpr Rgb blue{0, 0, 255};            // main stars, stems, several centre texts
    static constexpr Rgb green{0, 150, 0};           // minor stars, branches, pillars, series
    static constexpr Rgb magenta{255, 0, 255};       // palace names, trine lines, natal line
    static constexpr Rgb ochre{170, 117, 0};         // brightness marks, lunar date, life stage
    static constexpr Rgb slate{100, 100, 200};       // captions of 現在 and 輸入; the dialogs' confirm buttons
    static constexpr Rgb stripAqua{173, 233, 226};   // strip behind the buttons
    static constexpr Rgb paleYellow{254, 255, 223};  // background when a period is selected
    static constexpr Rgb paleCyan{180, 255, 255};    // birth and period panels
    static constexpr Rgb paleGreen{230, 255, 231};   // palace detail panel; button faces
    static constexpr Rgb markYellow{255, 255, 0};    // box behind a transformation mark
    static constexpr Rgb aqua{195, 237, 232};        // ground of the record browser
    static constexpr Rgb paper{244, 244, 239};       // ground of the help and of the dialogs' plain buttons
    static constexpr Rgb sand{230, 230, 200};        // ground of the date entry
    static constexpr Rgb lavender{235, 225, 255};    // ground of the settings dialog
    static constexpr Rgb flightLu{0, 170, 110};      // arrows of 化祿 over the chart
    static constexpr Rgb flightQuan{140, 40, 210};   // 化權
    static constexpr Rgb flightKe{0, 120, 230};      // 化科
    static constexpr Rgb flightJi{220, 30, 90};      // 化忌
};

}  // namespace twf
