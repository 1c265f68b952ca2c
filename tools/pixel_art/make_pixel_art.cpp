// Writes the program's pixel art as XPM files into the folder named on the command line:
//   glyph_strip.xpm   bitmap 171, 526×8: month labels, blue and black digit sets, highlight block
//   zidou_glyph.xpm   bitmap 169, 8×8: 斗
//   toolbar.xpm       bitmap 128, 32×16: the hour-step tool images
//   toolbar_simplified.xpm  the same with 时 for 時
//   help_picture.xpm  bitmap 164, 218×156: the annotated help picture
//   help_picture_simplified.xpm  the same with its texts in simplified characters, in the
//                     mainland glyph forms (src/model/simplified_text.h converts them)
//   tarnwickfold.xpm  icon 128, 32×32
// The small glyphs are drawn by hand below, one string per pixel row ('#' ink, '.' ground); the
// help picture and the icon are drawn with QPainter and the chart font.

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <string_view>
#include <vector>

#include "model/simplified_text.h"

namespace {

using Art = std::vector<std::string_view>;

const QColor kWhite(255, 255, 255), kBlack(0, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);

// 8×8 characters of the month labels.
const Art kZheng = {"########", "....#...", "....#...", ".#..###.", ".#..#...", ".#..#...", ".#..#...", "########"};
const Art kYi = {"........", "........", "........", "........", "########", "........", "........", "........"};
const Art kEr = {"........", ".######.", "........", "........", "........", "........", "########", "........"};
const Art kSan = {"........", ".######.", "........", "..####..", "........", "........", "########", "........"};
const Art kSi = {"########", "#..#.#.#", "#..#.#.#", "#..#.#.#", "#.#..###", "##.....#", "#......#", "########"};
const Art kWu = {"########", "...#....", "...#....", ".######.", "...#..#.", "..#...#.", "..#...#.", "########"};
const Art kLiu = {"...#....", "....#...", "########", "........", "..#..#..", ".#....#.", "#......#", "........"};
const Art kQi = {"..#.....", "..#.....", "..#..##.", "..####..", "###.....", "..#.....", "..#....#", "...#####"};
const Art kBa = {"........", "..#..#..", "..#..#..", "..#..#..", ".#....#.", ".#....#.", "#......#", "........"};
const Art kJiu = {"..#.....", "..#.....", "#######.", "..#..#..", "..#..#..", ".#...#..", ".#...#.#", "#....###"};
const Art kShi = {"...#....", "...#....", "...#....", "########", "...#....", "...#....", "...#....", "...#...."};
const Art kYue = {".######.", ".#....#.", ".######.", ".#....#.", ".######.", ".#....#.", "#.....#.", "#....##."};
// 斗, 8×8.
const Art kDou = {"..#..#..", "...#.#..", ".....#..", ".##..#..", "...#.#..", "########", ".....#..", ".....#.."};

// Digits 0..9 and "-" (index 10), 4×7 ink in a 5×7 cell whose first column stays white, so the
// last column of the twelfth month label, which the first blue digit cell shares, stays white.
const Art kDigits[11] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}, {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}, {".##.", "#..#", "...#", ".##.", "...#", "#..#", ".##."},
    {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}, {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}, {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}, {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
    {"....", "....", "....", "####", "....", "....", "...."},
};

// 時, 12×8, under the tool images' signs.
const Art kShiHour = {"###..#####..", "#.#....#....", "#.#.#######.", "###......#..",
                      "#.#.#######.", "#.#..#...#..", "###...#..#..", ".......##..."};
// 时, the same in simplified characters: 日 beside 寸.
const Art kShiHourSimplified = {"###.....#...", "#.#.....#...", "#.#.#######.", "###.....#...",
                                "#.#..#..#...", "#.#...#.#...", "###.....#...", "......###..."};
// The signs above it, 16×8: 'o' outline, 'y' yellow.
const Art kMinus = {"................", "................", "...oooooooooo...", "...oyyyyyyyyo...",
                    "...oyyyyyyyyo...", "...oooooooooo...", "................", "................"};
const Art kPlus = {"......oooo......", "......oyyo......", "...ooooyyoooo...", "...oyyyyyyyyo...",
                   "...oyyyyyyyyo...", "...ooooyyoooo...", "......oyyo......", "......oooo......"};

void Stamp(QImage& image, const Art& art, int x, int y, const QColor& ink)
{
    for (int row = 0; row < static_cast<int>(art.size()); ++row)
        for (int col = 0; col < static_cast<int>(art[row].size()); ++col)
            if (art[row][col] == '#') image.setPixelColor(x + col, y + row, ink);
}

QImage GlyphStrip()
{
    QImage strip(526, 8, QImage::Format_RGB32);
    strip.fill(kWhite);
    const std::vector<std::vector<const Art*>> labels = {
        {&kZheng, &kYue}, {&kEr, &kYue}, {&kSan, &kYue}, {&kSi, &kYue},  {&kWu, &kYue},        {&kLiu, &kYue},
        {&kQi, &kYue},    {&kBa, &kYue}, {&kJiu, &kYue}, {&kShi, &kYue}, {&kShi, &kYi, &kYue}, {&kShi, &kEr, &kYue}};
    for (int m = 0; m < 12; ++m) {
        const auto& chars = labels[static_cast<std::size_t>(m)];
        const int n = static_cast<int>(chars.size());
        const int width = 8 * n + 2 * (n - 1);  // two blank columns between characters
        int x = 32 * m + (32 - width) / 2;
        for (const Art* c : chars) {
            Stamp(strip, *c, x, 0, kBlack);
            x += 10;
        }
    }
    for (int d = 0; d <= 10; ++d) {
        Stamp(strip, kDigits[d], 383 + 5 * d + 1, 0, kBlue);
        Stamp(strip, kDigits[d], 439 + 5 * d + 1, 0, kBlack);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 494; x < 526; ++x) strip.setPixelColor(x, y, kGreen);
    return strip;
}

QImage ZiDou()
{
    QImage glyph(8, 8, QImage::Format_RGB32);
    glyph.fill(kWhite);
    Stamp(glyph, kDou, 0, 0, QColor(224, 128, 64));
    return glyph;
}

QImage ToolBar(bool simplified = false)
{
    QImage bar(32, 16, QImage::Format_RGB32);
    bar.fill(QColor(192, 192, 192));
    const Art* signs[2] = {&kMinus, &kPlus};
    for (int i = 0; i < 2; ++i) {
        const Art& sign = *signs[i];
        for (int row = 0; row < static_cast<int>(sign.size()); ++row)
            for (int col = 0; col < 16; ++col) {
                const char c = sign[row][col];
                if (c == 'o') bar.setPixelColor(16 * i + col, row, kBlack);
                if (c == 'y') bar.setPixelColor(16 * i + col, row, QColor(255, 255, 0));
            }
        Stamp(bar, simplified ? kShiHourSimplified : kShiHour, 16 * i + 2, 8, kBlue);
    }
    return bar;
}

QFont ChartFont(bool mainland = false)
{
    QFont font(mainland ? QStringLiteral("AR PL UMing CN") : QStringLiteral("AR PL UMing TW"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void Digits(QImage& image, const QString& text, int x, int y)
{
    for (int j = 0; j < text.size(); ++j) {
        const QChar c = text[j];
        if (c == u' ') continue;
        const int d = c.isDigit() ? c.digitValue() : 10;
        Stamp(image, kDigits[d], x + 5 * j + 1, y, kBlack);
    }
}

// A leader line from a caption to what it explains, ending in a 3×3 dot.
void Leader(QPainter& p, QPoint from, QPoint to, const QColor& colour)
{
    p.setPen(colour);
    p.drawLine(from, to);
    p.fillRect(QRect(to.x() - 1, to.y() - 1, 3, 3), colour);
}

// The help picture's texts: as written, or in simplified characters.
bool simplifiedTexts = false;

QString Shown(const QString& text)
{
    if (!simplifiedTexts) return text;
    std::u16string units = text.toStdU16String();
    twf::SimplifyText(units, units);
    return QString::fromStdU16String(units);
}

void Text(QPainter& p, int x, int y, const QString& text, const QColor& colour)
{
    p.setPen(colour);
    p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), Shown(text));
}

QImage HelpPicture(bool simplified = false)
{
    simplifiedTexts = simplified;
    const QColor ground(244, 244, 239), grey(100, 100, 100), magenta(255, 0, 255), ochre(170, 117, 0), red(255, 0, 0),
        green(0, 150, 0), caption(0, 0, 160);
    QImage picture(218, 156, QImage::Format_RGB32);
    picture.fill(ground);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(ChartFont(simplified));

    // A palace cell as the chart draws it: grid lines, white inside, origin 2 right of and 1 below
    // the top-left crossing.
    p.fillRect(QRect(4, 4, 60, 62), kWhite);
    for (const QRect& line : {QRect(4, 4, 1, 62), QRect(63, 4, 1, 62), QRect(4, 4, 60, 1), QRect(4, 65, 60, 1)})
        p.fillRect(line, grey);
    const int ox = 6, oy = 5;
    Text(p, ox + 43, oy - 1, QStringLiteral("紫"), kBlue);
    Text(p, ox + 30, oy - 1, QStringLiteral("府"), kBlue);
    Text(p, ox + 17, oy - 1, QStringLiteral("左"), kBlack);
    Text(p, ox + 30, oy + 11, QStringLiteral("廟"), ochre);
    p.fillRect(QRect(ox + 17, oy + 13, 11, 11), QColor(255, 255, 0));
    Text(p, ox + 17, oy + 11, QStringLiteral("科"), red);
    Text(p, ox + 45, oy + 33, QStringLiteral("甲"), kBlue);
    Text(p, ox + 45, oy + 45, QStringLiteral("寅"), green);
    Text(p, ox, oy + 45, QStringLiteral("命"), magenta);
    Digits(picture, QStringLiteral("6-15"), ox + 11 + ((7 - 4) * 5) / 2, oy + 51);

    // Captions for the taps on a cell: its upper half, its stem-and-branch column, its digit strip
    // and its name corner.
    Text(p, 92, 8, QStringLiteral("顯示詳細星曜"), kBlue);
    Leader(p, QPoint(90, 14), QPoint(54, 21), kBlue);
    Text(p, 92, 38, QStringLiteral("進入大限流年流月"), red);
    Leader(p, QPoint(90, 44), QPoint(62, 46), red);
    Text(p, 72, 70, QStringLiteral("切換歲數年份"), green);
    Leader(p, QPoint(74, 70), QPoint(36, 63), green);
    Text(p, 4, 70, QStringLiteral("返回本命盤"), magenta);
    Leader(p, QPoint(12, 70), QPoint(10, 56), magenta);

    // A piece of the centre square with a palace's details and its minor-limit ages.
    const QRect centre(96, 88, 118, 64);
    p.fillRect(centre, QColor(230, 255, 231));
    for (const QRect& line :
         {QRect(96, 88, 1, 64), QRect(213, 88, 1, 64), QRect(96, 88, 118, 1), QRect(96, 151, 118, 1)})
        p.fillRect(line, grey);
    Text(p, 100, 91, QStringLiteral("紫微"), kBlue);
    Text(p, 100, 103, QStringLiteral("天府"), kBlue);
    Text(p, 128, 91, QStringLiteral("左輔"), kBlack);
    Text(p, 182, 104, QStringLiteral("命"), magenta);
    Text(p, 182, 116, QStringLiteral("宮"), magenta);
    Digits(picture, QStringLiteral("1 13 25 37 49"), 100, 140);

    Text(p, 4, 114, QStringLiteral("點中宮退出選取"), caption);
    Leader(p, QPoint(86, 120), QPoint(140, 126), caption);
    Text(p, 4, 137, QStringLiteral("小限歲數"), ochre);
    Leader(p, QPoint(54, 143), QPoint(98, 143), ochre);
    p.end();
    return picture;
}

QImage Icon()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The chart's ring of twelve palaces around the centre square.
    p.fillRect(QRect(1, 1, 30, 30), kWhite);
    p.fillRect(QRect(8, 8, 16, 16), QColor(180, 255, 255));  // the centre square
    const QColor grey(100, 100, 100);
    const int lines[5] = {1, 8, 16, 23, 30};
    for (int i = 0; i < 5; ++i) {
        const int at = lines[i];
        if (i == 2) {  // the middle lines stop at the centre square
            for (const QRect& r : {QRect(at, 1, 1, 8), QRect(at, 23, 1, 8), QRect(1, at, 8, 1), QRect(23, at, 8, 1)})
                p.fillRect(r, grey);
        } else {
            p.fillRect(QRect(at, 1, 1, 30), grey);
            p.fillRect(QRect(1, at, 30, 1), grey);
        }
    }
    QFont font(QStringLiteral("AR PL UMing TW"));
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(128, 0, 160));
    p.drawText(QRect(9, 9, 14, 14), Qt::AlignCenter, QStringLiteral("紫"));
    p.end();
    return icon;
}

// Writes an XPM with one character per colour.
bool WriteXpm(const QString& folder, const QString& file, const char* name, const QImage& image)
{
    const QString chars =
        QStringLiteral(".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@$%&*=-;:>,<1");
    QMap<QRgb, QChar> palette;
    std::vector<QRgb> order;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (!palette.contains(px)) {
                if (palette.size() >= chars.size()) return false;
                palette.insert(px, chars[palette.size()]);
                order.push_back(px);
            }
        }
    QFile out(folder + u'/' + file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream s(&out);
    s << "/* XPM */\n"
      << "/* Generated by tools/pixel_art/make_pixel_art: do not edit; change the generator and run\n"
      << "   cmake -S tools/pixel_art -B build/pixel_art && cmake --build build/pixel_art &&\n"
      << "   QT_QPA_PLATFORM=offscreen build/pixel_art/make_pixel_art resources */\n"
      << "static const char *" << name << "[] = {\n"
      << '"' << image.width() << ' ' << image.height() << ' ' << order.size() << " 1\",\n";
    for (QRgb c : order) {
        s << '"' << palette[c] << " c ";
        if (qAlpha(c) == 0)
            s << "None";
        else
            s << QColor(c).name(QColor::HexRgb).toUpper();
        s << "\",\n";
    }
    for (int y = 0; y < image.height(); ++y) {
        s << '"';
        for (int x = 0; x < image.width(); ++x) s << palette[image.pixel(x, y)];
        s << '"' << (y + 1 < image.height() ? ",\n" : "\n");
    }
    s << "};\n";
    return s.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pixel_art OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok =
        WriteXpm(folder, QStringLiteral("glyph_strip.xpm"), "glyph_strip", GlyphStrip()) &&
        WriteXpm(folder, QStringLiteral("zidou_glyph.xpm"), "zidou_glyph", ZiDou()) &&
        WriteXpm(folder, QStringLiteral("toolbar.xpm"), "toolbar", ToolBar()) &&
        WriteXpm(folder, QStringLiteral("toolbar_simplified.xpm"), "toolbar_simplified", ToolBar(true)) &&
        WriteXpm(folder, QStringLiteral("help_picture.xpm"), "help_picture", HelpPicture()) &&
        WriteXpm(folder, QStringLiteral("help_picture_simplified.xpm"), "help_picture_simplified", HelpPicture(true)) &&
        WriteXpm(folder, QStringLiteral("tarnwickfold.xpm"), "tarnwickfold", Icon());
    if (!ok) {
        std::fprintf(stderr, "make_pixel_art: cannot write the XPM files into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
