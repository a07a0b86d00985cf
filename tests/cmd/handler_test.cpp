// What each keyword stores: run-state globals, plot parameters on tek4014
// (M 350.5 x 270.9 mm, characters 3.4 x 5.7 mm, level-1 ticks 1 mm), the
// map parameters, and which of them outlive a plot cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "cmdline.h"
#include "device.h"
#include "mapwerk.h"

namespace {

std::vector<const char*> split(const char* line, std::vector<std::string>& store)
{
    std::istringstream in(line);
    store.clear();
    for (std::string w; in >> w;)
        store.push_back(w);
    std::vector<const char*> v;
    for (const std::string& w : store)
        v.push_back(w.c_str());
    return v;
}

using Handlers = cmdline;

#define GOT(expr) [] { return static_cast<double>(expr); }
#define P(field) GOT(plot_glob->field)

TEST_F(Handlers, StoreWhatTheirRowSays)
{
    struct Case {
        const char* line;
        double (*got)();
        double want;
    };
    const Case cases[] = {
        // Data handling, help and dates
        {"flip", GOT(run.flip), 1},
        {"xflip", GOT(run.xmult), -1},
        {"xmult 3 xflip", GOT(run.xmult), -1},
        {"xflip xmult 3", GOT(run.xmult), 3},
        {"yflip", GOT(run.ymult), -1},
        {"from 870101", GOT(run.begdate), 536457600},
        {"fro 870101", GOT(run.begdate), 536457600},
        {"to 870102", GOT(run.enddate), 536544000},
        {"zone -5 from 870101", GOT(run.begdate), 536475600},
        {"numpts 10.7", GOT(run.numpts), 10},
        {"numpts 2e2", GOT(run.numpts), 200},
        {"numpts xyz", GOT(run.numpts), 0},
        {"label", GOT(run.label_), 1},
        {"cat", GOT(run.cat), 1},
        {"lcat", GOT(run.cat), 2},
        {"zone 3.9", GOT(zone), 3},
        // Auto-scaling and centring
        {"horz 5", GOT(run.horz), 5},
        {"vert 6", GOT(run.vert), 6},
        {"noauto", GOT(run.auto_), 0},
        {"noauto auto", GOT(run.auto_), 1},
        {"xmargin .2", GOT(run.xmargin), 0.2},
        {"ymargin .3", GOT(run.ymargin), 0.3},
        {"lvert 4", GOT(run.svert), 4},
        {"svert 2 10", GOT(run.svert), 2},
        {"svert 2 10", GOT(run.vert), 5},
        {"shorz 10", GOT(run.shorz), 10},
        {"average", GOT(run.average), 1},
        {"median 1 2", GOT(run.med_lo), 1},
        {"median 1 2", GOT(run.med_hi), 2},
        {"ltsq", GOT(run.ltsq), 1},
        // Files, run control and debugging
        {"pdebug", GOT(pdebug), 1},
        {"f x", GOT(run.frame_), 1},
        {"file x noframe", GOT(run.frame_), 0},
        {"seek 12.9", GOT(run.seek), 12},
        {"dump", GOT(run.dump), 1},
        {"debug", GOT(debug), 1},
        {"Debug", GOT(Debug), 1},
        {"verbose", GOT(verbose), 1},
        {"erase", GOT(run.erase_), 1},
        {"repro", GOT(run.repro_), 1},
        {"noframe frame", GOT(run.frame_), 1},
        {"invl 60", GOT(run.invl), 60},
        // Value scaling
        {"xmult 2", GOT(run.xmult), 2},
        {"xadd 3", GOT(run.xadd), 3},
        {"ymult 4", GOT(run.ymult), 4},
        {"yadd 5", GOT(run.yadd), 5},
        {"zmult 6", GOT(run.zmult), 6},
        {"zadd 7", GOT(run.zadd), 7},
        // Show, plot control and device stream
        {"show", GOT(run.show), 1},
        {"s", GOT(run.show), 1},
        {"noplot", GOT(run.noplot_), 1},
        {"frame nono", GOT(run.noplot_), 1},
        {"frame nono", GOT(run.frame_), 0},
        {"slow", GOT(run.slow), 1},
        {"clip", GOT(run.slow), 1},
        {"fast 2", GOT(devopt.fast), 2},
        {"fast 2.9", GOT(devopt.fast), 2},
        {"padding 0", GOT(devopt.padding), 0},
        {"labhrs", GOT(drawopt.labhrs), 1},
        // Screen parts
        {"partx 2 2", P(PXA), 208.45},
        {"partx 2 2", P(PXZ), 344.5},
        {"right", P(PXA), 208.45},
        {"left", P(PXA), 33.2},
        {"left", P(PXZ), 169.25},
        {"party 2 2 partx 1.9 2", P(PXZ), 169.25},
        {"top", P(PYA), 147.15},
        {"top", P(PYZ), 259.2},
        {"bot", P(PYA), 11.7},
        {"bot", P(PYZ), 123.75},
        {"bot3", P(PYZ), 78.6},
        {"mid3", P(PYA), 102},
        {"mid3", P(PYZ), 168.9},
        {"top3", P(PYA), 192.3},
        {"top left whole", P(PYA), 11.7},
        {"top left whole", P(PXZ), 344.5},
        // Plot types
        {"noconn", P(type), 0},
        {"bar connect", P(type), 1},
        {"point", P(type), 2},
        {"bar", P(type), 3},
        {"tic", P(type), 4},
        {"resol 2", P(type), 5},
        {"resol 2", P(resol), 2},
        {"wrap", P(type), 6},
        {"noclip", P(type), 7},
        // Input layout and input type
        {"xy", GOT(run.xin * 100 + run.yin * 10 + run.zin), 110},
        {"xy", GOT(run.xmargin), 0.1},
        {"xyz", GOT(run.xin * 100 + run.yin * 10 + run.zin), 111},
        {"yz_", GOT(run.xin * 100 + run.yin * 10 + run.zin), 11},
        {"yz_", GOT(run.xmargin), 0.1},
        {"xyz yin", GOT(run.xin * 100 + run.yin * 10 + run.zin), 10},
        {"xyz yin", GOT(run.xmargin), 0},
        {"xdate", GOT(run.xdate), 1},
        {"xdate", P(taxis), 1},
        {"xdate", P(tgrain), 1},
        {"ydate", GOT(run.ydate), 1},
        {"zsymsiz", GOT(run.zsymsiz), 1},
        {"zebar", GOT(run.zebar), 1},
        {"zstring", GOT(run.zstring), 1},
        {"double ascii", GOT(run.in_type), 1},
        {"zaruri", GOT(run.in_type), 2},
        {"zaruri", P(taxis), 1},
        {"char", GOT(run.in_type * 10 + run.in_size), 31},
        {"int", GOT(run.in_type * 10 + run.in_size), 44},
        {"long", GOT(run.in_type * 10 + run.in_size), 54},
        {"float", GOT(run.in_type * 10 + run.in_size), 64},
        {"double", GOT(run.in_type * 10 + run.in_size), 78},
        // Coordinate spaces
        {"mill 1 2 3 4", P(MXA), 1},
        {"mill 1 2 3 4", P(MXZ), 2},
        {"mill 1 2 3 4", P(MYA), 3},
        {"mill 1 2 3 4", P(MYZ), 4},
        {"mxa 5", P(MXA), 5},
        {"mxz 6", P(MXZ), 6},
        {"mya 7", P(MYA), 7},
        {"myz 8", P(MYZ), 8},
        {"plot 10 20 30 40", P(PXA), 10},
        {"plot 10 20 30 40", P(PXZ), 20},
        {"plot 10 20 30 40", P(PYA), 30},
        {"plot 10 20 30 40", P(PYZ), 40},
        {"plot 10 20 30 40", GOT(run.plotset), 1},
        {"pxa 11", P(PXA), 11},
        {"pxz 12", P(PXZ), 12},
        {"pya 13", P(PYA), 13},
        {"pyz 14", GOT(plot_glob->PYZ + run.plotset), 15},
        {"frac .1 .9 .2 .8", P(PXA), 35.05},
        {"frac .1 .9 .2 .8", P(PXZ), 315.45},
        {"frac .1 .9 .2 .8", P(PYA), 54.18},
        {"frac .1 .9 .2 .8", P(PYZ), 216.72},
        {"frac .1 .9 .2 .8", GOT(run.plotset), 1},
        {"fxa .5", P(PXA), 175.25},
        {"fya .5", GOT(plot_glob->PYA + run.plotset), 136.45},
        {"fxz 1 mxz 100", P(PXZ), 350.5},
        {"mxz 100 fxz .5", P(PXZ), 50},
        {"mya 70 fyz .5", P(PYZ), 170.45},
        {"data 1 2 3 4", P(DXA), 1},
        {"data 1 2 3 4", P(DXZ), 2},
        {"data 1 2 3 4", P(DYA), 3},
        {"data 1 2 3 4", P(DYZ), 4},
        {"data 1 2 3 4", GOT(run.dxa_is_set + run.dxz_is_set + run.dya_is_set + run.dyz_is_set), 4},
        {"dxa 3", GOT(plot_glob->DXA * 10 + run.dxa_is_set), 31},
        {"dxz 3", GOT(plot_glob->DXZ * 10 + run.dxz_is_set), 31},
        {"dya 3", GOT(plot_glob->DYA * 10 + run.dya_is_set), 31},
        {"dyz 3", GOT(plot_glob->DYZ * 10 + run.dyz_is_set), 31},
        {"xa 4", GOT(plot_glob->DXA * 10 + run.dxa_is_set), 41},
        {"xz 4", GOT(plot_glob->DXZ * 10 + run.dxz_is_set), 41},
        {"ya 4", GOT(plot_glob->DYA * 10 + run.dya_is_set), 41},
        {"yz 4", GOT(plot_glob->DYZ * 10 + run.dyz_is_set), 41},
        // Plot style and lettering
        {"type -1.5", P(type), -1},
        {"type 99", P(type), 99},
        {"color 2.5", P(color), 2},
        {"filltype 3.5", P(filltype), 3},
        {"linetype 4.5", P(linetype), 4},
        {"scale 2", P(scale), 2},
        {"trans 12.7", P(trans), 12},
        {"charsiz 8", P(charxz), 8},
        {"charsiz 8", P(charyz), 8},
        {"charsiz 8", P(PXA), 70},
        {"charsiz 8", P(PYZ), 256.9},
        {"top charsiz 8", P(PYA), 149.45},
        {"charxz 4", P(PXA), 38},
        {"charyz 6", P(PYA), 12},
        {"chardx 1.5", P(chardx), 1.5},
        {"chardy 2.5", P(chardy), 2.5},
        {"ticsiz 2", P(PXA), 38.2},
        {"ticsiz 2", P(PXZ), 339.5},
        {"ticsiz 2", P(PYA), 16.7},
        {"ticsiz 2", P(PYZ), 254.2},
        {"strgdx 1", P(strgdx), 1},
        {"strgdy 2", P(strgdy), 2},
        {"strgup 1.9", P(strgup), 1},
        {"softlet", P(softlt), 1},
        {"softlet hardlet", P(softlt), 0},
        {"ssoftlet", GOT(run.ssoftlet), 1},
        // Axes, time axis, missing value and bars
        {"bothlab oneax", P(bothax), 1111},
        {"bothax", P(bothax), 1133},
        {"bothlab", P(bothax), 3333},
        {"rightlab", P(bothax), 2121},
        {"grid", P(bothax), 1155},
        {"axcntl 1234.5", P(bothax), 1234},
        {"ticsep 3.9", P(ticsep), 3},
        {"tticfac 2.5", P(tticfac), 2.5},
        {"taxis naxis", P(taxis), 0},
        {"taxis", P(taxis), 1},
        {"tbase 870101", P(tbase), 536457600},
        {"tgrain 60", P(tgrain), 60},
        {"usym -1", P(usym), -1},
        {"barbase 2", P(barbase), 2},
        {"ebarwid 3", P(ebarwid), 3},
        // Device and output
        {"bar ticsiz 2 subdev tek4025", P(type), 1},
        {"bar ticsiz 2 subdev tek4025", P(ticsiz), 1},
        {"subdev tek4025", P(softlt), 1},
        {"subdev tek4025", P(MXZ), 250},
        {"subdev tek4025", P(MYZ), 150},
        {"subdev tek4025 bar", P(type), 3},
        {"kivodev tek4010", P(MYZ), 200},
        {"xchgxy 1.5", P(xchgxy), 1},
        {"xchgxy top", P(PYA), 11.7},   // top is taken as the number
        {"polar top", P(PYA), 147.15},  // transformations take no number
        {"window 2", P(window), 2},
        {"calib", GOT(run.calib), 1},
        {"binary", GOT(bin_out), 1},
        // Scale forcing and map parameters
        {"sscale", GOT(run.sscale_), 1},
        {"ascale 3", GOT(run.fscale_), 3},
        {"escale 4", GOT(run.fscale_ * 10 + run.escale_), 41},
        {"escale 4 ascale 3", GOT(run.fscale_ * 10 + run.escale_), 30},
        {"dscale 1 2 3 4 5", GOT(dsca_x0), 1},
        {"dscale 1 2 3 4 5", GOT(dsca_y0), 2},
        {"dscale 1 2 3 4 5", GOT(dsca_x1), 3},
        {"dscale 1 2 3 4 5", GOT(dsca_y1), 4},
        {"dscale 1 2 3 4 5", GOT(run.dscale_), 5},
        {"xscale 100", GOT(run.xscale_), 100},
        {"yscale 50", GOT(run.yscale_), 50},
        {"midlon 12", GOT(trans[0] * 10 + settrans[0]), 121},
        {"midlat 13", GOT(trans[1] * 10 + settrans[1]), 131},
        {"lowpar 14", GOT(trans[2] * 10 + settrans[2]), 141},
        {"upppar 15", GOT(trans[3] * 10 + settrans[3]), 151},
        {"elevation 16", GOT(trans[7] * 10 + settrans[7]), 161},
    };
    std::vector<std::string> store;
    for (const Case& c : cases) {
        SetUp();
        exec(split(c.line, store));
        const double got = c.got();
        EXPECT_NEAR(got, c.want, 1e-6 * (1 + std::abs(c.want))) << c.line;
    }
}

TEST_F(Handlers, ProjectionsSetTheirTransformationNumbers)
{
    // Positions 164 to 192 hold transformations 1 to 29.
    for (int32_t t = 1; t <= 29; t++) {
        plot_glob->trans = 0;
        exec({cmd[163 + t].name});
        EXPECT_EQ(plot_glob->trans, t) << cmd[163 + t].name;
    }
}

TEST_F(Handlers, IntegersFromHugeOrNonNumbersAreClamped)
{
    struct Case {
        const char* line;
        double (*got)();
        int32_t want;
    };
    const Case cases[] = {
        {"numpts 1e20", GOT(run.numpts), INT32_MAX},
        {"numpts -1e400", GOT(run.numpts), INT32_MIN},
        {"type nan", P(type), 0},
        {"trans inf", P(trans), INT32_MAX},
        {"window -3e9", P(window), INT32_MIN},
        {"fast 99999999999", GOT(devopt.fast), INT32_MAX},
    };
    std::vector<std::string> store;
    for (const Case& c : cases) {
        SetUp();
        exec(split(c.line, store));
        EXPECT_EQ(static_cast<int64_t>(c.got()), c.want) << c.line;
    }
}

TEST_F(Handlers, DatesAndTgrainKeepDoublePrecision)
{
    exec({"from", "8701011200", "to", "870101120001", "tbase", "870101000001", "tgrain", "0.1"});
    EXPECT_EQ(run.begdate, 536457600.0 + 43200);
    EXPECT_EQ(run.enddate, 536457600.0 + 43201);
    EXPECT_EQ(plot_glob->tbase, 536457601.0);  // not representable in single precision
    EXPECT_EQ(plot_glob->tgrain, 0.1);
}

TEST_F(Handlers, NamesAndStringsKeepTheWordItself)
{
    struct Case {
        const char* keyword;
        const char* (*got)();
    };
    const Case cases[] = {
        {"file", [] { return run.file; }},
        {"f", [] { return run.file; }},
        {"title", [] { return drawopt.title_; }},
        {"symbol", [] { return plot_glob->symbol; }},
        {"outfile", [] { return plot_glob->outfile; }},
        {"subdev", [] { return plot_glob->devnam; }},
        {"host", [] { return host; }},
        {"server", [] { return server; }},
    };
    for (const Case& c : cases) {
        exec({c.keyword, "tek4010"});
        EXPECT_EQ(c.got(), Argv[2]) << c.keyword;
    }
}

TEST_F(Handlers, RunStateIsResetPlotParametersAndLifetimeStatePersist)
{
    exec({"xmult",  "2", "numpts", "5", "f", "x", "title", "t", "bar",     "top", "debug", "zone", "3",
          "midlon", "5", "dscale", "1", "2", "3", "4",     "5", "mstring", "1",   "2",     "s"});
    kivo_init();
    EXPECT_EQ(run.xmult, 1);
    EXPECT_EQ(run.numpts, -1);
    EXPECT_EQ(run.file, nullptr);
    EXPECT_EQ(drawopt.title_, nullptr);
    EXPECT_EQ(run.frame_, 0);
    EXPECT_EQ(run.dscale_, 0);
    EXPECT_EQ(d_root, nullptr);
    EXPECT_EQ(plot_glob->type, 3);
    EXPECT_FLOAT_EQ(plot_glob->PYA, 147.15f);
    EXPECT_EQ(debug, 1);
    EXPECT_EQ(zone, 3);
    EXPECT_EQ(trans[0], 5);
    EXPECT_EQ(dsca_y1, 4);
}

}  // namespace
