// The picture formats by the ending of a file's name, and the picture in
// each of them.
#include "tekpicture.h"

#include <cstring>
#include <strings.h>

#include "teksvg.h"
#if KIVO_HAVE_CAIRO
#include "tekpdf.h"
#include "tekpng.h"
#endif

namespace {

struct format_row {
    tekformat format;
    const char* ending;
    const char* label;
};
constexpr format_row formats[] = {
    {tekformat::svg, ".svg", "SVG"},
    {tekformat::png, ".png", "PNG"},
    {tekformat::pdf, ".pdf", "PDF"},
};

bool ends_in(const char* name, const char* ending)
{
    const size_t n = strlen(name), e = strlen(ending);
    return n >= e && strcasecmp(name + n - e, ending) == 0;
}

}  // namespace

tekformat tek_format(const char* name)
{
    for (const format_row& r : formats)
        if (name && ends_in(name, r.ending))
            return r.format;
    return tekformat::none;
}

const char* tek_format_label(tekformat f)
{
    for (const format_row& r : formats)
        if (r.format == f)
            return r.label;
    return "";
}

bool tek_format_built(tekformat f)
{
    switch (f) {
    case tekformat::svg: return true;
    case tekformat::png:
    case tekformat::pdf: return KIVO_HAVE_CAIRO;
    case tekformat::none: return false;
    }
    return false;
}

std::string tek_picture(tekformat f, const std::vector<tekop>& ops, int32_t rows)
{
    switch (f) {
    case tekformat::svg: return tek_svg(ops, rows);
#if KIVO_HAVE_CAIRO
    case tekformat::png: return tek_png(ops, rows);
    case tekformat::pdf: return tek_pdf(ops, rows);
#endif
    default: return {};
    }
}
