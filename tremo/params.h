// What the dialogue collects: the run's answers and those of up to three
// plots, as the selection and plot runs use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cmdline.h"

struct plot_params {
    int plotno = 0;     // kind 1..8
    std::string splot;  // selection keyword of the kind
    std::string fname;  // catalogue file; empty: online data
    float minmag = 0, maxmag = 0;
    float mindep = 0, maxdep = 0;     // km
    float yz = 0;                     // = maxmag
    float ya = 0;                     // = -maxdep
    int mintim = 0;                   // kind 3: counting interval, hours
    int div = 0;                      // kind 5: depth interval, km
    int ndiv = 0;                     // kind 5: number of depth intervals
    std::vector<int> dv;              // kind 5: their boundaries dv[0..ndiv]
    std::string maxvert;              // kinds 3, 4, 7: maximum vertical value; empty: automatic
    float momfac1 = 0, momfac2 = 0;   // kind 7: moment factors a, b
    int area = 0;                     // the area's number 1..5; 5: the bounds asked
    float minlat = 0, maxlat = 0;     // degrees north
    float maxlon = 0, minlon = 0;     // West and East bounds, degrees west
    int minodeg = -1;                 // -1 not asked, 0 degrees.minutes, 1 decimal degrees
    bool span = false;                // a time span was given
    int days = 0;                     // the span's number of days up to today; 0: its dates
    double begdate = 0, enddate = 0;  // enddate exclusive
    std::string bdatestr, edatestr;   // the span as date text with its century
    std::string spos;                 // screen-section keyword
    std::string erase = " ";          // "erase" or " "
    std::string project;              // kind 6: projection keyword
    std::string psym;                 // kind 6: earthquake symbol
    float poscale = 0;                // kind 6: map scale denominator
    int prot = 0;                     // kind 6: 1 = turned for a long x axis (xchgxy)
    std::string overlay;              // kind 6: output file of the printer overlay
    int povcol = 0;                   // kind 6: plot colour 1..8
    bool stations = false;            // kind 6: a station representation was chosen
    int station_form = 0;             // kind 6: its number (1 names, 2 triangles)
    int station_colour = 0;           // kind 6: the stations' colour
};

struct run_state {
    int term = 1;                       // 1 VT100 or Tektronix, 2 Envision
    std::optional<std::string> tekout;  // plot output appended here
    int pid = 0;                        // process number, in the temporary file names
    int64_t fixed_clock = -1;           // the current time for tests; -1: the system clock
    std::string dir;                    // the private temporary directory
    std::vector<plot_params> plots;
    std::string title;    // title of the printer overlay
    cmdline stations;     // the station overlay part; empty when none
    bool failed = false;  // a step failed; the run goes on, but ends with 1
};
