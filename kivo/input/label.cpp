// The automatic plot label of the keyword label: the data limits, or on a
// time axis the file name with the begin and end times.
#include <cstring>

#include "date.h"
#include "input.h"
#include "plot.h"

char labstrg[labstrg_size];

namespace {

// Appends s to labstrg, cutting it at the end of the buffer.
void append(const char* s)
{
    const size_t n = strlen(labstrg);
    snprintf(labstrg + n, sizeof labstrg - n, "%s", s);
}

// A time in the current date form; a time at midnight shows the date alone.
void append_time(double t)
{
    char buf[40] = "";  // dtoa leaves it as it was for an unknown form
    const char* s = dtoa(t, buf);
    if (strncmp(s, "00:00 ", 6) == 0)
        s += 6;
    append(s);
}

}  // namespace

const char* make_label()
{
    const plotrec* g = plot_glob;
    if (g->taxis == 0) {
        snprintf(labstrg, sizeof labstrg, "%g %g %g %g", g->DXA, g->DXZ, g->DYA, g->DYZ);
        return labstrg;
    }
    if (run.begdate == 0)
        run.begdate = g->DXA;
    if (run.enddate == 0)
        run.enddate = g->DXZ;
    labstrg[0] = '\0';
    append(run.file ? run.file : "");
    append(": ");
    append_time(run.begdate);
    append(" - ");
    append_time(run.enddate);
    return labstrg;
}
