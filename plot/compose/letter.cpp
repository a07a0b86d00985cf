// Lettering in any space: terminal characters, or the stroke font scaled
// to the character cell and optionally centred on its position.
#include <cmath>
#include <cstdio>
#include <cstring>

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

void mclabel(float x, float y, const char* s, bool centred)
{
    const plotrec* p = plot_glob;
    const float xs = x + p->chardx, ys = y + p->chardy;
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
    mmove(xs, ys);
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

void mlabel(float x, float y, const char* s) { mclabel(x, y, s, false); }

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
