// The PDF picture: the marks drawn by cairo (tekcairo.h) on its PDF surface.
#include "tekpdf.h"

#include <cairo-pdf.h>

#include "tekcairo.h"
#include "teksvg.h"

std::string tek_pdf(const std::vector<tekop>& ops, int32_t rows)
{
    if (tek_pixels(rows) < 1)
        return {};
    const double width = tek_pixels_x, height = tek_pixels(rows);
    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(tek_append, &pdf, width, height);
    // An empty creation date leaves the date out of the document.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_t* cr = cairo_create(surface);
    tek_draw(cr, ops, rows, width, height);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // The document is written out when the surface is finished.
    cairo_surface_finish(surface);
    const bool ok = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? pdf : std::string();
}
