// The picture's marks drawn by cairo: round-capped lines, filled dots, and
// text stretched to fill its cells, as the SVG picture draws them.
#include "tekcairo.h"

#include <string>

#include "teksvg.h"

namespace {

// cairo takes UTF-8 only: other bytes are drawn as '?'.
std::string printable(const std::string& s)
{
    std::string p = s;
    for (char& c : p)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            c = '?';
    return p;
}

void draw_text(cairo_t* cr, const tekmark& m)
{
    const std::string text = printable(m.text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_save(cr);
    cairo_translate(cr, m.x1, m.y1);
    // Each character fills its cell, as the SVG's textLength asks.
    if (e.x_advance > 0)
        cairo_scale(cr, m.x2 / e.x_advance, 1);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

}  // namespace

void tek_draw(cairo_t* cr, const std::vector<tekop>& ops, int32_t rows, double width, double height)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, width / tek_width, height / rows);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, tek_pen);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, tek_font_size);

    for (const tekmark& m : tek_marks(ops, rows)) {
        switch (m.kind) {
        case markkind::line:
            cairo_move_to(cr, m.x1, m.y1);
            cairo_line_to(cr, m.x2, m.y2);
            cairo_stroke(cr);
            break;
        case markkind::dot:
            cairo_new_path(cr);
            cairo_arc(cr, m.x1, m.y1, tek_dot_radius, 0, 2 * 3.14159265358979323846);
            cairo_fill(cr);
            break;
        case markkind::text: draw_text(cr, m); break;
        }
    }
    cairo_restore(cr);
}

cairo_status_t tek_append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
