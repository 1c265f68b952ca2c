#pragma once
// Runs of text rendered once and kept: the chart draws the same few hundred characters in a few
// colours on every paint, and laying out text through Qt for each of them costs far more than
// copying a small picture of it. A run is its ink (in the text colour) on a transparent ground,
// one line high, with the text's advance width. There is one cache for each scale factor and glyph
// forms of the chart font, so a text never takes a run drawn in the other forms.

#include <QColor>
#include <QFont>
#include <QImage>

#include "platform/qt/chart_font.h"

#include <map>
#include <string>
#include <string_view>

namespace twf {

// At a scale above 1 a run keeps to its scale-1 ink box, enlarged (see TextRunCache::Get).
struct TextRun {
    QImage ink;   // ARGB32 premultiplied, transparent where there is no ink
    int advance;  // pixels to the next text
    int ascent;   // baseline from the top of `ink`
    int margin;   // columns of `ink` left of the text's origin
};

class TextRunCache {
public:
    // The cache of the chart font at that scale factor [1, 4] and in those glyph forms; it lives
    // for the run.
    static TextRunCache& ForScale(int scale, GlyphForms forms = GlyphForms::Taiwan);

    const TextRun& Get(std::u16string_view text, QRgb colour);

private:
    TextRunCache(int scale, GlyphForms forms);

    struct Key {
        QRgb colour;
        std::u16string text;
    };
    struct KeyView {
        QRgb colour;
        std::u16string_view text;
    };
    struct Less {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const
        {
            if (a.colour != b.colour) return a.colour < b.colour;
            return std::u16string_view(a.text) < std::u16string_view(b.text);
        }
    };

    // Past this many runs the cache starts again, so odd texts (long names) cannot grow it for ever.
    static constexpr std::size_t kMaxRuns = 4096;

    int scale_;
    GlyphForms forms_;
    QFont font_;
    std::map<Key, TextRun, Less> runs_;
};

}  // namespace twf
