// Lettering in any space: terminal characters, or the stroke font scaled
// to the character cell and optionally centred on its position.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "devcoord.h"
#include "device.h"
#include "font.h"
#include "plot.h"

void mlabsoft(float x, float y, char c, float dx, float dy)
{
    if (pdebug)
        printf("mlabsoft(%g, %g, %c)\n", static_cast<double>(x), static_cast<double>(y), c);
    int32_t code = static_cast<unsigned char>(c);
    if (code >= 'a' && code <= 'z')
        code -= 'a' - 'A';
    if (code < font_first || code > font_last)
        code = '*';
    const glyph& g = font[code - font_first];
    const float ux = plot_glob->charxz / 5, uy = plot_glob->charyz / 5;
    for (int k = 0; k < 10; k++) {
        const uint32_t vx = (g.xw >> (3 * k)) & 7, vy = (g.yw >> (3 * k)) & 7;
        if (vx == 7 || vy == 7)
            break;
        const float px = x + ux * (dx + static_cast<float>(vx)), py = y + uy * (dy + static_cast<float>(vy));
        if (k == 0)
            mmove(px, py);
        else
            mcont(px, py);
    }
}

namespace {

// The text s starting at (xs, ys) mm, the adjustment included. exact: the
// terminal is to start it exactly there (a label at the screen's edge).
void letter(float xs, float ys, const char* s, bool centred, bool exact)
{
    const plotrec* p = plot_glob;
    const auto n = static_cast<float>(strlen(s));
    if (pdebug)
        printf("plotstr(%g, %g, \"%s\")\n", static_cast<double>(xs), static_cast<double>(ys), s);
    float dx = 0, dy = 0;
    if (centred) {
        float k = 0;
        for (const char* c = s; *c; c++)
            k += *c == '#';
        dx = (p->strgdx - ((n - 2 * k) * 0.5f - 0.1f)) * 5;
        dy = (p->strgdy - 0.4f) * 5;
    }
    if (exact) {
        const devaddr a = mtodev(xs, ys);
        move_exact(a.x, a.y);
    } else {
        mmove(xs, ys);
    }
    if (p->softlt == 0) {
        label(s);
    } else {
        int32_t j = 0;
        for (const char* c = s; *c; c++) {
            if (*c == '#') {
                j--;
                continue;
            }
            mlabsoft(xs + static_cast<float>(j) * p->charxz, ys, *c, dx, dy);
            j++;
        }
    }
    mmove(xs, ys);
}

// The character cell in device units. The terminal letters in its own
// cell, the device row's, rounded up to whole units; the stroke font draws
// in the record's cell at the plot's scale.
struct cellsize {
    float w, h;
};

cellsize cell()
{
    const plotrec* p = plot_glob;
    if (p->softlt == 0) {
        const devrow& row = dev_table()[dev_type];
        // Less a trace, so that the rounding of the product cannot add a unit
        // to a cell of whole units.
        return {std::ceil(row.charxz * static_cast<float>(row.xres) / row.width - 1e-3f),
                std::ceil(row.charyz * static_cast<float>(row.yres) / row.height - 1e-3f)};
    }
    return {p->charxz * dev_xsca, p->charyz * dev_ysca};
}

// Cells a text takes: one per character on the terminal; in the stroke font
// a "#" steps back, so that the next character shares the cell before it.
int32_t cells(const char* s)
{
    if (plot_glob->softlt == 0)
        return static_cast<int32_t>(strlen(s));
    int32_t j = 0, most = 0;
    for (const char* c = s; *c; c++) {
        j += *c == '#' ? -1 : 1;
        most = std::max(most, j);
    }
    return most;
}

// One direction of the fit: a text that starts at device position at and
// extends ext units, on a screen of the units [lo, hi). It moves in from the
// high end just far enough, and a text too long for the screen starts at
// its low end. A moved start is given back in mm: the terminal starts at the
// whole unit, so it goes to the middle of that unit; the stroke font starts
// where the position says.
bool fit1(float& at, float ext, float lo, float hi, float sca, float& mm)
{
    float d = at;
    if (d + ext > hi)
        d = hi - ext;
    if (d < lo)
        d = lo;
    if (d == at)
        return false;
    at = d;
    mm = plot_glob->softlt == 0 ? (std::floor(d) - lo + 0.5f) / sca : (d - lo) / sca;
    return true;
}

}  // namespace

void mclabel(float x, float y, const char* s, bool centred)
{
    const std::string a = ascii_letters(s);
    letter(x + plot_glob->chardx, y + plot_glob->chardy, a.c_str(), centred, false);
}

labplace mfit(float x, float y, const char* text)
{
    const std::string ascii = ascii_text(text);
    const char* s = ascii.c_str();
    const plotrec* p = plot_glob;
    float xs = x + p->chardx, ys = y + p->chardy;
    if (!std::isfinite(xs) || !std::isfinite(ys))  // no place on the screen: takes no room there
        return {xs, ys, NAN, NAN, false};
    const devaddr a = mtodev(xs, ys);
    const devaddr o = mtodev(0, 0);  // the origin of the device window
    const bool soft = p->softlt != 0;
    float ax = soft ? xs * dev_xsca + static_cast<float>(o.x) : static_cast<float>(a.x);
    float ay = soft ? ys * dev_ysca + static_cast<float>(o.y) : static_cast<float>(a.y);
    const cellsize c = cell();
    const float w = static_cast<float>(cells(s)) * c.w;
    labplace l{xs, ys, ax, ax + w, false};
    if (!(dev_xsca > 0 && dev_ysca > 0))
        return l;  // no device open: no screen to fit
    if (dev_turned) {
        // The text runs up the screen: it stays where it is put, and its
        // columns are those of the page's x.
        l.x0 = xs * dev_xsca;
        l.x1 = l.x0 + w;
        return l;
    }

    // The screen: xres + 1 columns and yres + 1 rows from the window origin.
    const devrow& row = dev_table()[dev_type];
    const auto ox = static_cast<float>(o.x), oy = static_cast<float>(o.y);
    const float right = ox + static_cast<float>(row.xres) + 1, top = oy + static_cast<float>(row.yres) + 1;
    if (fit1(ax, w, ox, right, dev_xsca, xs))
        l.x = xs;
    if (fit1(ay, c.h, oy, top, dev_ysca, ys))
        l.y = ys;
    l.x0 = ax;
    l.x1 = ax + w;
    // Where the stream leaves out the two lowest address bits, the terminal
    // keeps those of the last address, up to 3 units further right and up:
    // a text at the edge needs its own.
    if (!soft) {
        const auto bits = [](float v) { return static_cast<float>(static_cast<int32_t>(v) | 3); };
        l.exact = bits(ax) + w > right || bits(ay) + c.h > top;
    }
    return l;
}

// Axis labels and titles stay on the screen.
void mlabel(float x, float y, const char* s)
{
    const std::string a = ascii_letters(s);
    const labplace l = mfit(x, y, a.c_str());
    letter(l.x, l.y, a.c_str(), false, l.exact);
}

void dlabel(double x, double y, const char* s)
{
    newdplot();
    lastok = currok;
    currok = valid(static_cast<float>(x), static_cast<float>(y));
    if (!currok)
        return;
    const float mx = dtomx(x, y), my = dtomy(x, y);
    // Under a transformation a point may map outside the window: no text
    // is placed there.
    if (std::isfinite(mx) && std::isfinite(my) && (plot_glob->trans == 0 || in_window(mx, my)))
        mclabel(mx, my, s, true);
    else
        currok = 0;
}

void plabel(float fx, float fy, const char* s)
{
    const plotrec* p = plot_glob;
    dflush();
    mclabel(p->PXA + (p->PXZ - p->PXA) * fx, p->PYA + (p->PYZ - p->PYA) * fy, s, true);
}
