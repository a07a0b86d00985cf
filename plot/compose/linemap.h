// The maps of a line from data to device addresses: data space to
// millimetres without a transformation (linmap), millimetres to the device
// (devmap), and both together for a run of points on a line under way, as
// dcont_run sends them (linemapper). The maps are values taken on the
// drawing thread, so that other threads may map points with them while
// the drawing state is left alone.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "devcoord.h"
#include "record.h"

// Data space to millimetres without a transformation, with the data box and
// the missing value.
struct linmap {
    float usym, dxa, dxz, dya, dyz, pxa, pya, sx, sy;

    explicit linmap(const plotrec* p)
        : usym(p->usym), dxa(p->DXA), dxz(p->DXZ), dya(p->DYA), dyz(p->DYZ), pxa(p->PXA), pya(p->PYA),
          sx((p->PXZ - p->PXA) / (p->DXZ - p->DXA)), sy((p->PYZ - p->PYA) / (p->DYZ - p->DYA))
    {
    }

    double mapx(double x) const { return pxa + (x - dxa) * sx; }
    double mapy(double y) const { return pya + (y - dya) * sy; }

    // For each of the n points its millimetre position, and whether it is
    // valid with a finite image; whether all are. Without a branch, so that
    // the compiler may map several points at a time.
    [[gnu::always_inline]] bool operator()(const float* xs, const float* ys, int32_t n, float* mx, float* my,
                                           int32_t* ok) const
    {
        int32_t all = -1;
        for (int32_t k = 0; k < n; k++) {
            const float fx = xs[k], fy = ys[k];
            const double x = mapx(fx), y = mapy(fy);
            const int32_t in = -static_cast<int32_t>((fx != usym) & (fy != usym) & (dxa <= fx) & (fx <= dxz) &
                                                     (dya <= fy) & (fy <= dyz) & (std::fabs(x) <= DBL_MAX) &
                                                     (std::fabs(y) <= DBL_MAX));
            mx[k] = static_cast<float>(x);
            my[k] = static_cast<float>(y);
            ok[k] = in;
            all &= in;
        }
        return all != 0;
    }
};

// The device address of a millimetre position: scaled, moved by the offset
// of the device window (window values outside 0..3 count as window 0) and
// truncated. On a turned device the page's x goes up the screen and its y
// from the page's foot, at device x `foot`, to the left.
struct addr {
    int32_t x, y;
};
struct devmap {
    float sx, sy, ox, oy, foot;
    bool turned;
    template <bool Turned>
    [[gnu::always_inline]] addr at(float x, float y) const
    {
        if constexpr (Turned)
            return {to_dev(foot - y * sy + ox), to_dev(x * sx + oy)};
        else
            return {to_dev(x * sx + ox), to_dev(y * sy + oy)};
    }
    [[gnu::always_inline]] addr operator()(float x, float y) const { return turned ? at<true>(x, y) : at<false>(x, y); }

    // The addresses of those of the n positions that have a finite value,
    // in order; their count. Positions are nearly always finite: then they
    // are mapped in a loop without a branch.
    template <bool Turned>
    [[gnu::always_inline]] int32_t addresses(const float* x, const float* y, int32_t n, int32_t* ax, int32_t* ay) const
    {
        bool finite = true;
        for (int32_t k = 0; k < n; k++) {
            finite &= std::fabs(x[k]) <= FLT_MAX;
            finite &= std::fabs(y[k]) <= FLT_MAX;
        }
        if (finite) {
            for (int32_t k = 0; k < n; k++) {
                const addr a = at<Turned>(x[k], y[k]);
                ax[k] = a.x;
                ay[k] = a.y;
            }
            return n;
        }
        int32_t m = 0;
        for (int32_t k = 0; k < n; k++)
            if (std::isfinite(x[k]) && std::isfinite(y[k])) {
                const addr a = at<Turned>(x[k], y[k]);
                ax[m] = a.x;
                ay[m] = a.y;
                m++;
            }
        return m;
    }
};
// The map of the plot's device and window.
devmap current_map();

// A run of points of a line under way, mapped as dcont_run maps them.
struct linemapper {
    linmap data;
    devmap dev;

    // The device addresses (ax, ay) of the n points that dcont_run sends as
    // segments of a line under way, and their count in m: a point whose
    // millimetre position is not finite has no address and is left out, as
    // mcont leaves it out. False, with m undefined, when a point is not
    // valid with a finite image: then the line does not go on with it.
    bool operator()(const float* x, const float* y, int32_t n, int32_t* ax, int32_t* ay, int32_t& m) const;
};

// The mapper of the plot's line, on a plot without a transformation.
std::optional<linemapper> line_mapper();

// Whether the line is under way: the next valid points with a finite image
// are segments from the last one (dcont_run sends them together).
bool line_under_way();

// The state of the line after points sent as linemapper gave them, the
// last of them (x, y).
void line_ran_to(float x, float y);
