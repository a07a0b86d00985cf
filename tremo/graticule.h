// The printer overlay's graticule: ticks on the map's four edges and labels
// in degrees with a hemisphere letter under its foot and left of its west
// edge, at a step that gives each side at least three of them.
#pragma once

#include <string>
#include <vector>

#include "cmdline.h"
#include "params.h"

// v degrees with the given decimals and the letter of its side of 0: pos
// above 0, neg below; none at 0, nor on a longitude of 180 degrees.
// Longitudes are taken into -180..180 first.
std::string degrees(double v, int decimals, char pos, char neg, bool longitude);

// The labelled values of a side from lo to hi: the multiples of the
// largest step that has three of them there (or of the finest step), and
// the decimals that step needs.
struct graticule_marks {
    double step;
    int decimals;
    std::vector<double> at;
};
graticule_marks marks_between(double lo, double hi);

// The plot cycles that draw the graticule of plot p's map, each with the
// map's data space, projection, scale and turn, so that kivo puts every
// mark where the map has its place.
cmdline graticule(const plot_params& p);
