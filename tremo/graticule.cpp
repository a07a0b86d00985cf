// The printer overlay's graticule, drawn by kivo as queued lines and
// strings in plot cycles of their own after the map's: one for the labels
// under the foot, one for each length of the labels left of the west edge
// (right-aligned there), and one for the ticks. Each cycle gives the map's
// data space, projection, scale and turn, and a title (of one blank) as
// the map's cycle has one, so that its plot window and with it the map
// come out the same.
#include "graticule.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Label steps in degrees, coarsest first.
constexpr double steps[] = {10, 5, 2, 1, 0.5, 0.25, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001};
constexpr int least_marks = 3;
constexpr size_t most_marks = 100;  // beyond it the bounds are no map's

// Kilometres per degree of a great circle of kivo's earth, whose radius
// its scale forcing takes as 6378.163 km.
constexpr double km_per_degree = 6378.163 * M_PI / 180;

constexpr double tick_mm = 1.5;     // ticks point inwards from the edges
constexpr double largest_cell = 3;  // mm, the letters of the station names

std::string printed(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* f, ...)
{
    char b[256];
    va_list ap;
    va_start(ap, f);
    vsnprintf(b, sizeof b, f, ap);
    va_end(ap);
    return b;
}

// A bound as kivo reads it: the map's data keyword gives it with three
// decimals.
double as_given(float v) { return atof(printed("%.3f", static_cast<double>(v)).c_str()); }

// A place on the map as a data coordinate of kivo's: three decimals, which
// every multiple of a step needs and which keeps a place on an edge the
// value of that edge.
std::string place(double v) { return printed(" %.3f", v); }

struct label {
    double x, y;  // data coordinates: minus degrees west, degrees north
    std::string text;
};

size_t longest(const std::vector<label>& v)
{
    size_t n = 0;
    for (const label& l : v)
        n = std::max(n, l.text.size());
    return n;
}

}  // namespace

std::string degrees(double v, int decimals, char pos, char neg, bool longitude)
{
    if (longitude)
        v = std::remainder(v, 360.0);
    const std::string s = printed("%.*f", decimals, std::fabs(v));
    // The letter goes by the value as it is written.
    const double shown = atof(s.c_str());
    if (shown == 0 || (longitude && shown == 180))
        return s;
    return s + (v > 0 ? pos : neg);
}

graticule_marks marks_between(double lo, double hi)
{
    graticule_marks m{steps[std::size(steps) - 1], 3, {}};
    if (!(lo < hi) || !std::isfinite(hi - lo))
        return m;
    for (const double s : steps) {
        const double k0 = std::ceil(lo / s - 1e-6), k1 = std::floor(hi / s + 1e-6);
        if (k1 - k0 + 1 < least_marks && s != m.step)
            continue;
        if (k1 - k0 + 1 > static_cast<double>(most_marks))
            return m;
        m.step = s;
        m.decimals = s >= 0.01 ? 2 : 3;
        // A multiple that is an edge but for the rounding is that edge.
        for (double k = k0; k <= k1; k++) {
            const double v = k * s;
            m.at.push_back(std::abs(v - lo) < 1e-6 * s ? lo : std::abs(v - hi) < 1e-6 * s ? hi : std::clamp(v, lo, hi));
        }
        return m;
    }
    return m;
}

cmdline graticule(const plot_params& p)
{
    // The map's bounds: north, and west as kivo's x, minus degrees west.
    const double south = as_given(p.minlat), north = as_given(p.maxlat);
    const double left = as_given(-p.maxlon), right = as_given(-p.minlon);
    const graticule_marks lats = marks_between(south, north), lons = marks_between(-right, -left);
    std::vector<label> foot, side;
    for (const double w : lons.at)
        foot.push_back({-w, south, degrees(w, lons.decimals, 'W', 'E', true)});
    for (const double n : lats.at)
        side.push_back({left, n, degrees(n, lats.decimals, 'N', 'S', false)});
    if (foot.empty() && side.empty())
        return {};

    // Letters as large as the gaps between the labels allow.
    const double mm_per_degree = km_per_degree * 1e6 / p.poscale;
    const double coslat = std::cos((south + north) / 2 * M_PI / 180);
    double cell = largest_cell;
    if (!foot.empty())
        cell = std::min(cell, lons.step * mm_per_degree * coslat / (static_cast<double>(longest(foot)) + 2));
    if (!side.empty())
        cell = std::min(cell, lats.step * mm_per_degree / 2);
    if (!(cell > 0))
        cell = largest_cell;  // a scale that gives no size

    const std::string map = printed(" data %.3f %.3f %.3f %.3f %s escale %f xchgxy %1d", -p.maxlon, -p.minlon, p.minlat,
                                    p.maxlat, p.project.c_str(), p.poscale, p.prot);
    // A centred string moves by strgdx and strgdy cells.
    auto cycle = [&](double dx, double dy) {
        return printed(" , fast 1 charsiz %.3g strgdx %.1f strgdy %.1f title \" \"", cell, dx, dy) + map;
    };
    auto strings = [](const std::vector<label>& v) {
        std::string s;
        for (const label& l : v)
            s += " dstring" + place(l.x) + place(l.y) + " " + l.text;
        return s;
    };

    std::string text;
    // Under the foot, centred on the meridian, their tops 0.6 cells down.
    if (!foot.empty())
        text += cycle(0, -1) + strings(foot);
    // Left of the west edge, ending half a cell before it: a cycle for each
    // length of label.
    std::map<size_t, std::vector<label>> by_length;
    for (const label& l : side)
        by_length[l.text.size()].push_back(l);
    for (const auto& [n, v] : by_length)
        text += cycle(-0.5 * static_cast<double>(n) - 0.4, 0) + strings(v);

    // The ticks, tick_mm long on the map, at the labelled places inside the
    // edges. Their cycle comes last and puts the strings' offsets back to
    // 0 for the station names and triangles that may follow.
    const double ground = tick_mm * p.poscale / 1e6 / km_per_degree;
    const bool scaled = ground > 0 && std::isfinite(ground);
    const double dn = std::min(scaled ? ground : 0.05 * (north - south), 0.1 * (north - south));
    const double dw = std::min(scaled ? ground / coslat : 0.05 * (right - left), 0.1 * (right - left));
    text += cycle(0, 0);
    for (const label& l : foot)
        if (l.x > left && l.x < right)
            text += " dline" + place(l.x) + place(south) + place(l.x) + printed(" %.5f", south + dn) + " dline" +
                    place(l.x) + place(north) + place(l.x) + printed(" %.5f", north - dn);
    for (const label& l : side)
        if (l.y > south && l.y < north)
            text += " dline" + place(left) + place(l.y) + printed(" %.5f", left + dw) + place(l.y) + " dline" +
                    place(right) + place(l.y) + printed(" %.5f", right - dw) + place(l.y);
    return build("%s", {code(text)});
}
