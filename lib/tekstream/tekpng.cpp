// The raster and PNG pictures: the marks of the SVG picture drawn by cairo
// on a white image.
#include "tekpng.h"

#include <cairo.h>

#include "teksvg.h"

namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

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

tekimage tek_raster(const std::vector<tekop>& ops, int32_t rows, int32_t width, int32_t height)
{
    constexpr int32_t most = 32767;  // cairo's largest image side
    if (width < 1 || height < 1 || width > most || height > most || rows < 1)
        return {};
    tekimage img{width, height, std::vector<uint32_t>(size_t(width) * size_t(height))};
    // Drawn in place: 32-bit pixels make cairo's rows exactly width * 4 bytes.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.pixels.data()),
                                                                   CAIRO_FORMAT_RGB24, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, static_cast<double>(width) / tek_width, static_cast<double>(height) / rows);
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
    cairo_surface_flush(surface);
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (!ok)
        return {};
    for (uint32_t& p : img.pixels)
        p &= 0xffffff;
    return img;
}

std::string tek_png(const tekimage& image)
{
    if (image.width < 1 || image.height < 1 || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return {};
    // cairo only reads the pixels here.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(
                                                                       const_cast<uint32_t*>(image.pixels.data())),
                                                                   CAIRO_FORMAT_RGB24, image.width, image.height,
                                                                   image.width * 4);
    std::string png;
    const bool ok = cairo_surface_write_to_png_stream(surface, append, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? png : std::string();
}

std::string tek_png(const std::vector<tekop>& ops, int32_t rows)
{
    return tek_png(ops, rows, tek_pixels_x, tek_pixels(rows));
}

std::string tek_png(const std::vector<tekop>& ops, int32_t rows, int32_t width, int32_t height)
{
    return tek_png(tek_raster(ops, rows, width, height));
}
