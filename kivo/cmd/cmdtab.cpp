// The command table: every keyword with its handler and its help text, in
// listing order. The help listing shows the count of arguments the handler
// takes, except in the shown_as rows, whose count is a display value.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "date.h"
#include "device.h"
#include "kivo.h"
#include "mapwerk.h"
#include "plot.h"
#include "store.h"

namespace {

// The delimiter "," does its work in the main loop, before its handler runs.
struct nop {
    static constexpr int32_t takes = 0;
    static void handle() {}
};

// help [keyword...]: the words after it are keywords that prt_help reads
// itself, up to the end of the line, and then ends the program; it has no
// count of its own.
struct help_h {
    static constexpr int32_t takes = 0;
    static void handle() { prt_help(); }
};

struct file_h {
    static constexpr int32_t takes = 1;
    static void handle()
    {
        run.file = aarg();
        run.frame_ = 1;
    }
};

struct dtos_h {
    static constexpr int32_t takes = 1;
    static void handle()
    {
        printf("secs = %f\n", darg());
        exit(0);
    }
};

// svert s r: label the y axis by scale s and force the height to r / s.
struct svert_h {
    static constexpr int32_t takes = 2;
    static void handle()
    {
        run.svert = static_cast<float>(narg());
        run.vert = static_cast<float>(narg()) / run.svert;
    }
};

struct charsiz_h {
    static constexpr int32_t takes = 1;
    static void handle()
    {
        plot_glob->charxz = plot_glob->charyz = static_cast<float>(narg());
        repartxy();
    }
};

// Screen part i of n, from the arguments or fixed.
template <void (*P)(int32_t, int32_t)>
struct part {
    static constexpr int32_t takes = 2;
    static void handle()
    {
        const int32_t i = iarg();
        P(i, iarg());
    }
};

template <void (*P)(int32_t, int32_t), int32_t I, int32_t N>
struct part_of {
    static constexpr int32_t takes = 0;
    static void handle() { P(I, N); }
};

// Which coordinates come from the input; every layout but y alone gets an
// x margin of 0.1.
template <int32_t X, int32_t Z>
struct layout {
    static constexpr int32_t takes = 0;
    static void handle()
    {
        run.xin = X;
        run.yin = 1;
        run.zin = Z;
        run.xmargin = X || Z ? 0.1f : 0.0f;
    }
};

template <int32_t Type, int32_t Size>
using binary_in = seq<let<&runstate::in_type, Type>, let<&runstate::in_size, Size>>;

// A plot window edge in millimetres.
template <float plotrec::*M>
using pwin = seq<pnum<M>, let<&runstate::plotset, 1>>;

// A plot window edge as a fraction of the millimetre space as it is now.
template <float plotrec::*M, bool Y>
struct fwin {
    static constexpr int32_t takes = 1;
    static void handle()
    {
        const double f = narg();
        const float a = Y ? plot_glob->MYA : plot_glob->MXA;
        const float z = Y ? plot_glob->MYZ : plot_glob->MXZ;
        plot_glob->*M = static_cast<float>(a + f * (z - a));
        run.plotset = 1;
    }
};

// A data space edge, marked as given so that auto-scaling keeps it.
template <float plotrec::*M, int32_t runstate::*IsSet>
using dnum = seq<pnum<M>, let<IsSet, 1>>;

// Queued drawing: x y word, or x0 y0 x1 y1, in coordinate space S.
template <int32_t S>
struct qstring {
    static constexpr int32_t takes = 3;
    static void handle()
    {
        const double x = narg();
        const double y = narg();
        new_string(x, y, aarg(), S);
    }
};

template <void (*Q)(double, double, double, double, int32_t), int32_t S>
struct qshape {
    static constexpr int32_t takes = 4;
    static void handle()
    {
        const double x0 = narg();
        const double y0 = narg();
        const double x1 = narg();
        const double y1 = narg();
        Q(x0, y0, x1, y1, S);
    }
};

// A slot of the map parameter vector, marked as set.
template <int32_t S>
struct mappar {
    static constexpr int32_t takes = 1;
    static void handle()
    {
        trans[S] = static_cast<float>(narg());
        settrans[S] = 1;
    }
};

// xchgxy n: a number other than 0 turns the picture a quarter turn on the
// device. Turning it, or back, exchanges the millimetre space's axes, so
// that the page keeps the device's millimetres.
struct xchgxy_h {
    static constexpr int32_t takes = 1;
    static void handle()
    {
        plotrec* p = plot_glob;
        const bool was = p->xchgxy != 0;
        put(p->xchgxy, narg());
        if ((p->xchgxy != 0) != was) {
            std::swap(p->MXA, p->MYA);
            std::swap(p->MXZ, p->MYZ);
        }
    }
};

// The keywords of several arguments are their single keywords in order.
using mill_h = seq<pnum<&plotrec::MXA>, pnum<&plotrec::MXZ>, pnum<&plotrec::MYA>, pnum<&plotrec::MYZ>>;
using plot_h = seq<pwin<&plotrec::PXA>, pwin<&plotrec::PXZ>, pwin<&plotrec::PYA>, pwin<&plotrec::PYZ>>;
using data_h = seq<dnum<&plotrec::DXA, &runstate::dxa_is_set>, dnum<&plotrec::DXZ, &runstate::dxz_is_set>,
                   dnum<&plotrec::DYA, &runstate::dya_is_set>, dnum<&plotrec::DYZ, &runstate::dyz_is_set>>;
using frac_h =
    seq<fwin<&plotrec::PXA, false>, fwin<&plotrec::PXZ, false>, fwin<&plotrec::PYA, true>, fwin<&plotrec::PYZ, true>>;
using dscale_h = seq<num<&dsca_x0>, num<&dsca_y0>, num<&dsca_x1>, num<&dsca_y1>, num<&runstate::dscale_>>;
using whole_h = seq<part_of<partx, 1, 1>, part_of<party, 1, 1>>;
using resol_h = seq<plet<&plotrec::type, type_res>, pnum<&plotrec::resol>>;
using xdate_h = seq<let<&runstate::xdate, 1>, plet<&plotrec::taxis, 1>, plet<&plotrec::tgrain, 1>>;
// A new device name resets every plot parameter to that device's defaults.
using subdev_h = seq<pword<&plotrec::devnam>, call<pinit>>;

// A transformation keyword: its number is that of the transformation of the
// same name, so a keyword that names none does not compile. The listing
// shows 4 arguments, although the keyword takes none.
#define MAP_ROW(name, doc) shown_as<4, plet<&plotrec::trans, trans_number(name)>>(name, doc)

}  // namespace

const cmdent cmd[] = {
    // Data handling, help and dates
    row<let<&runstate::flip, 1>>("flip", "exchange x & y axes"),
    row<let<&runstate::xmult, -1>>("xflip", "mult x values by -1"),
    row<let<&runstate::ymult, -1>>("yflip", "mult y values by -1"),
    row<help_h>("help", "documentation help"),
    row<tval<&runstate::begdate>>("from", "begin date"),
    row<tval<&runstate::enddate>>("to", "end date"),
    row<dtos_h>("dtos", "convert date to seconds from 1970"),
    row<num<&runstate::numpts>>("numpts", "number of points"),
    row<let<&runstate::label_, 1>>("label", "automatic labeling of plot"),
    row<word<&drawopts::title_>>("title", "title of plot"),
    row<let<&runstate::cat, 1>>("cat", "print out date values"),
    row<let<&runstate::cat, 2>>("lcat", "print out date values in long form"),
    row<num<&zone>>("zone", "time zone"),

    // Auto-scaling and centring
    row<num<&runstate::horz>>("horz", "force horz width in data units"),
    row<num<&runstate::vert>>("vert", "force vert hight in data units"),
    row<let<&runstate::auto_, 1>>("auto", "auto-scaling (default)"),
    row<let<&runstate::auto_, 0>>("noauto", "no auto-scaling"),
    row<num<&runstate::xmargin>>("xmargin", "force x margin of plot inside box"),
    row<num<&runstate::ymargin>>("ymargin", "force y margin of plot inside box"),
    row<num<&runstate::svert>>("lvert", "label frame acc to this vert scale"),
    row<svert_h>("svert", "set scale and scaled y axis max-min"),
    row<num<&runstate::shorz>>("shorz", "label frame acc to this horz scale"),
    row<let<&runstate::average, 1>>("average", "use avg for mid for auto-scaling"),
    row<seq<num<&runstate::med_lo>, num<&runstate::med_hi>>>("median", "lo & hi range of median for centering"),
    row<let<&runstate::ltsq, 1>>("ltsq", "draw linear least square fit of data"),

    // Files, run control and debugging
    row<let<&pdebug, 1>>("pdebug", "turn on plot debug switch"),
    row<file_h>("file", "plot data from file (default ascii)"),
    row<file_h>("f", "abbrev of file"),
    shown_as<1, nop>(",", "delimitor (like 'file') forces action"),
    row<num<&runstate::seek>>("seek", "seek to this byte before reading file"),
    row<let<&runstate::dump, 1>>("dump", "print out plot tuning params"),
    row<let<&debug, 1>>("debug", "turn in main debug flag"),
    row<let<&Debug, 1>>("Debug", "turn in secondary Debug flag"),
    row<let<&verbose, 1>>("verbose", "turn in verbose flag for debugging"),
    row<let<&runstate::erase_, 1>>("erase", "erase screen before plot"),
    row<let<&runstate::repro_, 1>>("repro", "make a hard copy after plot"),
    row<let<&runstate::frame_, 1>>("frame", "draw a frame (default)"),
    row<let<&runstate::frame_, 0>>("noframe", "do not draw a frame"),
    row<num<&runstate::invl>>("invl", "time interval in seconds"),

    // Value scaling
    row<num<&runstate::xmult>>("xmult", "multiply x values by number"),
    row<num<&runstate::xadd>>("xadd", "add number to x values"),
    row<num<&runstate::ymult>>("ymult", "multiply y values by number"),
    row<num<&runstate::yadd>>("yadd", "add number to y values"),
    row<num<&runstate::zmult>>("zmult", "multiply z values by number"),
    row<num<&runstate::zadd>>("zadd", "add number to z values"),

    // Show, plot control and device stream
    shown_as<1, let<&runstate::show, 1>>("show", "show contents of bottle"),
    shown_as<1, let<&runstate::show, 1>>("s", "show contents of bottle"),
    row<let<&runstate::noplot_, 1>>("noplot", "no plotting, just frame"),
    row<seq<let<&runstate::noplot_, 1>, let<&runstate::frame_, 0>>>("nono", "no plot, no frame, no nothing"),
    row<let<&runstate::slow, 1>>("slow", "suppress bot fast shortcut"),
    row<let<&runstate::slow, 1>>("clip", "clip out of range lines to plot edge"),
    row<inum<&devopts::fast>>("fast", "resolution for fast shortcut"),
    row<inum<&devopts::padding>>("padding", "0=no tek padding, 1=old sys, 2=new"),
    row<let<&drawopts::labhrs, 1>>("labhrs", "allow labeling of hours, min, etc."),

    // Screen parts
    row<part<partx>>("partx", "plot on ith part of n parts of x area"),
    row<part<party>>("party", "plot on ith part of n parts of y area"),
    row<whole_h>("whole", "plot on whole screen area"),
    row<part_of<partx, 1, 2>>("left", "plot on left   half (partx 1 2)"),
    row<part_of<partx, 2, 2>>("right", "plot on right  half (partx 2 2)"),
    row<part_of<party, 1, 2>>("bot", "plot on bottom half (party 1 2)"),
    row<part_of<party, 2, 2>>("top", "plot on top    half (party 2 2)"),
    row<part_of<party, 1, 3>>("bot3", "plot on bot   third (party 1 3)"),
    row<part_of<party, 2, 3>>("mid3", "plot on mid   third (party 2 3)"),
    row<part_of<party, 3, 3>>("top3", "plot on top   third (party 3 3)"),

    // Plot types
    row<plet<&plotrec::type, type_nop>>("noconn", "no connecting of data"),
    row<plet<&plotrec::type, type_con>>("connect", "plot data as connected lines"),
    row<plet<&plotrec::type, type_pnt>>("point", "plot data as points"),
    row<plet<&plotrec::type, type_bar>>("bar", "bar graph"),
    row<plet<&plotrec::type, type_tic>>("tic", "tick (narror bar) graph"),
    shown_as<0, resol_h>("resol", "force resolution in mm for con plot"),
    row<plet<&plotrec::type, type_wra>>("wrap", "wrap out of bounds data around"),
    row<plet<&plotrec::type, type_noc>>("noclip", "plot data connected, no clipping"),

    // Input layout and input type
    row<layout<0, 0>>("yin", "input are y values (default)"),
    row<layout<1, 0>>("xy", "input are x,y pairs"),
    row<layout<1, 1>>("xyz", "input are x,y,z tripples"),
    row<layout<0, 1>>("yz_", "input are y, z pairs"),
    row<xdate_h>("xdate", "interpret x values as dates eg 83j001"),
    row<let<&runstate::ydate, 1>>("ydate", "interpret y values as dates"),
    row<let<&runstate::zsymsiz, 1>>("zsymsiz", "use z values to vary symbol size"),
    row<let<&runstate::zebar, 1>>("zebar", "use z values to plot error bars"),
    row<let<&runstate::zstring, 1>>("zstring", "use z values as string to be plotted"),
    row<let<&runstate::in_type, 1>>("ascii", "input is ascii (default)"),
    row<seq<let<&runstate::in_type, 2>, plet<&plotrec::taxis, 1>>>("zaruri", "input is a bottle"),
    row<binary_in<3, 1>>("char", "input is binary bytes data"),
    row<binary_in<4, 4>>("int", "input is binary int data"),
    row<binary_in<5, 4>>("long", "input is binary long data"),
    row<binary_in<6, 4>>("float", "input is binary float data"),
    row<binary_in<7, 8>>("double", "input is binary double data"),

    // Coordinate spaces
    row<mill_h>("mill", "set physical millimeter space"),
    row<plot_h>("plot", "set plot window in millimeters"),
    row<data_h>("data", "set data space limits in data units"),
    row<frac_h>("frac", "set plot window in fraction of screen"),
    row<pnum<&plotrec::MXA>>("mxa", "set x minimum in physical space in mm"),
    row<pnum<&plotrec::MXZ>>("mxz", "set x maximum in physical space in mm"),
    row<pnum<&plotrec::MYA>>("mya", "set y minimum in physical space in mm"),
    row<pnum<&plotrec::MYZ>>("myz", "set y maximum in physical space in mm"),
    row<pwin<&plotrec::PXA>>("pxa", "set x minimum of plot space in mm"),
    row<pwin<&plotrec::PXZ>>("pxz", "set x maximum of plot space in mm"),
    row<pwin<&plotrec::PYA>>("pya", "set y minimum of plot space in mm"),
    row<pwin<&plotrec::PYZ>>("pyz", "set y maximum of plot space in mm"),
    row<fwin<&plotrec::PXA, false>>("fxa", "set x minimum of plot space as fractn"),
    row<fwin<&plotrec::PXZ, false>>("fxz", "set x maximum of plot space as fractn"),
    row<fwin<&plotrec::PYA, true>>("fya", "set y minimum of plot space as fractn"),
    row<fwin<&plotrec::PYZ, true>>("fyz", "set y maximum of plot space as fractn"),
    row<dnum<&plotrec::DXA, &runstate::dxa_is_set>>("dxa", "set x minimum of data space"),
    row<dnum<&plotrec::DXZ, &runstate::dxz_is_set>>("dxz", "set x maximum of data space"),
    row<dnum<&plotrec::DYA, &runstate::dya_is_set>>("dya", "set y minimum of data space"),
    row<dnum<&plotrec::DYZ, &runstate::dyz_is_set>>("dyz", "set y maximum of data space"),
    row<dnum<&plotrec::DXA, &runstate::dxa_is_set>>("xa", "set x minimum of data space"),
    row<dnum<&plotrec::DXZ, &runstate::dxz_is_set>>("xz", "set x maximum of data space"),
    row<dnum<&plotrec::DYA, &runstate::dya_is_set>>("ya", "set y minimum of data space"),
    row<dnum<&plotrec::DYZ, &runstate::dyz_is_set>>("yz", "set y maximum of data space"),

    // Plot style and lettering
    row<pnum<&plotrec::type>>("type", "set type of plot"),
    row<pnum<&plotrec::color>>("color", "set color of plot"),
    row<pnum<&plotrec::filltype>>("filltype", "area in-fill type (0=off)"),
    row<pnum<&plotrec::linetype>>("linetype", "hardware line type"),
    row<pnum<&plotrec::scale>>("scale", "redefine the milimeter"),
    row<pnum<&plotrec::trans>>("trans", "transformation number"),
    row<charsiz_h>("charsiz", "char size in mm"),
    row<seq<pnum<&plotrec::charxz>, call<repartxy>>>("charxz", "char size in x direction in mm"),
    row<seq<pnum<&plotrec::charyz>, call<repartxy>>>("charyz", "char size in y direction in mm"),
    row<seq<pnum<&plotrec::chardx>, call<repartxy>>>("chardx", "char adjust to ctr char in mm"),
    row<seq<pnum<&plotrec::chardy>, call<repartxy>>>("chardy", "char adjust to ctr char in mm"),
    row<seq<pnum<&plotrec::ticsiz>, call<repartxy>>>("ticsiz", "frame min tick size in mm"),
    row<pnum<&plotrec::strgdx>>("strgdx", "translate string in x direction"),
    row<pnum<&plotrec::strgdy>>("strgdy", "translate string in y direction"),
    row<pnum<&plotrec::strgup>>("strgup", "plot strings upwards (no implemented)"),
    row<plet<&plotrec::softlt, 1>>("softlet", "force software lettering"),
    row<plet<&plotrec::softlt, 0>>("hardlet", "force hardware lettering"),
    row<let<&runstate::ssoftlet, 1>>("ssoftlet", "force softlet for strings & symbols"),
    row<pword<&plotrec::symbol>>("symbol", "draw a string a each point"),

    // Axes, time axis, missing value and bars
    row<plet<&plotrec::bothax, 1111>>("oneax", "mark only lower and left axes"),
    row<plet<&plotrec::bothax, 1133>>("bothax", "mark all sides of frame"),
    row<plet<&plotrec::bothax, 3333>>("bothlab", "label all sides of frame"),
    row<plet<&plotrec::bothax, 2121>>("rightlab", "label the y axis on the right side"),
    row<plet<&plotrec::bothax, 1155>>("grid", "mark axes with grid"),
    row<pnum<&plotrec::bothax>>("axcntl", "1=lo 2=hi 4=gr 7=xtic 77=y ... x ylab"),
    row<pnum<&plotrec::ticsep>>("ticsep", "desired tick separation width"),
    row<pnum<&plotrec::tticfac>>("tticfac", "time tick factor (obscure meaning)"),
    row<plet<&plotrec::taxis, 0>>("naxis", "force a numerical x asis"),
    row<plet<&plotrec::taxis, 1>>("taxis", "force a time x (t) axis"),
    row<ptval<&plotrec::tbase>>("tbase", "map this time to data value 0"),
    row<pnum<&plotrec::tgrain>>("tgrain", "1 unit data corres to n secs"),
    row<pnum<&plotrec::usym>>("usym", "missing data value"),
    row<pnum<&plotrec::barbase>>("barbase", "value in data units of bar graph base"),
    row<pnum<&plotrec::ebarwid>>("ebarwid", "width in mm of error bar"),

    // Device and output
    row<subdev_h>("subdev", "force name of sub device eg tek4010"),
    row<subdev_h>("kivodev", "force name of sub device eg graphon"),
    row<pword<&plotrec::outfile>>("outfile", "force output to this file"),
    shown_as<0, xchgxy_h>("xchgxy", "exchange x & y on hardcopy device"),
    row<pnum<&plotrec::window>>("window", "window if exists on device"),
    row<let<&runstate::calib, 1>>("calib", "calibrate plotting device"),
    row<word<&host>>("host", "host name to send plot"),
    row<word<&server>>("server", "server name to send plot"),
    row<let<&bin_out, 1>>("binary", "send to server in barary"),

    // Queued strings, lines and boxes
    row<qstring<0>>("mstring", "x y string: place in mm   space"),
    row<qstring<1>>("dstring", "x y string: place in data space"),
    row<qstring<2>>("pstring", "x y string: place in part space"),
    row<qshape<new_line, 0>>("mline", "x0,y0 x1,y1: draw line in mm   space"),
    row<qshape<new_line, 1>>("dline", "x0,y0 x1,y1: draw line in data space"),
    row<qshape<new_line, 2>>("pline", "x0,y0 x1,y1: draw line in part space"),
    row<qshape<new_box, 0>>("mbox", "x0,y0 x1,y1: draw box  in mm   space"),
    row<qshape<new_box, 1>>("dbox", "x0,y0 x1,y1: draw box  in data space"),
    row<qshape<new_box, 2>>("pbox", "x0,y0 x1,y1: draw box  in part space"),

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
    row<let<&runstate::sscale_, 1>>("sscale", "show scale information"),
    row<seq<num<&runstate::fscale_>, let<&runstate::escale_, 0>>>("ascale", "force absolute scale"),
    row<seq<num<&runstate::fscale_>, let<&runstate::escale_, 1>>>("escale", "force earth scale scale for maps, etc"),
    row<dscale_h>("dscale", "scale: x0,y0 -> x1,y1 = milli_dist"),
    row<num<&runstate::xscale_>>("xscale", "force millimeter length of x axis"),
    row<num<&runstate::yscale_>>("yscale", "force millimeter length of y axis"),
    row<mappar<0>>("midlon", "mid longitude of map transformation"),
    row<mappar<1>>("midlat", "mid latitude  of map transformation"),
    row<mappar<2>>("lowpar", "lower standard parallel for maps"),
    row<mappar<3>>("upppar", "upper standard parallel for maps"),
    row<mappar<7>>("elevation", "ratio of elev of viewer to rad earth"),
};

const int32_t ncmd = sizeof cmd / sizeof cmd[0];
#undef MAP_ROW

static_assert(sizeof cmd / sizeof cmd[0] == 204);
