#include "view/qt/reading_painter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/qt/qt_colour.h"
#include "view/qt/reading_font.h"

namespace twf {
namespace {

QRectF ToRect(const BoxF& b) { return QRectF(b.left, b.top, b.right - b.left, b.bottom - b.top); }
QPointF ToPoint(PointF p) { return QPointF(p.x, p.y); }

bool Whole(float v) { return v == std::floor(v); }

// The stroke round a bold glyph's outline, in ems: as much as FreeType's synthetic bold adds.
constexpr float kBoldStroke = 1.0f / 24;

void PaintBox(QPainter& painter, const ReadingBox& b)
{
    QRectF r = ToRect(b.box);
    const bool stroked = b.strokeWidth > 0;
    // A square fill on whole pixels needs no antialiasing, which makes a large one far quicker.
    bool filled = b.filled;
    if (filled && b.radius <= 0) {
        const bool whole = Whole(b.box.left) && Whole(b.box.top) && Whole(b.box.right) && Whole(b.box.bottom);
        painter.setRenderHint(QPainter::Antialiasing, !whole);
        painter.fillRect(r, ToQColor(b.fill));
        painter.setRenderHint(QPainter::Antialiasing, true);
        filled = false;
    }
    if (!stroked && !filled) return;
    if (stroked) {
        const double half = b.strokeWidth / 2;
        r.adjust(half, half, -half, -half);  // the outline lies inside the box
    }
    painter.setPen(stroked ? QPen(ToQColor(b.stroke), b.strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                           : QPen(Qt::NoPen));
    painter.setBrush(filled ? QBrush(ToQColor(b.fill)) : QBrush(Qt::NoBrush));
    if (b.radius > 0)
        painter.drawRoundedRect(r, b.radius, b.radius);
    else
        painter.drawRect(r);
}

void PaintLine(QPainter& painter, const ReadingLine& line)
{
    const QColor colour = ToQColor(line.colour);
    painter.setPen(QPen(colour, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF from = ToPoint(line.from);
    if (line.self) {  // a loop in the palace
        const double radius = 3.0 * line.width;
        painter.drawEllipse(from, radius, radius);
        return;
    }
    const QPointF to = ToPoint(line.to);
    if (!line.arrowHead) {
        painter.drawLine(from, to);
        return;
    }
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length < 1.0) return;
    const QPointF along(dx / length, dy / length);
    const QPointF across(-along.y(), along.x());
    const double head = 5.0 * line.width;
    const QPointF base = to - along * head;
    painter.drawLine(from, base);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({to, base + across * (head * 0.45), base - across * (head * 0.45)}));
}

// The fonts of the paints, made once per size, with their glyph tables.
class Fonts {
public:
    struct Face {
        QFont font;
        QRawFont raw;
    };
    const Face& Of(int pixelSize, bool bold, GlyphForms forms)
    {
        const int size = std::clamp(pixelSize, 1, kMaxSize);
        const std::size_t style = (bold ? 1 : 0) + (forms == GlyphForms::Mainland ? 2 : 0);
        std::unique_ptr<Face>& slot = faces_[style][static_cast<std::size_t>(size)];
        if (!slot) {
            slot = std::make_unique<Face>();
            slot->font = ReadingFont(size, bold, forms);
            slot->raw = QRawFont::fromFont(slot->font);
        }
        return *slot;
    }

private:
    static constexpr int kMaxSize = 512;
    std::array<std::array<std::unique_ptr<Face>, kMaxSize + 1>, 4> faces_;  // plain, bold; in either forms
};

// The largest glyph, in pixels, that the raster engine draws from its glyph cache (Qt's
// QT_MAX_CACHED_GLYPH_SIZE): it draws larger ones as outlines, and those its synthetic bold leaves thin.
double CachedGlyphLimit()
{
    static const double limit = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set > 0 ? set : 64.0;
    }();
    return limit;
}

bool BoldLeftThin(const QPainter& painter, int pixelSize)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    return pixelSize * scale > CachedGlyphLimit();
}

// A picture (the print preview's pages) is shown later at a zoom not known now; its text would come
// back there at the wrong weight (the synthetic bold lost, or thickened for the recorded size and
// shown small as a blot), where outlines keep their weight at every zoom.
bool RecordedForLater(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Picture;
}

// A bold run of large glyphs: their outlines filled and stroked, which thickens them as the
// synthetic bold of the small sizes does.
void PaintBoldOutlines(QPainter& painter, const ReadingText& run, const QString& string, const QRawFont& raw,
                       float ascent)
{
    const QList<quint32> glyphs = raw.glyphIndexesForString(string);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    double x = run.box.left;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const QPointF at = run.vertical ? QPointF(run.box.left + (run.box.Width() - advances[i].x()) / 2,
                                                  run.box.top + ascent + static_cast<double>(run.pixelSize * i))
                                        : QPointF(x, run.box.top + ascent);
        path.addPath(raw.pathForGlyph(glyphs[i]).translated(at));
        x += advances[i].x();
    }
    const QColor colour = ToQColor(run.colour);
    painter.setPen(QPen(colour, kBoldStroke * run.pixelSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.setBrush(Qt::NoBrush);
}

// Whether the face has a glyph for every character of the text; a glyph run of one it lacks would
// show the face's empty box, where drawn as text the character comes from a font that has it.
bool FaceHasEvery(const QRawFont& raw, const QString& string)
{
    for (const char32_t c : string.toUcs4())
        if (!raw.supportsCharacter(static_cast<quint32>(c))) return false;
    return true;
}

// A run drawn as its glyphs, placed here rather than shaped by the painter: a line of them from the
// box's left, or one glyph a line, each centred in the box's width. A bold run is drawn as text,
// which thickens its strokes, or as thickened outlines where the text would not be.
void PaintText(QPainter& painter, const ReadingDisplayList& list, const ReadingText& run, Fonts& fonts)
{
    const std::u16string_view text = list.TextOf(run);
    if (text.empty()) return;
    const GlyphForms forms = list.script == DisplayScript::Simplified ? GlyphForms::Mainland : GlyphForms::Taiwan;
    const Fonts::Face& face = fonts.Of(run.pixelSize, run.bold, forms);
    painter.setPen(ToQColor(run.colour));
    const float ascent = QtTextMeasure::Shared().Ascent(run.pixelSize);
    const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const bool faceHasEvery = face.raw.isValid() && FaceHasEvery(face.raw, string);
    if (run.bold && faceHasEvery && (BoldLeftThin(painter, run.pixelSize) || RecordedForLater(painter))) {
        if (const Fonts::Face& regular = fonts.Of(run.pixelSize, false, forms); regular.raw.isValid()) {
            PaintBoldOutlines(painter, run, string, regular.raw, ascent);
            return;
        }
    }
    if (run.bold || !faceHasEvery) {
        painter.setFont(face.font);
        if (!run.vertical) {
            painter.drawText(QPointF(run.box.left, run.box.top + ascent), string);
            return;
        }
        float y = run.box.top;
        const QFontMetricsF metrics(face.font);
        for (qsizetype i = 0; i < string.size(); ++i) {
            const qsizetype n = string.at(i).isHighSurrogate() && i + 1 < string.size() ? 2 : 1;
            const QString one = string.mid(i, n);
            painter.drawText(QPointF(run.box.left + (run.box.Width() - metrics.horizontalAdvance(one)) / 2, y + ascent),
                             one);
            y += static_cast<float>(run.pixelSize);
            i += n - 1;
        }
        return;
    }
    const QList<quint32> glyphs = face.raw.glyphIndexesForString(string);
    const QList<QPointF> advances = face.raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double x = 0;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (run.vertical) {
            positions.append(QPointF((run.box.Width() - advances[i].x()) / 2, static_cast<double>(run.pixelSize * i)));
        } else {
            positions.append(QPointF(x, 0));
            x += advances[i].x();
        }
    }
    QGlyphRun glyphRun;
    glyphRun.setRawFont(face.raw);
    glyphRun.setGlyphIndexes(glyphs);
    glyphRun.setPositions(positions);
    painter.drawGlyphRun(QPointF(run.box.left, run.box.top + ascent), glyphRun);
}

}  // namespace

void PaintReadingChart(QPainter& painter, const ReadingDisplayList& list)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ReadingBox& box : list.Boxes()) PaintBox(painter, box);
    for (const ReadingLine& line : list.Lines())
        if (line.role != ReadingRole::FlightArrow) PaintLine(painter, line);
    static Fonts fonts;
    for (const ReadingText& run : list.Texts()) PaintText(painter, list, run, fonts);
    for (const ReadingLine& line : list.Lines())
        if (line.role == ReadingRole::FlightArrow) PaintLine(painter, line);
    painter.restore();
}

QImage RenderReadingChart(const ChartState& state, const ChartSettings& settings, const ReadingOptions& options,
                          int width, int height, double devicePixelRatio)
{
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage image(static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)),
                 QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    auto list = std::make_unique<ReadingDisplayList>();
    LayOutReadingChart(state, settings, options, {0, 0, static_cast<float>(width), static_cast<float>(height)},
                       QtTextMeasure::Shared(), *list);
    QPainter painter(&image);
    PaintReadingChart(painter, *list);
    return image;
}

QImage WithPanelBeside(const QImage& chart, const QImage& panel)
{
    if (chart.isNull() || panel.isNull()) return chart;
    const double ratio = chart.devicePixelRatio();
    const QSize chartSize = chart.size(), panelSize = panel.size();
    QImage picture(chartSize.width() + panelSize.width(), std::max(chartSize.height(), panelSize.height()),
                   QImage::Format_RGB32);
    if (picture.isNull()) return {};
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), chart);
    painter.drawImage(QPoint(chartSize.width(), 0), panel);
    painter.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

}  // namespace twf
