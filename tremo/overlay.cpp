// Where the printer overlay goes, its colour, and the stations drawn on it.
#include <cstdio>
#include <string>

#include "steps.h"
#include "tempnames.h"
#include "tremostat.h"

namespace {

// The station part of the overlay command, by representation.
const char* const station_names =
    " f %s/rts.%05d xyz     soft flip zstring data %8.3f %8.3f %8.3f %8.3f noframe     "
    "ticsep 40 color %1d noconn %s escale %f xchgxy %1d  charsiz 3 ";
const char* const station_triangles =
    " f %s/rts.%05d xy     soft flip symbol \\^ data %8.3f %8.3f %8.3f %8.3f noframe     "
    "ticsep 40 color %1d noconn %s escale %f xchgxy %1d  charsiz 3 ";

const char* const colour_reason = "The color must be between 1 and 8\n";

void line(answers& a, const char* s) { fprintf(a.out, "%s\n", s); }

// The whole answer line, without the blanks around it, so that a name may
// hold blanks.
std::string file_name(answers& a, const char* prompt)
{
    for (;;) {
        const std::string l = ask_line(a, prompt);
        const size_t b = l.find_first_not_of(" \t");
        if (b != std::string::npos)
            return l.substr(b, l.find_last_not_of(" \t") - b + 1);
        fputs("The overlay file needs a name\n", a.out);
    }
}

}  // namespace

void ask_overlay_output(answers& a, run_state& run, plot_params& p)
{
    line(a, "\nEnter File Name for Printer Overlay ");
    p.overlay = file_name(a, "    (Will Create A File with Given Name) : ");
    p.povcol = ask_in_range(a, "Enter Number of Color for Plot (1-8): ", 1, 8, colour_reason);
    line(a, "Station Names");
    line(a, " 1. No Station Names for Plot");
    line(a, " 2. Station Names Included in Earthquake File");
    const int need = ask_int(a, "Enter Number for Station Name Requirement: ");
    run.stations = {};
    if (need != 2)
        return;
    line(a, "Station Representation");
    line(a, " 1. Station Name Appears On Plot");
    line(a, " 2. Triangle Plotted for Stations");
    const int rep = ask_int(a, "Enter Number for Plotting Stations: ");
    const int colour = ask_in_range(a, "Enter Color for Stations (1-8): ", 1, 8, colour_reason);
    p.stations = true;
    p.station_form = rep;
    p.station_colour = colour;
    const int n = tremostat(p.fname, station_file(run.dir, run.pid), rep - 1, a.out);
    if (n <= 0 || (rep != 1 && rep != 2))
        return;
    run.stations = build(rep == 1 ? station_names : station_triangles,
                         {lit(run.dir), run.pid, -p.maxlon, -p.minlon, p.minlat, p.maxlat, colour, code(p.project),
                          p.poscale, p.prot});
}
