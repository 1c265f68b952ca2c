#include "view/star_marks.h"

#include "model/vocabulary.h"
#include "view/chart_palette.h"
#include "view/paint_helpers.h"

namespace twf {

StarMark BrightnessMark(int star, int position, const ChartSettings& settings)
{
    if (star < 0 || star >= kBrightnessStars || !IsPosition(position)) return {};
    const int level = settings.activeBrightness[star][position];
    if (level < 0 || level >= kBrightnessLevels) return {};
    const Text text = settings.brightnessDisplay == 1 ? BrightnessWords[level] : settings.brightnessSymbolText[level];
    return {text, Ink(Palette::ochre, settings)};
}

StarMark ElementMark(int star, const ChartSettings& settings)
{
    if (star < 0 || star >= kBrightnessStars) return {};
    const int code = StarCatalogue[star].element;
    if (code < 0) return {};
    const int c = code % 10;
    return {BureauElementNames[c % 5], Ink(c <= 4 ? Palette::red : Palette::black, settings)};
}

StarMark NatureMark(int star, int position, const ChartState& state, const ChartSettings& settings)
{
    return state.showElements != 0 ? ElementMark(star, settings) : BrightnessMark(star, position, settings);
}

}  // namespace twf
