// The printable sheet: one PDF page with the picture's tiles as a numbered
// grid and the legend of its colours below it, drawn with cairo.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/core/SharedLib.h"
#include "export/PictureExport.h"
#include "framework/I18n.h"

namespace picture_export {
namespace {

constexpr double kMargin = 36;           // half an inch
constexpr double kHeaderHeight = 48;
constexpr double kLegendGap = 18;        // between grid and legend
constexpr double kEntryWidth = 118;      // one legend entry at full size
constexpr double kEntryHeight = 22;
constexpr double kMaxLegendShare = 0.3;  // of the page height
constexpr const char* kFont = "DejaVu Sans";

// cairo is opened when the first sheet is drawn: linked to the binary, it
// and the libraries it brings cost every start-up about 3 ms of loading.
#define PR_CAIRO_FUNCTIONS(X)                                                             \
    X(create) X(debug_reset_static_data) X(destroy) X(fill_preserve) X(get_scaled_font)   \
    X(glyph_free) X(move_to) X(pdf_surface_create_for_stream) X(pdf_surface_set_metadata) \
    X(rectangle) X(scaled_font_glyph_extents) X(scaled_font_text_extents)                 \
    X(scaled_font_text_to_glyphs) X(select_font_face) X(set_font_size) X(set_line_width)  \
    X(set_source_rgb) X(set_source_rgba) X(show_glyphs) X(show_page) X(show_text)         \
    X(status_to_string) X(stroke) X(surface_destroy) X(surface_finish) X(surface_status)  \
    X(text_extents)

// One pointer for each listed function, typed from the library's own header. decltype does not
// evaluate its operand, so naming the functions here creates no link dependency, yet calls are
// still checked against the real signatures.
struct CairoLib {
#define PR_CAIRO_FIELD(name) decltype(&::cairo_##name) name = nullptr;
    PR_CAIRO_FUNCTIONS(PR_CAIRO_FIELD)
#undef PR_CAIRO_FIELD
    decltype(&::FcFini) FcFini = nullptr;
};

// Set once the libraries are bound; every use below comes after a load.
const CairoLib* g_cairo = nullptr;

// Tries to open the libraries once per process. A failed attempt is not repeated: later calls
// return null again and copy the same stored reason into why.
const CairoLib* LoadCairo(std::string& why) {
    static std::once_flag once;
    static CairoLib lib;
    static std::string failure;
    std::call_once(once, [] {
        engine::SharedLib cairo, fontconfig;
        // The && chain stops at the first failure, here and in the binds below, so failure keeps
        // the reason that mattered.
        bool ok = cairo.Open({"libcairo.so.2"}, failure) && fontconfig.Open({"libfontconfig.so.1"}, failure);
#define PR_CAIRO_BIND(name) ok = ok && cairo.Bind(lib.name, "cairo_" #name, failure);
        PR_CAIRO_FUNCTIONS(PR_CAIRO_BIND)
#undef PR_CAIRO_BIND
        ok = ok && fontconfig.Bind(lib.FcFini, "FcFini", failure);
        // Set only when every function is bound, so a non-null g_cairo means that all its pointers
        // can be called.
        if (ok) g_cairo = &lib;
    });
    if (!g_cairo) why = failure;
    return g_cairo;
}

// cairo hands over the PDF in pieces as it produces them; closure is the byte vector given when
// the surface was created.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct LegendLayout {
    double scale = 1;
    int columns = 1;
    int rows = 0;
    double Height() const { return rows * kEntryHeight * scale; }
};

// Full-size entries unless the legend would take too much of the page.
LegendLayout FitLegend(size_t count, double width, double maxHeight) {
    LegendLayout l;
    // Shrinking by a tenth lowers the rows and can also add columns: at width 500, scales 1 and
    // 0.9 give 4 columns and 0.81 gives 5. The first scale that fits wins; if none does, the last
    // one tried is kept.
    for (double scale = 1; scale > 0.2; scale *= 0.9) {
        l.scale = scale;
        l.columns = std::max(1, static_cast<int>(width / (kEntryWidth * scale)));
        // Rounds up so that a part-filled row counts: 10 colours in 4 columns make (10 + 3) / 4 =
        // 3 rows.
        l.rows = static_cast<int>((count + static_cast<size_t>(l.columns) - 1) / static_cast<size_t>(l.columns));
        if (l.Height() <= maxHeight) break;
    }
    return l;
}

std::string Hex(engine::Color32 c) {
    char text[16];
    // Alpha is added only for colours that are not opaque. The longest text is '#', eight digits
    // and the terminator, 10 bytes of the 16.
    if (c.a == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

void SetColor(cairo_t* cr, engine::Color32 c) {
    g_cairo->set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// The glyphs of each number, laid out from the origin, and their width.
struct NumberGlyphs {
    std::vector<cairo_glyph_t> glyphs;
    double width = 0;
};

// left and top are the page position of the tile at column minX and row minY, so empty columns and
// rows before the first tile take no space.
void DrawGrid(cairo_t* cr, const Tiles& tiles, double left, double top, double cell, int minX, int minY) {
    // Cell outlines: one path, one stroke.
    g_cairo->set_line_width(cr, std::clamp(cell * 0.05, 0.2, 0.8));
    g_cairo->set_source_rgb(cr, 0.45, 0.45, 0.5);
    for (const Cell& c : tiles.cells)
        g_cairo->rectangle(cr, left + (c.x - minX) * cell, top + (c.y - minY) * cell, cell, cell);
    g_cairo->stroke(cr);

    // Numbers: each number's glyphs once, every tile's copy in one show.
    const size_t maxDigits = std::to_string(tiles.colors.size()).size();
    // The highest number sets one size for all: with 12 colours and a cell of 10 points, even the
    // single digits are drawn at 4.6.
    const double fontSize = cell * (maxDigits <= 1 ? 0.58 : maxDigits == 2 ? 0.46 : 0.34);
    g_cairo->select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    g_cairo->set_font_size(cr, fontSize);
    // Must follow the face and size calls, as it reflects the current font. The context owns it,
    // so it is not destroyed here.
    cairo_scaled_font_t* font = g_cairo->get_scaled_font(cr);
    cairo_text_extents_t digit;
    g_cairo->scaled_font_text_extents(font, "0", &digit);
    // y_bearing is negative for ink above the baseline: with a bearing of -7 and a height of 7 the
    // baseline lies 3.5 below the cell's centre.
    const double baseline = -(digit.y_bearing + digit.height / 2);  // centres digits vertically

    // Slot 0 stays empty so that the 1-based colour number is the index.
    std::vector<NumberGlyphs> numbers(tiles.colors.size() + 1);
    for (size_t n = 1; n < numbers.size(); ++n) {
        const std::string text = std::to_string(n);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // A number whose layout fails keeps no glyphs: its tiles get an outline but no text.
        if (g_cairo->scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
            continue;
        numbers[n].glyphs.assign(glyphs, glyphs + count);
        // cairo allocated this array because glyphs was passed as null, so cairo's own function
        // must free it, after the copy above.
        g_cairo->glyph_free(glyphs);
        cairo_text_extents_t e;
        g_cairo->scaled_font_glyph_extents(font, numbers[n].glyphs.data(), count, &e);
        numbers[n].width = e.x_advance;
    }
    std::vector<cairo_glyph_t> all;
    all.reserve(tiles.cells.size() * maxDigits);
    for (const Cell& c : tiles.cells) {
        const NumberGlyphs& g = numbers[static_cast<size_t>(c.number)];
        // Centres the number by its advance width: column 3 with minX 1, left 36, cell 10 and
        // width 6 gives 36 + 25 - 3 = 58.
        const double x = left + (c.x - minX + 0.5) * cell - g.width / 2;
        const double y = top + (c.y - minY + 0.5) * cell + baseline;
        // Taken by value, so the shared glyphs keep their positions relative to the origin for the
        // next tile.
        for (cairo_glyph_t glyph : g.glyphs) {
            glyph.x += x;
            glyph.y += y;
            all.push_back(glyph);
        }
    }
    g_cairo->set_source_rgb(cr, 0.3, 0.3, 0.35);
    g_cairo->show_glyphs(cr, all.data(), static_cast<int>(all.size()));
}

// Fills row by row with the scale and columns FitLegend chose: with 4 columns, colour 6 (i = 5)
// lands in column 1 of row 1, both counted from 0.
void DrawLegend(cairo_t* cr, const Tiles& tiles, const LegendLayout& l, double left, double top) {
    const double s = l.scale;
    const double swatch = 16 * s;
    for (size_t i = 0; i < tiles.colors.size(); ++i) {
        const int col = static_cast<int>(i) % l.columns;
        const int row = static_cast<int>(i) / l.columns;
        const double x = left + col * kEntryWidth * s;
        const double y = top + row * kEntryHeight * s;
        const engine::Color32 c = tiles.colors[i];

        g_cairo->select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        g_cairo->set_font_size(cr, 11 * s);
        g_cairo->set_source_rgb(cr, 0.15, 0.15, 0.2);
        const std::string number = std::to_string(i + 1);
        cairo_text_extents_t e;
        g_cairo->text_extents(cr, number.c_str(), &e);
        // Subtracting the advance right-aligns the numbers, so 1 and 12 end at the same edge, 5
        // scaled points before the swatch.
        g_cairo->move_to(cr, x + 22 * s - e.x_advance, y + 12 * s);
        g_cairo->show_text(cr, number.c_str());

        g_cairo->rectangle(cr, x + 27 * s, y + 0.5 * s, swatch, swatch);
        SetColor(cr, c);
        // Keeps the rectangle as the current path, so the stroke below outlines the same square.
        g_cairo->fill_preserve(cr);
        g_cairo->set_line_width(cr, 0.6 * s);
        g_cairo->set_source_rgb(cr, 0.3, 0.3, 0.35);
        g_cairo->stroke(cr);

        g_cairo->select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        g_cairo->set_font_size(cr, 10 * s);
        g_cairo->move_to(cr, x + 49 * s, y + 12 * s);
        g_cairo->show_text(cr, Hex(c).c_str());
    }
}

// The font caches that cairo's text fills are given back at exit, so leak
// checkers see only the game's own memory.
void ReleaseFontCachesAtExit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The handler uses g_cairo without a check, so this may be registered only after LoadCairo
        // has succeeded.
        std::atexit([] {
            // cairo's font caches hold fontconfig objects, so they are dropped before fontconfig
            // itself shuts down.
            g_cairo->debug_reset_static_data();
            g_cairo->FcFini();
        });
    });
}

}  // namespace

// Works out the layout before touching cairo: the legend's height comes first and the grid takes
// what is left. On failure error is set and bytes is empty.
Encoded EncodeSheet(const Picture& picture, Paper paper) {
    Encoded result;
    const Tiles tiles = ScanTiles(picture.color);
    if (tiles.cells.empty()) {
        result.error = "the picture has no tiles";
        return result;
    }
    // The minimums start past the last column and row so that the first tile replaces them. Only
    // the span holding tiles is drawn: columns 3 to 7 make 7 - 3 + 1 = 5.
    int minX = picture.color.Width(), minY = picture.color.Height(), maxX = 0, maxY = 0;
    for (const Cell& c : tiles.cells) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    const int cols = maxX - minX + 1, rows = maxY - minY + 1;

    const PaperSize page = SizeOf(paper);
    const double width = page.width - 2 * kMargin;
    const LegendLayout legend = FitLegend(tiles.colors.size(), width, page.height * kMaxLegendShare);
    const double gridTop = kMargin + kHeaderHeight;
    const double gridBottom = page.height - kMargin - legend.Height() - kLegendGap;
    // The tighter direction decides, which keeps cells square: 500 points for 50 columns allow 10,
    // 600 for 80 rows allow 7.5, so 7.5 is used and the grid is centred in the spare width.
    const double cell = std::min(width / cols, (gridBottom - gridTop) / rows);
    const double gridLeft = kMargin + (width - cell * cols) / 2;

    std::string why;
    if (!LoadCairo(why)) {
        result.error = "the printable sheet is not available (" + why + ")";
        return result;
    }
    ReleaseFontCachesAtExit();
    // The surface keeps the address of result.bytes and writes to it until it is finished, so
    // result must stay in place until then.
    cairo_surface_t* surface = g_cairo->pdf_surface_create_for_stream(AppendBytes, &result.bytes, page.width, page.height);
    g_cairo->pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, ("Pixel Rooms - " + picture.key).c_str());
    g_cairo->pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Pixel Rooms");
    cairo_t* cr = g_cairo->create(surface);

    g_cairo->select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    g_cairo->set_font_size(cr, 18);
    g_cairo->set_source_rgb(cr, 0.15, 0.15, 0.2);
    g_cairo->move_to(cr, kMargin, kMargin + 16);
    g_cairo->show_text(cr, "Pixel Rooms");
    g_cairo->select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    g_cairo->set_font_size(cr, 10);
    g_cairo->move_to(cr, kMargin, kMargin + 32);
    g_cairo->show_text(cr, _("Colour every square with the colour of its number."));

    DrawGrid(cr, tiles, gridLeft, gridTop, cell, minX, minY);
    // Placed under the grid's real end rather than at gridBottom, so the legend moves up when the
    // page width limits the cell size.
    DrawLegend(cr, tiles, legend, kMargin, gridTop + cell * rows + kLegendGap);

    g_cairo->show_page(cr);
    g_cairo->destroy(cr);
    // Finishing writes out the rest of the PDF, so the status is read after it to include errors
    // from that step, and before the surface is destroyed.
    g_cairo->surface_finish(surface);
    const cairo_status_t status = g_cairo->surface_status(surface);
    g_cairo->surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        // Drops a partly written file, so that a failed result carries no bytes.
        result.bytes.clear();
        result.error = std::string("cannot draw the sheet: ") + g_cairo->status_to_string(status);
    }
    return result;
}

}  // namespace picture_export
