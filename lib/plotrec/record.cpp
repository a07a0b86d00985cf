// The plot parameter record, its setters and the debug flags.
#include "record.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

plotrec* plot_glob;
int32_t pdebug;
int32_t debug, Debug, verbose;

void Printf(const char* fmt, ...)
{
    if (!debug)
        return;
    va_list ap;
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
    fflush(stdout);
}

const char* const typename_[ntypes] = {"NOP", "CON", "PNT", "BAR", "TIC", "RES", "WRA", "NOC"};

const char* type_name(int32_t type) { return (type >= 0 && type < ntypes) ? typename_[type] : "???"; }

namespace {

// The record make_glob made, which drop_glob may free.
plotrec* made;

}  // namespace

void make_glob()
{
    if (plot_glob)
        return;
    plot_glob = made = static_cast<plotrec*>(calloc(1, sizeof(plotrec)));
    if (!plot_glob) {
        fprintf(stderr, "kivo: no storage for the plot parameters\n");
        exit(1);
    }
}

namespace {

void set4(float& a, float& z, float& b, float& y, float xa, float xz, float ya, float yz)
{
    a = xa;
    z = xz;
    b = ya;
    y = yz;
}

}  // namespace

void drop_glob()
{
    if (plot_glob && plot_glob == made) {
        free(made);
        made = nullptr;
    }
    plot_glob = nullptr;
}

void setmill(float xa, float xz, float ya, float yz)
{
    plotrec* p = plot_glob;
    set4(p->MXA, p->MXZ, p->MYA, p->MYZ, xa, xz, ya, yz);
}

void setplot(float xa, float xz, float ya, float yz)
{
    plotrec* p = plot_glob;
    set4(p->PXA, p->PXZ, p->PYA, p->PYZ, xa, xz, ya, yz);
}

void setdata(float xa, float xz, float ya, float yz)
{
    plotrec* p = plot_glob;
    set4(p->DXA, p->DXZ, p->DYA, p->DYZ, xa, xz, ya, yz);
}
