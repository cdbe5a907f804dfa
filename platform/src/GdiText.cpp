// Fonts and text of the drawing layer, rendered with FreeType.
#include "GdiInternal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <tuple>
#include <unordered_map>

struct GdiGlyph
{
    int advance = 0;
    int left = 0; // bitmap offset from the pen position
    int top = 0;  // bitmap top above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

struct GdiFontFace
{
    int file = 0; // 0 regular, 1 bold, 2 oblique, 3 bold oblique
    int em = 16;
    TEXTMETRICW metrics{};
    int underline_position = 1; // below the baseline
    int underline_thickness = 1;
    int strikeout_position = 5; // above the baseline
    int escapement = 0;         // tenths of a degree, counter-clockwise
    double cos_a = 1;
    double sin_a = 0;
    std::unordered_map<wchar_t, GdiGlyph> glyphs;
};

namespace
{
const char* const kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                   "DejaVuSans-BoldOblique.ttf"};

// FreeType faces are not safe across threads: one lock for all text.
std::recursive_mutex& TextLock()
{
    static std::recursive_mutex lock;
    return lock;
}

struct FreeType
{
    FT_Library library = nullptr;
    FT_Face faces[4] = {};
    bool tried[4] = {};
    ~FreeType()
    {
        for (FT_Face f : faces)
            if (f)
                FT_Done_Face(f);
        if (library)
            FT_Done_FreeType(library);
    }
};
FreeType& Ft()
{
    static FreeType ft;
    return ft;
}

FT_Face Face(int file)
{
    FreeType& ft = Ft();
    if (!ft.library && FT_Init_FreeType(&ft.library) != 0)
    {
        ft.library = nullptr;
        return nullptr;
    }
    if (!ft.tried[file])
    {
        ft.tried[file] = true;
        std::string path = std::string(ZYVANT_FONT_DIR) + "/" + kFontFiles[file];
        if (FT_New_Face(ft.library, path.c_str(), 0, &ft.faces[file]) != 0)
            ft.faces[file] = nullptr;
    }
    return ft.faces[file];
}

int Scale(double units, int em, int upem)
{
    return static_cast<int>(std::lround(units * em / upem));
}

const GdiGlyph& Glyph(GdiFontFace& f, wchar_t ch)
{
    auto it = f.glyphs.find(ch);
    if (it != f.glyphs.end())
        return it->second;
    GdiGlyph g;
    FT_Face face = Face(f.file);
    if (face && f.escapement != 0)
    {
        FT_Matrix m;
        m.xx = static_cast<FT_Fixed>(std::lround(f.cos_a * 65536));
        m.xy = static_cast<FT_Fixed>(std::lround(-f.sin_a * 65536));
        m.yx = static_cast<FT_Fixed>(std::lround(f.sin_a * 65536));
        m.yy = m.xx;
        FT_Set_Transform(face, &m, nullptr);
    }
    bool loaded =
        face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(f.em)) == 0 &&
        FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
    if (face && f.escapement != 0)
        FT_Set_Transform(face, nullptr, nullptr); // the face is shared by every angle
    if (loaded)
    {
        FT_GlyphSlot slot = face->glyph;
        // The advance of the upright glyph, whatever the angle, so that
        // extents do not depend on it.
        g.advance = static_cast<int>((slot->linearHoriAdvance + 0x8000) >> 16);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(slot->bitmap.width);
        g.height = static_cast<int>(slot->bitmap.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
        {
            const unsigned char* row = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
            std::memcpy(g.coverage.data() + static_cast<size_t>(y) * g.width, row,
                        static_cast<size_t>(g.width));
        }
    }
    return f.glyphs.emplace(ch, std::move(g)).first->second;
}
} // namespace

std::shared_ptr<GdiFontFace> GdiOpenFontFace(const LOGFONTW& lf)
{
    std::lock_guard<std::recursive_mutex> guard(TextLock());
    int file = (lf.lfWeight >= FW_SEMIBOLD ? 1 : 0) + (lf.lfItalic ? 2 : 0);
    FT_Face face = Face(file);
    if (!face)
        return nullptr;
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (!os2 || !hhea)
        return nullptr;
    int upem = face->units_per_EM;
    double cell = double(os2->usWinAscent) + os2->usWinDescent;
    int em = 16;
    if (lf.lfHeight < 0)
        em = lf.lfHeight == INT32_MIN ? 2048 : -lf.lfHeight;
    else if (lf.lfHeight > 0)
        em = std::max(1, static_cast<int>(std::lround(double(lf.lfHeight) * upem / cell)));
    em = std::clamp(em, 1, 2048);

    int escapement = static_cast<int>(((static_cast<int64_t>(lf.lfEscapement) % 3600) + 3600) % 3600);
    // Faces are shared by every font of the same file, size and angle.
    static std::map<std::tuple<int, int, int>, std::weak_ptr<GdiFontFace>> cache;
    auto key = std::make_tuple(file, em, escapement);
    if (auto existing = cache[key].lock())
        return existing;

    auto f = std::make_shared<GdiFontFace>();
    f->file = file;
    f->em = em;
    f->escapement = escapement;
    f->cos_a = std::cos(escapement * std::numbers::pi / 1800);
    f->sin_a = std::sin(escapement * std::numbers::pi / 1800);
    if (escapement % 900 == 0)
    {
        // Exact quarter turns.
        f->cos_a = std::round(f->cos_a);
        f->sin_a = std::round(f->sin_a);
    }
    TEXTMETRICW& tm = f->metrics;
    tm.tmAscent = Scale(os2->usWinAscent, em, upem);
    tm.tmDescent = Scale(os2->usWinDescent, em, upem);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
    double gap = double(hhea->Line_Gap) - (cell - (double(hhea->Ascender) - hhea->Descender));
    tm.tmExternalLeading = std::max(0, Scale(gap, em, upem));
    tm.tmAveCharWidth = std::max(1, Scale(os2->xAvgCharWidth, em, upem));
    tm.tmMaxCharWidth = std::max(1, Scale(face->max_advance_width, em, upem));
    tm.tmWeight = file & 1 ? FW_BOLD : FW_NORMAL;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = (file & 2) ? 1 : 0;
    tm.tmPitchAndFamily = 0x26; // variable pitch, TrueType, sans serif
    f->underline_position = std::max(1, Scale(-face->underline_position, em, upem));
    f->underline_thickness = std::max(1, Scale(face->underline_thickness, em, upem));
    f->strikeout_position = std::max(1, Scale(os2->yStrikeoutPosition, em, upem));
    cache[key] = f;
    return f;
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (!font)
        return nullptr;
    auto f = std::make_shared<GdiFont>();
    f->logfont = *font;
    f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    f->face = GdiOpenFontFace(f->logfont);
    if (!f->face)
        return nullptr;
    return GdiHandle(GdiRegister(f));
}

namespace
{
struct TextContext
{
    std::shared_ptr<GdiDc> dc;
    std::shared_ptr<GdiFont> font;
    GdiFontFace* face = nullptr;
};

bool BeginText(HDC hdc, TextContext& c)
{
    c.dc = GdiGetDc(hdc);
    if (!c.dc)
        return false;
    c.font = c.dc->state.font_obj;
    if (!c.font || !c.font->face)
        return false;
    c.face = c.font->face.get();
    return true;
}

int Advance(GdiFontFace& f, wchar_t ch)
{
    return Glyph(f, ch).advance;
}

int64_t Extent(GdiFontFace& f, const wchar_t* text, size_t n)
{
    int64_t w = 0;
    for (size_t i = 0; i < n; ++i)
        w += Advance(f, text[i]);
    return w;
}

// Draws glyphs along the font's direction from the surface point (x,
// baseline); dx, when given, holds the advances. Characters listed in
// `underline` (indexes) are underlined each, a whole run when the font is.
void DrawRun(GdiTarget& t, GdiFontFace& f, const GdiDcState& st, double x, double baseline,
             const wchar_t* text, size_t n, const int* dx, const std::vector<size_t>* underline)
{
    uint32_t colour = GdiSurfacePixel(*t.surface, st.text_colour);
    GdiPaint line;
    GdiSolidPaint(t, st.text_colour, line);
    bool all_underlined = st.font_obj && st.font_obj->logfont.lfUnderline;
    bool struck = st.font_obj && st.font_obj->logfont.lfStrikeOut;
    const double c = f.cos_a, s = f.sin_a;
    // A bar along the baseline from pen a to pen b, from y0 to y1 below it.
    auto bar = [&](double a, double b, double y0, double y1)
    {
        if (f.escapement == 0)
        {
            GdiFillRectSurface(t, std::llround(x + a), std::llround(baseline + y0), std::llround(x + b),
                               std::llround(baseline + y1), line);
            return;
        }
        double lx[4] = {a, b, b, a}, ly[4] = {y0, y0, y1, y1}, xs[4], ys[4];
        for (int i = 0; i < 4; ++i)
        {
            xs[i] = x + lx[i] * c + ly[i] * s;
            ys[i] = baseline - lx[i] * s + ly[i] * c;
        }
        GdiFillQuad(t, xs, ys, line);
    };
    int64_t pen = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const GdiGlyph& g = Glyph(f, text[i]);
        int advance = dx ? dx[i] : g.advance;
        int64_t gx = std::llround(x + pen * c) + g.left, gy = std::llround(baseline - pen * s) - g.top;
        if (gx + g.width > t.bounds.left && gx < t.bounds.right && gy + g.height > t.bounds.top &&
            gy < t.bounds.bottom)
        {
            for (int row = 0; row < g.height; ++row)
            {
                int64_t y = gy + row;
                if (y < t.bounds.top || y >= t.bounds.bottom)
                    continue;
                uint32_t* out = t.surface->Row(static_cast<int>(y));
                const uint8_t* cov = g.coverage.data() + static_cast<size_t>(row) * g.width;
                for (int col = 0; col < g.width; ++col)
                {
                    unsigned a = cov[col];
                    int64_t px = gx + col;
                    if (a == 0 ||
                        !GdiInClip(t, static_cast<int>(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)),
                                   static_cast<int>(y)))
                        continue;
                    uint32_t& d = out[px];
                    if (t.surface->mono)
                    {
                        if (a >= 128)
                            d = colour;
                        continue;
                    }
                    if (a == 255)
                    {
                        d = colour;
                        continue;
                    }
                    uint32_t r = 0;
                    for (int shift = 0; shift < 24; shift += 8)
                    {
                        unsigned cs = (colour >> shift) & 0xFF, cd = (d >> shift) & 0xFF;
                        r |= ((cs * a + cd * (255 - a) + 127) / 255) << shift;
                    }
                    d = r;
                }
            }
        }
        bool marked = all_underlined ||
                      (underline && std::find(underline->begin(), underline->end(), i) != underline->end());
        if (marked)
            bar(double(pen), double(pen + advance), f.underline_position,
                f.underline_position + f.underline_thickness);
        if (struck)
            bar(double(pen), double(pen + advance), -f.strikeout_position,
                -f.strikeout_position + f.underline_thickness);
        pen += advance;
    }
}

// Narrows the target's clip to a logical rectangle.
void ClipTo(GdiTarget& t, const RECT& r)
{
    RECT s{static_cast<LONG>(std::clamp<int64_t>(int64_t(r.left) + t.ox, INT32_MIN, INT32_MAX)),
           static_cast<LONG>(std::clamp<int64_t>(int64_t(r.top) + t.oy, INT32_MIN, INT32_MAX)),
           static_cast<LONG>(std::clamp<int64_t>(int64_t(r.right) + t.ox, INT32_MIN, INT32_MAX)),
           static_cast<LONG>(std::clamp<int64_t>(int64_t(r.bottom) + t.oy, INT32_MIN, INT32_MAX))};
    t.clip = GdiCombineRects(t.clip, GdiRects{s}, RGN_AND);
    t.bounds = GdiRectsBox(t.clip);
}

size_t Length(const WCHAR* text, int count)
{
    if (!text)
        return 0;
    if (count < 0)
        return std::wcslen(text);
    return static_cast<size_t>(count);
}
} // namespace

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics)
{
    std::lock_guard<std::recursive_mutex> guard(TextLock());
    TextContext c;
    if (!metrics || !BeginText(hdc, c))
        return FALSE;
    *metrics = c.face->metrics;
    metrics->tmUnderlined = c.font->logfont.lfUnderline ? 1 : 0;
    metrics->tmStruckOut = c.font->logfont.lfStrikeOut ? 1 : 0;
    metrics->tmCharSet = c.font->logfont.lfCharSet;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, const WCHAR* text, int count, int maxExtent, int* fit, int* dx,
                           SIZE* size)
{
    std::lock_guard<std::recursive_mutex> guard(TextLock());
    TextContext c;
    if (!size || (!text && count != 0) || !BeginText(hdc, c))
        return FALSE;
    size_t n = Length(text, count);
    int64_t w = 0;
    int fitted = 0;
    for (size_t i = 0; i < n; ++i)
    {
        w += Advance(*c.face, text[i]);
        if (dx)
            dx[i] = static_cast<int>(std::min<int64_t>(w, INT32_MAX));
        if (w <= maxExtent && fitted == static_cast<int>(i))
            ++fitted;
    }
    if (fit)
        *fit = fitted;
    size->cx = static_cast<LONG>(std::min<int64_t>(w, INT32_MAX));
    size->cy = c.face->metrics.tmHeight;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int count, SIZE* size)
{
    return GetTextExtentExPointW(hdc, text, count, 0, nullptr, nullptr, size);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                 const int* dx)
{
    std::lock_guard<std::recursive_mutex> guard(TextLock());
    TextContext c;
    if ((!text && count != 0) || count > 0x7FFFFFFF || !BeginText(hdc, c))
        return FALSE;
    GdiTarget t;
    if (!GdiMakeTarget(*c.dc, t))
        return FALSE;
    GdiDcState& st = c.dc->state;
    if (rect && (options & ETO_OPAQUE))
    {
        GdiPaint bk;
        GdiSolidPaint(t, st.bk_colour, bk);
        GdiFillRectSurface(t, int64_t(rect->left) + t.ox, int64_t(rect->top) + t.oy,
                           int64_t(rect->right) + t.ox, int64_t(rect->bottom) + t.oy, bk);
    }
    if (rect && (options & ETO_CLIPPED))
        ClipTo(t, *rect);
    size_t n = count;
    int64_t width = 0;
    for (size_t i = 0; i < n; ++i)
        width += dx ? dx[i] : Advance(*c.face, text[i]);
    const TEXTMETRICW& tm = c.face->metrics;
    int64_t rx = x, ry = y;
    if (st.text_align & TA_UPDATECP)
    {
        rx = st.current.x;
        ry = st.current.y;
    }
    // The text's box in its own frame, from the reference point.
    int64_t left = 0;
    UINT h = st.text_align & TA_CENTER;
    if (h == TA_RIGHT)
        left = -width;
    else if (h == TA_CENTER)
        left = -(width / 2);
    int64_t top = 0;
    UINT v = st.text_align & TA_BASELINE;
    if (v == TA_BOTTOM)
        top = -tm.tmHeight;
    else if (v == TA_BASELINE)
        top = -tm.tmAscent;
    const double co = c.face->cos_a, si = c.face->sin_a;
    auto to_surface = [&](double lx, double ly, double& sx, double& sy)
    {
        sx = double(rx + t.ox) + lx * co + ly * si;
        sy = double(ry + t.oy) - lx * si + ly * co;
    };
    if (st.bk_mode == OPAQUE && n > 0)
    {
        GdiPaint bk;
        GdiSolidPaint(t, st.bk_colour, bk);
        if (c.face->escapement == 0)
            GdiFillRectSurface(t, rx + left + t.ox, ry + top + t.oy, rx + left + width + t.ox,
                               ry + top + tm.tmHeight + t.oy, bk);
        else
        {
            double lx[4] = {double(left), double(left + width), double(left + width), double(left)};
            double ly[4] = {double(top), double(top), double(top + tm.tmHeight), double(top + tm.tmHeight)};
            double xs[4], ys[4];
            for (int i = 0; i < 4; ++i)
                to_surface(lx[i], ly[i], xs[i], ys[i]);
            GdiFillQuad(t, xs, ys, bk);
        }
    }
    double sx, sy;
    to_surface(double(left), double(top + tm.tmAscent), sx, sy);
    DrawRun(t, *c.face, st, sx, sy, text, n, dx, nullptr);
    if (st.text_align & TA_UPDATECP)
    {
        if (h == TA_LEFT)
            st.current.x = static_cast<LONG>(std::clamp<int64_t>(rx + width, INT32_MIN, INT32_MAX));
        else if (h == TA_RIGHT)
            st.current.x = static_cast<LONG>(std::clamp<int64_t>(rx - width, INT32_MIN, INT32_MAX));
    }
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int count)
{
    if (count < 0)
        return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace
{
struct Line
{
    std::wstring text;
    std::vector<size_t> underline; // indexes into text
    int64_t width = 0;
};

// Cuts a line so that it and "..." fit in width.
void AddEllipsis(GdiFontFace& f, Line& line, int64_t width)
{
    if (line.width <= width)
        return;
    const std::wstring dots = L"...";
    int64_t dots_width = Extent(f, dots.c_str(), dots.size());
    while (!line.text.empty() && Extent(f, line.text.c_str(), line.text.size()) + dots_width > width)
        line.text.pop_back();
    line.underline.erase(std::remove_if(line.underline.begin(), line.underline.end(),
                                        [&](size_t i) { return i >= line.text.size(); }),
                         line.underline.end());
    line.text += dots;
    line.width = Extent(f, line.text.c_str(), line.text.size());
}

void FinishLine(GdiFontFace& f, Line& line, std::vector<Line>& lines)
{
    line.width = Extent(f, line.text.c_str(), line.text.size());
    lines.push_back(std::move(line));
    line = Line{};
}

// Splits a paragraph into lines that fit width, breaking after blanks; a
// word wider than width keeps a line of its own.
void WrapParagraph(GdiFontFace& f, const Line& para, int64_t width, std::vector<Line>& lines)
{
    const std::wstring& s = para.text;
    size_t start = 0;
    if (s.empty())
    {
        lines.push_back(para);
        return;
    }
    while (start < s.size())
    {
        size_t end = start; // end of the last break that fits
        size_t pos = start;
        size_t best = std::wstring::npos;
        while (pos < s.size())
        {
            // Next word end.
            size_t word_end = pos;
            while (word_end < s.size() && s[word_end] == L' ')
                ++word_end;
            while (word_end < s.size() && s[word_end] != L' ')
                ++word_end;
            if (Extent(f, s.c_str() + start, word_end - start) > width && best != std::wstring::npos)
                break;
            best = word_end;
            pos = word_end;
            if (Extent(f, s.c_str() + start, word_end - start) > width)
                break; // a single word wider than the line
        }
        end = best == std::wstring::npos ? s.size() : best;
        Line line;
        size_t trimmed = end;
        while (trimmed > start && s[trimmed - 1] == L' ')
            --trimmed;
        line.text = s.substr(start, trimmed - start);
        for (size_t u : para.underline)
            if (u >= start && u < trimmed)
                line.underline.push_back(u - start);
        FinishLine(f, line, lines);
        start = end;
        while (start < s.size() && s[start] == L' ')
            ++start;
    }
}
} // namespace

int DrawTextW(HDC hdc, const WCHAR* text, int count, RECT* rect, UINT format)
{
    std::lock_guard<std::recursive_mutex> guard(TextLock());
    TextContext c;
    if (!rect || (!text && count != 0) || !BeginText(hdc, c))
        return 0;
    GdiFontFace& f = *c.face;
    size_t n = Length(text, count);
    const TEXTMETRICW& tm = f.metrics;
    int64_t line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int64_t width = int64_t(rect->right) - rect->left;

    // Paragraphs, with "&" prefixes resolved.
    std::vector<Line> paragraphs(1);
    bool single = format & DT_SINGLELINE;
    for (size_t i = 0; i < n; ++i)
    {
        wchar_t ch = text[i];
        if (ch == L'\r' || ch == L'\n')
        {
            if (ch == L'\r' && i + 1 < n && text[i + 1] == L'\n')
                ++i;
            if (!single)
                paragraphs.emplace_back();
            continue;
        }
        if (ch == L'&' && !(format & DT_NOPREFIX))
        {
            if (i + 1 >= n)
                break;
            ++i;
            ch = text[i];
            if (ch != L'&')
                paragraphs.back().underline.push_back(paragraphs.back().text.size());
        }
        paragraphs.back().text.push_back(ch);
    }
    std::vector<Line> lines;
    for (Line& p : paragraphs)
    {
        if ((format & DT_WORDBREAK) && !single)
            WrapParagraph(f, p, width, lines);
        else
            FinishLine(f, p, lines);
    }
    if (format & DT_END_ELLIPSIS)
        for (Line& l : lines)
            AddEllipsis(f, l, width);
    int64_t widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    int64_t total = line_height * static_cast<int64_t>(lines.size());

    if (format & DT_CALCRECT)
    {
        rect->right = static_cast<LONG>(std::clamp<int64_t>(rect->left + widest, INT32_MIN, INT32_MAX));
        rect->bottom = static_cast<LONG>(std::clamp<int64_t>(rect->top + total, INT32_MIN, INT32_MAX));
        return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    }

    GdiTarget t;
    if (!GdiMakeTarget(*c.dc, t))
        return 0;
    if (!(format & DT_NOCLIP))
        ClipTo(t, *rect);
    int64_t y = rect->top;
    if (single && (format & DT_VCENTER))
        y = rect->top + (int64_t(rect->bottom) - rect->top - line_height) / 2;
    else if (single && (format & DT_BOTTOM))
        y = int64_t(rect->bottom) - line_height;
    int64_t first_y = y;
    GdiDcState& st = c.dc->state;
    for (const Line& l : lines)
    {
        int64_t x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (width - l.width) / 2;
        else if (format & DT_RIGHT)
            x = int64_t(rect->right) - l.width;
        if (st.bk_mode == OPAQUE && l.width > 0)
        {
            GdiPaint bk;
            GdiSolidPaint(t, st.bk_colour, bk);
            GdiFillRectSurface(t, x + t.ox, y + t.oy, x + l.width + t.ox, y + tm.tmHeight + t.oy, bk);
        }
        DrawRun(t, f, st, x + t.ox, y + tm.tmAscent + t.oy, l.text.c_str(), l.text.size(), nullptr,
                &l.underline);
        y += line_height;
    }
    int64_t result = (first_y - rect->top) + total;
    return static_cast<int>(std::clamp<int64_t>(result, 1, INT32_MAX));
}
