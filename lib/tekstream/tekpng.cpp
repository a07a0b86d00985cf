// The raster and PNG pictures: the marks of the SVG picture drawn by cairo
// (tekcairo.h) on a white image.
#include "tekpng.h"

#include <cairo.h>

#include "tekcairo.h"
#include "teksvg.h"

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
    tek_draw(cr, ops, rows, width, height);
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
    const bool ok = cairo_surface_write_to_png_stream(surface, tek_append, &png) == CAIRO_STATUS_SUCCESS;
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
