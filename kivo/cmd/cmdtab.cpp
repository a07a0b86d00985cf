// The command table: every keyword with its handler, the argument count
// shown by the help listing, and its help text, in listing order.
#include <cstdio>
#include <cstdlib>

#include "date.h"
#include "device.h"
#include "kivo.h"
#include "mapwerk.h"
#include "plot.h"
#include "store.h"

namespace {

void nop() {}

void file_h()
{
    run.file = aarg();
    run.frame_ = 1;
}

void dtos_h()
{
    printf("secs = %f\n", darg());
    exit(0);
}

// svert s r: label the y axis by scale s and force the height to r / s.
void svert_h()
{
    run.svert = static_cast<float>(narg());
    run.vert = static_cast<float>(narg()) / run.svert;
}

void charsiz_h()
{
    plot_glob->charxz = plot_glob->charyz = static_cast<float>(narg());
    repartxy();
}

// Screen part i of n, from the arguments or fixed.
template <void (*P)(int32_t, int32_t)>
void part()
{
    const int32_t i = iarg();
    P(i, iarg());
}

template <void (*P)(int32_t, int32_t), int32_t I, int32_t N>
void part_of()
{
    P(I, N);
}

// Which coordinates come from the input; every layout but y alone gets an
// x margin of 0.1.
template <int32_t X, int32_t Z>
void layout()
{
    run.xin = X;
    run.yin = 1;
    run.zin = Z;
    run.xmargin = X || Z ? 0.1f : 0.0f;
}

template <int32_t Type, int32_t Size>
void binary_in()
{
    run.in_type = Type;
    run.in_size = Size;
}

// A plot window edge in millimetres.
template <float plotrec::*M>
void pwin()
{
    pnum<M>();
    run.plotset = 1;
}

// A plot window edge as a fraction of the millimetre space as it is now.
template <float plotrec::*M, bool Y>
void fwin()
{
    const double f = narg();
    const float a = Y ? plot_glob->MYA : plot_glob->MXA;
    const float z = Y ? plot_glob->MYZ : plot_glob->MXZ;
    plot_glob->*M = static_cast<float>(a + f * (z - a));
    run.plotset = 1;
}

// A data space edge, marked as given so that auto-scaling keeps it.
template <float plotrec::*M, int32_t runstate::*IsSet>
void dnum()
{
    pnum<M>();
    run.*IsSet = 1;
}

// Queued drawing: x y word, or x0 y0 x1 y1, in coordinate space S.
template <int32_t S>
void qstring()
{
    const double x = narg();
    const double y = narg();
    new_string(x, y, aarg(), S);
}

template <void (*Q)(double, double, double, double, int32_t), int32_t S>
void qshape()
{
    const double x0 = narg();
    const double y0 = narg();
    const double x1 = narg();
    const double y1 = narg();
    Q(x0, y0, x1, y1, S);
}

// A slot of the map parameter vector, marked as set.
template <int32_t S>
void mappar()
{
    trans[S] = static_cast<float>(narg());
    settrans[S] = 1;
}

// The keywords of several arguments are their single keywords in order.
constexpr auto mill_h = seq<pnum<&plotrec::MXA>, pnum<&plotrec::MXZ>, pnum<&plotrec::MYA>, pnum<&plotrec::MYZ>>;
constexpr auto plot_h = seq<pwin<&plotrec::PXA>, pwin<&plotrec::PXZ>, pwin<&plotrec::PYA>, pwin<&plotrec::PYZ>>;
constexpr auto data_h = seq<dnum<&plotrec::DXA, &runstate::dxa_is_set>, dnum<&plotrec::DXZ, &runstate::dxz_is_set>,
                            dnum<&plotrec::DYA, &runstate::dya_is_set>, dnum<&plotrec::DYZ, &runstate::dyz_is_set>>;
constexpr auto frac_h = seq<fwin<&plotrec::PXA, false>, fwin<&plotrec::PXZ, false>, fwin<&plotrec::PYA, true>,
                            fwin<&plotrec::PYZ, true>>;
constexpr auto dscale_h = seq<num<&dsca_x0>, num<&dsca_y0>, num<&dsca_x1>, num<&dsca_y1>, num<&runstate::dscale_>>;
constexpr auto whole_h = seq<part_of<partx, 1, 1>, part_of<party, 1, 1>>;
constexpr auto resol_h = seq<plet<&plotrec::type, type_res>, pnum<&plotrec::resol>>;
constexpr auto xdate_h = seq<let<&runstate::xdate, 1>, plet<&plotrec::taxis, 1>, plet<&plotrec::tgrain, 1>>;
// A new device name resets every plot parameter to that device's defaults.
constexpr auto subdev_h = seq<pword<&plotrec::devnam>, pinit>;

// A transformation keyword: its number is that of the transformation of the
// same name, so a keyword that names none does not compile.
#define MAP_ROW(name, doc) {plet<&plotrec::trans, trans_number(name)>, 4, 0, name, doc}

}  // namespace

const cmdent cmd[] = {
    // Data handling, help and dates
    {let<&runstate::flip, 1>, 0, 0, "flip", "exchange x & y axes"},
    {let<&runstate::xmult, -1>, 0, 0, "xflip", "mult x values by -1"},
    {let<&runstate::ymult, -1>, 0, 0, "yflip", "mult y values by -1"},
    {prt_help, 0, 0, "help", "documentation help"},
    {tval<&runstate::begdate>, 1, 0, "from", "begin date"},
    {tval<&runstate::enddate>, 1, 0, "to", "end date"},
    {dtos_h, 1, 0, "dtos", "convert date to seconds from 1970"},
    {num<&runstate::numpts>, 1, 0, "numpts", "number of points"},
    {let<&runstate::label_, 1>, 0, 0, "label", "automatic labeling of plot"},
    {word<&drawopts::title_>, 1, 0, "title", "title of plot"},
    {let<&runstate::cat, 1>, 0, 0, "cat", "print out date values"},
    {let<&runstate::cat, 2>, 0, 0, "lcat", "print out date values in long form"},
    {num<&zone>, 1, 0, "zone", "time zone"},

    // Auto-scaling and centring
    {num<&runstate::horz>, 1, 0, "horz", "force horz width in data units"},
    {num<&runstate::vert>, 1, 0, "vert", "force vert hight in data units"},
    {let<&runstate::auto_, 1>, 0, 0, "auto", "auto-scaling (default)"},
    {let<&runstate::auto_, 0>, 0, 0, "noauto", "no auto-scaling"},
    {num<&runstate::xmargin>, 1, 0, "xmargin", "force x margin of plot inside box"},
    {num<&runstate::ymargin>, 1, 0, "ymargin", "force y margin of plot inside box"},
    {num<&runstate::svert>, 1, 0, "lvert", "label frame acc to this vert scale"},
    {svert_h, 2, 0, "svert", "set scale and scaled y axis max-min"},
    {num<&runstate::shorz>, 1, 0, "shorz", "label frame acc to this horz scale"},
    {let<&runstate::average, 1>, 0, 0, "average", "use avg for mid for auto-scaling"},
    {seq<num<&runstate::med_lo>, num<&runstate::med_hi>>, 2, 0, "median", "lo & hi range of median for centering"},
    {let<&runstate::ltsq, 1>, 0, 0, "ltsq", "draw linear least square fit of data"},

    // Files, run control and debugging
    {let<&pdebug, 1>, 0, 0, "pdebug", "turn on plot debug switch"},
    {file_h, 1, 0, "file", "plot data from file (default ascii)"},
    {file_h, 1, 0, "f", "abbrev of file"},
    {nop, 1, 0, ",", "delimitor (like 'file') forces action"},
    {num<&runstate::seek>, 1, 0, "seek", "seek to this byte before reading file"},
    {let<&runstate::dump, 1>, 0, 0, "dump", "print out plot tuning params"},
    {let<&debug, 1>, 0, 0, "debug", "turn in main debug flag"},
    {let<&Debug, 1>, 0, 0, "Debug", "turn in secondary Debug flag"},
    {let<&verbose, 1>, 0, 0, "verbose", "turn in verbose flag for debugging"},
    {let<&runstate::erase_, 1>, 0, 0, "erase", "erase screen before plot"},
    {let<&runstate::repro_, 1>, 0, 0, "repro", "make a hard copy after plot"},
    {let<&runstate::frame_, 1>, 0, 0, "frame", "draw a frame (default)"},
    {let<&runstate::frame_, 0>, 0, 0, "noframe", "do not draw a frame"},
    {num<&runstate::invl>, 1, 0, "invl", "time interval in seconds"},

    // Value scaling
    {num<&runstate::xmult>, 1, 0, "xmult", "multiply x values by number"},
    {num<&runstate::xadd>, 1, 0, "xadd", "add number to x values"},
    {num<&runstate::ymult>, 1, 0, "ymult", "multiply y values by number"},
    {num<&runstate::yadd>, 1, 0, "yadd", "add number to y values"},
    {num<&runstate::zmult>, 1, 0, "zmult", "multiply z values by number"},
    {num<&runstate::zadd>, 1, 0, "zadd", "add number to z values"},

    // Show, plot control and device stream
    {let<&runstate::show, 1>, 1, 0, "show", "show contents of bottle"},
    {let<&runstate::show, 1>, 1, 0, "s", "show contents of bottle"},
    {let<&runstate::noplot_, 1>, 0, 0, "noplot", "no plotting, just frame"},
    {seq<let<&runstate::noplot_, 1>, let<&runstate::frame_, 0>>, 0, 0, "nono", "no plot, no frame, no nothing"},
    {let<&runstate::slow, 1>, 0, 0, "slow", "suppress bot fast shortcut"},
    {let<&runstate::slow, 1>, 0, 0, "clip", "clip out of range lines to plot edge"},
    {inum<&devopts::fast>, 1, 0, "fast", "resolution for fast shortcut"},
    {inum<&devopts::padding>, 1, 0, "padding", "0=no tek padding, 1=old sys, 2=new"},
    {let<&drawopts::labhrs, 1>, 0, 0, "labhrs", "allow labeling of hours, min, etc."},

    // Screen parts
    {part<partx>, 2, 0, "partx", "plot on ith part of n parts of x area"},
    {part<party>, 2, 0, "party", "plot on ith part of n parts of y area"},
    {whole_h, 0, 0, "whole", "plot on whole screen area"},
    {part_of<partx, 1, 2>, 0, 0, "left", "plot on left   half (partx 1 2)"},
    {part_of<partx, 2, 2>, 0, 0, "right", "plot on right  half (partx 2 2)"},
    {part_of<party, 1, 2>, 0, 0, "bot", "plot on bottom half (party 1 2)"},
    {part_of<party, 2, 2>, 0, 0, "top", "plot on top    half (party 2 2)"},
    {part_of<party, 1, 3>, 0, 0, "bot3", "plot on bot   third (party 1 3)"},
    {part_of<party, 2, 3>, 0, 0, "mid3", "plot on mid   third (party 2 3)"},
    {part_of<party, 3, 3>, 0, 0, "top3", "plot on top   third (party 3 3)"},

    // Plot types
    {plet<&plotrec::type, type_nop>, 0, 0, "noconn", "no connecting of data"},
    {plet<&plotrec::type, type_con>, 0, 0, "connect", "plot data as connected lines"},
    {plet<&plotrec::type, type_pnt>, 0, 0, "point", "plot data as points"},
    {plet<&plotrec::type, type_bar>, 0, 0, "bar", "bar graph"},
    {plet<&plotrec::type, type_tic>, 0, 0, "tic", "tick (narror bar) graph"},
    {resol_h, 0, 0, "resol", "force resolution in mm for con plot"},
    {plet<&plotrec::type, type_wra>, 0, 0, "wrap", "wrap out of bounds data around"},
    {plet<&plotrec::type, type_noc>, 0, 0, "noclip", "plot data connected, no clipping"},

    // Input layout and input type
    {layout<0, 0>, 0, 0, "yin", "input are y values (default)"},
    {layout<1, 0>, 0, 0, "xy", "input are x,y pairs"},
    {layout<1, 1>, 0, 0, "xyz", "input are x,y,z tripples"},
    {layout<0, 1>, 0, 0, "yz_", "input are y, z pairs"},
    {xdate_h, 0, 0, "xdate", "interpret x values as dates eg 83j001"},
    {let<&runstate::ydate, 1>, 0, 0, "ydate", "interpret y values as dates"},
    {let<&runstate::zsymsiz, 1>, 0, 0, "zsymsiz", "use z values to vary symbol size"},
    {let<&runstate::zebar, 1>, 0, 0, "zebar", "use z values to plot error bars"},
    {let<&runstate::zstring, 1>, 0, 0, "zstring", "use z values as string to be plotted"},
    {let<&runstate::in_type, 1>, 0, 0, "ascii", "input is ascii (default)"},
    {seq<let<&runstate::in_type, 2>, plet<&plotrec::taxis, 1>>, 0, 0, "zaruri", "input is a bottle"},
    {binary_in<3, 1>, 0, 0, "char", "input is binary bytes data"},
    {binary_in<4, 4>, 0, 0, "int", "input is binary int data"},
    {binary_in<5, 4>, 0, 0, "long", "input is binary long data"},
    {binary_in<6, 4>, 0, 0, "float", "input is binary float data"},
    {binary_in<7, 8>, 0, 0, "double", "input is binary double data"},

    // Coordinate spaces
    {mill_h, 4, 0, "mill", "set physical millimeter space"},
    {plot_h, 4, 0, "plot", "set plot window in millimeters"},
    {data_h, 4, 0, "data", "set data space limits in data units"},
    {frac_h, 4, 0, "frac", "set plot window in fraction of screen"},
    {pnum<&plotrec::MXA>, 1, 0, "mxa", "set x minimum in physical space in mm"},
    {pnum<&plotrec::MXZ>, 1, 0, "mxz", "set x maximum in physical space in mm"},
    {pnum<&plotrec::MYA>, 1, 0, "mya", "set y minimum in physical space in mm"},
    {pnum<&plotrec::MYZ>, 1, 0, "myz", "set y maximum in physical space in mm"},
    {pwin<&plotrec::PXA>, 1, 0, "pxa", "set x minimum of plot space in mm"},
    {pwin<&plotrec::PXZ>, 1, 0, "pxz", "set x maximum of plot space in mm"},
    {pwin<&plotrec::PYA>, 1, 0, "pya", "set y minimum of plot space in mm"},
    {pwin<&plotrec::PYZ>, 1, 0, "pyz", "set y maximum of plot space in mm"},
    {fwin<&plotrec::PXA, false>, 1, 0, "fxa", "set x minimum of plot space as fractn"},
    {fwin<&plotrec::PXZ, false>, 1, 0, "fxz", "set x maximum of plot space as fractn"},
    {fwin<&plotrec::PYA, true>, 1, 0, "fya", "set y minimum of plot space as fractn"},
    {fwin<&plotrec::PYZ, true>, 1, 0, "fyz", "set y maximum of plot space as fractn"},
    {dnum<&plotrec::DXA, &runstate::dxa_is_set>, 1, 0, "dxa", "set x minimum of data space"},
    {dnum<&plotrec::DXZ, &runstate::dxz_is_set>, 1, 0, "dxz", "set x maximum of data space"},
    {dnum<&plotrec::DYA, &runstate::dya_is_set>, 1, 0, "dya", "set y minimum of data space"},
    {dnum<&plotrec::DYZ, &runstate::dyz_is_set>, 1, 0, "dyz", "set y maximum of data space"},
    {dnum<&plotrec::DXA, &runstate::dxa_is_set>, 1, 0, "xa", "set x minimum of data space"},
    {dnum<&plotrec::DXZ, &runstate::dxz_is_set>, 1, 0, "xz", "set x maximum of data space"},
    {dnum<&plotrec::DYA, &runstate::dya_is_set>, 1, 0, "ya", "set y minimum of data space"},
    {dnum<&plotrec::DYZ, &runstate::dyz_is_set>, 1, 0, "yz", "set y maximum of data space"},

    // Plot style and lettering
    {pnum<&plotrec::type>, 1, 0, "type", "set type of plot"},
    {pnum<&plotrec::color>, 1, 0, "color", "set color of plot"},
    {pnum<&plotrec::filltype>, 1, 0, "filltype", "area in-fill type (0=off)"},
    {pnum<&plotrec::linetype>, 1, 0, "linetype", "hardware line type"},
    {pnum<&plotrec::scale>, 1, 0, "scale", "redefine the milimeter"},
    {pnum<&plotrec::trans>, 1, 0, "trans", "transformation number"},
    {charsiz_h, 1, 0, "charsiz", "char size in mm"},
    {seq<pnum<&plotrec::charxz>, repartxy>, 1, 0, "charxz", "char size in x direction in mm"},
    {seq<pnum<&plotrec::charyz>, repartxy>, 1, 0, "charyz", "char size in y direction in mm"},
    {seq<pnum<&plotrec::chardx>, repartxy>, 1, 0, "chardx", "char adjust to ctr char in mm"},
    {seq<pnum<&plotrec::chardy>, repartxy>, 1, 0, "chardy", "char adjust to ctr char in mm"},
    {seq<pnum<&plotrec::ticsiz>, repartxy>, 1, 0, "ticsiz", "frame min tick size in mm"},
    {pnum<&plotrec::strgdx>, 1, 0, "strgdx", "translate string in x direction"},
    {pnum<&plotrec::strgdy>, 1, 0, "strgdy", "translate string in y direction"},
    {pnum<&plotrec::strgup>, 1, 0, "strgup", "plot strings upwards (no implemented)"},
    {plet<&plotrec::softlt, 1>, 0, 0, "softlet", "force software lettering"},
    {plet<&plotrec::softlt, 0>, 0, 0, "hardlet", "force hardware lettering"},
    {let<&runstate::ssoftlet, 1>, 0, 0, "ssoftlet", "force softlet for strings & symbols"},
    {pword<&plotrec::symbol>, 1, 0, "symbol", "draw a string a each point"},

    // Axes, time axis, missing value and bars
    {plet<&plotrec::bothax, 1111>, 0, 0, "oneax", "mark only lower and left axes"},
    {plet<&plotrec::bothax, 1133>, 0, 0, "bothax", "mark all sides of frame"},
    {plet<&plotrec::bothax, 3333>, 0, 0, "bothlab", "label all sides of frame"},
    {plet<&plotrec::bothax, 2121>, 0, 0, "rightlab", "label the y axis on the right side"},
    {plet<&plotrec::bothax, 1155>, 0, 0, "grid", "mark axes with grid"},
    {pnum<&plotrec::bothax>, 1, 0, "axcntl", "1=lo 2=hi 4=gr 7=xtic 77=y ... x ylab"},
    {pnum<&plotrec::ticsep>, 1, 0, "ticsep", "desired tick separation width"},
    {pnum<&plotrec::tticfac>, 1, 0, "tticfac", "time tick factor (obscure meaning)"},
    {plet<&plotrec::taxis, 0>, 0, 0, "naxis", "force a numerical x asis"},
    {plet<&plotrec::taxis, 1>, 0, 0, "taxis", "force a time x (t) axis"},
    {ptval<&plotrec::tbase>, 1, 0, "tbase", "map this time to data value 0"},
    {pnum<&plotrec::tgrain>, 1, 0, "tgrain", "1 unit data corres to n secs"},
    {pnum<&plotrec::usym>, 1, 0, "usym", "missing data value"},
    {pnum<&plotrec::barbase>, 1, 0, "barbase", "value in data units of bar graph base"},
    {pnum<&plotrec::ebarwid>, 1, 0, "ebarwid", "width in mm of error bar"},

    // Device and output
    {subdev_h, 1, 0, "subdev", "force name of sub device eg tek4010"},
    {subdev_h, 1, 0, "kivodev", "force name of sub device eg graphon"},
    {pword<&plotrec::outfile>, 1, 0, "outfile", "force output to this file"},
    {pnum<&plotrec::xchgxy>, 0, 0, "xchgxy", "exchange x & y on hardcopy device"},
    {pnum<&plotrec::window>, 1, 0, "window", "window if exists on device"},
    {let<&runstate::calib, 1>, 0, 0, "calib", "calibrate plotting device"},
    {word<&host>, 1, 0, "host", "host name to send plot"},
    {word<&server>, 1, 0, "server", "server name to send plot"},
    {let<&bin_out, 1>, 0, 0, "binary", "send to server in barary"},

    // Queued strings, lines and boxes
    {qstring<0>, 3, 0, "mstring", "x y string: place in mm   space"},
    {qstring<1>, 3, 0, "dstring", "x y string: place in data space"},
    {qstring<2>, 3, 0, "pstring", "x y string: place in part space"},
    {qshape<new_line, 0>, 4, 0, "mline", "x0,y0 x1,y1: draw line in mm   space"},
    {qshape<new_line, 1>, 4, 0, "dline", "x0,y0 x1,y1: draw line in data space"},
    {qshape<new_line, 2>, 4, 0, "pline", "x0,y0 x1,y1: draw line in part space"},
    {qshape<new_box, 0>, 4, 0, "mbox", "x0,y0 x1,y1: draw box  in mm   space"},
    {qshape<new_box, 1>, 4, 0, "dbox", "x0,y0 x1,y1: draw box  in data space"},
    {qshape<new_box, 2>, 4, 0, "pbox", "x0,y0 x1,y1: draw box  in part space"},

    // Transformations
    MAP_ROW("linlin", "linlin        projection"),
    MAP_ROW("linlog", "linlog        projection"),
    MAP_ROW("linln", "linln         projection"),
    MAP_ROW("loglin", "loglin        projection"),
    MAP_ROW("loglog", "loglog        projection"),
    MAP_ROW("logln", "logln         projection"),
    MAP_ROW("lnlin", "lnlin         projection"),
    MAP_ROW("lnlog", "lnlog         projection"),
    MAP_ROW("lnln", "lnln          projection"),
    MAP_ROW("polar", "polar     map projection"),
    MAP_ROW("npolar", "npolar    map projection"),
    MAP_ROW("wulff", "wulff     map projection"),
    MAP_ROW("schmidt", "schmidt   map projection"),
    MAP_ROW("mercator", "mercator  map projection"),
    MAP_ROW("miller", "miller    map projection"),
    MAP_ROW("transvers", "transvers map projection"),
    MAP_ROW("utm", "utm       map projection"),
    MAP_ROW("areaequal", "areaequal map projection"),
    MAP_ROW("distequal", "distequal map projection"),
    MAP_ROW("gnomonic", "gnomonic  map projection"),
    MAP_ROW("orthograp", "orthograp map projection"),
    MAP_ROW("perspect", "perspect  map projection"),
    MAP_ROW("stereo", "stereo    map projection"),
    MAP_ROW("lambert", "lambert   map projection"),
    MAP_ROW("ptolemy", "ptolemy   map projection"),
    MAP_ROW("kavraisky", "kavraisky map projection"),
    MAP_ROW("albers", "albers    map projection"),
    MAP_ROW("polyconic", "polyconic map projection"),
    MAP_ROW("sinusoida", "sinusoida map projection"),

    // Scale forcing and map parameters
    {let<&runstate::sscale_, 1>, 0, 0, "sscale", "show scale information"},
    {seq<num<&runstate::fscale_>, let<&runstate::escale_, 0>>, 1, 0, "ascale", "force absolute scale"},
    {seq<num<&runstate::fscale_>, let<&runstate::escale_, 1>>, 1, 0, "escale", "force earth scale scale for maps, etc"},
    {dscale_h, 5, 0, "dscale", "scale: x0,y0 -> x1,y1 = milli_dist"},
    {num<&runstate::xscale_>, 1, 0, "xscale", "force millimeter length of x axis"},
    {num<&runstate::yscale_>, 1, 0, "yscale", "force millimeter length of y axis"},
    {mappar<0>, 1, 0, "midlon", "mid longitude of map transformation"},
    {mappar<1>, 1, 0, "midlat", "mid latitude  of map transformation"},
    {mappar<2>, 1, 0, "lowpar", "lower standard parallel for maps"},
    {mappar<3>, 1, 0, "upppar", "upper standard parallel for maps"},
    {mappar<7>, 1, 0, "elevation", "ratio of elev of viewer to rad earth"},
};

const int32_t ncmd = sizeof cmd / sizeof cmd[0];
#undef MAP_ROW

static_assert(sizeof cmd / sizeof cmd[0] == 204);
