#include "dialogue.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "steps.h"

namespace {

struct kind_row {
    const char* menu;
    const char* splot;  // selection keyword
};

constexpr kind_row kinds[] = {
    {"  1. Magnitude versus Time", "mag"},
    {"  2. Depth versus Time", "dep"},
    {"  3. Number per Interval versus Time", "hist"},
    {"  4. Cumulative Number versus Time", "cum"},
    {"  5. Number per Depth Interval versus Depth", ""},
    {"  6. Printer Overlay ", "ovl"},
    {"  7. Cumulative Moment versus Time", "mag"},
    {"  8. Magnitude-Frequency", "mag"},
};
constexpr int overlay_kind = 6;
constexpr int kind_count = static_cast<int>(std::size(kinds));

struct section_row {
    const char* menu;
    const char* keyword;
};

constexpr section_row sections[] = {
    {"  1. Full Screen", "whole"},           {"  2. Top Half of Screen", "top"},
    {"  3. Bottom Half of Screen", "bot"},   {"  4. Top Third of Screen", "top3"},
    {"  5. Middle Third of Screen", "mid3"}, {"  6. Bottom Third of Screen", "bot3"},
};

constexpr int max_plots = 3;
constexpr int max_depth_intervals = 199;

const char* const ask_mags = "Enter Minimum and Maximum Magnitudes (eg. 0 4.5): ";
const char* const ask_deps = "Enter Minimum and Maximum Depths(km) (eg. 0 10): ";
const char* const ask_maxvert = "Enter Maximum Vertical Value or Carriage Return for Automatic Scaling: ";

void line(answers& a, const char* s) { fprintf(a.out, "%s\n", s); }

int ask_terminal(answers& a)
{
    line(a, "Select Number for Terminal Type");
    line(a, "1. VT100 or Tektronix");
    line(a, "2. Envision");
    return ask_int(a, "\nEnter the Number for the Terminal: ") == 2 ? 2 : 1;
}

int ask_kind(answers& a, int plot)
{
    for (;;) {
        line(a, "\nSelect Number of Required Plot:");
        for (int k = 1; k <= kind_count; k++)
            if (k != overlay_kind || plot == 0)
                line(a, kinds[k - 1].menu);
        const int k = ask_int(a, "Enter the Plot Number: ");
        // Kind 6 is listed for the first plot only, but taken for any.
        if (k >= 1 && k <= kind_count)
            return k;
        refuse(a, "Let's try again ... between 1 and %1d\n", kind_count);
    }
}

void magnitudes(answers& a, plot_params& p)
{
    const auto [lo, hi] = ask_pair(a, ask_mags);
    p.minmag = lo;
    p.maxmag = hi;
    p.yz = p.maxmag;
}

void depths(answers& a, plot_params& p)
{
    const auto [lo, hi] = ask_pair(a, ask_deps);
    p.mindep = lo;
    p.maxdep = hi;
    p.ya = -p.maxdep;
}

// The first word of the line; an empty line means automatic scaling.
void max_vertical(answers& a, plot_params& p)
{
    for (;;) {
        const std::string l = ask_line(a, ask_maxvert);
        const size_t b = l.find_first_not_of(" \t");
        if (b == std::string::npos) {
            p.maxvert.clear();
            return;
        }
        p.maxvert = l.substr(b, l.find_first_of(" \t", b) - b);
        char* end = nullptr;
        strtod(p.maxvert.c_str(), &end);
        if (!*end)
            return;
        refuse(a, "The maximum vertical value must be a number\n");
    }
}

// The interval and the boundaries dv[0..ndiv]; a range that does not give
// 1 to 199 intervals asks for the depths again.
void depth_intervals(answers& a, plot_params& p)
{
    for (;;) {
        p.div = ask_int(a, "Enter Depth Interval in Kilometers: ");
        if (p.div < 1) {
            refuse(a, "The depth interval must be at least 1 km\n");
            continue;
        }
        const float n = (p.maxdep - p.mindep) / static_cast<float>(p.div);
        if (n >= 1 && n < max_depth_intervals + 1) {
            p.ndiv = static_cast<int>(n);
            break;
        }
        refuse(a, "The depths must give 1 to %d intervals of %d km\n", max_depth_intervals, p.div);
        depths(a, p);
    }
    p.dv.clear();
    for (int k = 0; k <= p.ndiv; k++)
        p.dv.push_back(static_cast<int>(static_cast<float>(k * p.div) + p.mindep));
}

void kind_questions(answers& a, run_state& run, plot_params& p)
{
    switch (p.plotno) {
    case 1:
    case 8:
        magnitudes(a, p);
        depths(a, p);
        break;
    case 2:
        depths(a, p);
        magnitudes(a, p);
        break;
    case 3:
        p.mintim = ask_in_range(a, "Enter Minimum Time Interval in Hours: ", 1, INT_MAX,
                                "The time interval must be at least 1 hour\n");
        magnitudes(a, p);
        depths(a, p);
        max_vertical(a, p);
        break;
    case 4:
        magnitudes(a, p);
        depths(a, p);
        max_vertical(a, p);
        break;
    case 5:
        magnitudes(a, p);
        depths(a, p);
        depth_intervals(a, p);
        break;
    case 6:
        magnitudes(a, p);
        depths(a, p);
        run.title = ask_line(a, "Enter Title for Plot (or carraige return): \n  ");
        break;
    case 7: {
        magnitudes(a, p);
        depths(a, p);
        max_vertical(a, p);
        const auto [fa, fb] = ask_pair(a, "Enter factors for moment calculation (eg. 1.4 17): ");
        p.momfac1 = fa;
        p.momfac2 = fb;
        break;
    }
    default: break;
    }
}

void screen_section(answers& a, plot_params& p)
{
    line(a, "\nSelect Number for Section of Screen for Plotting -");
    for (const section_row& s : sections)
        line(a, s.menu);
    const int n = ask_int(a, "Enter Number for Screen Section: ");
    p.spos = sections[n >= 1 && n <= 6 ? n - 1 : 0].keyword;
    const std::string e = ask_word(a, "Clear the Screen before this Plot (y/n) ? ");
    p.erase = e[0] == 'y' ? "erase" : " ";
}

}  // namespace

int ask_in_range(answers& a, const char* prompt, int lo, int hi, const char* reason)
{
    for (;;) {
        const int v = ask_int(a, prompt);
        if (v >= lo && v <= hi)
            return v;
        refuse(a, "%s", reason);
    }
}

void run_dialogue(answers& a, run_state& run)
{
    run.term = ask_terminal(a);
    for (int i = 0; i < max_plots; i++) {
        plot_params p;
        p.fname = ask_line(a,
                           "Enter Data File Name (or carriage return for online data): ", "Error entering file name\n");
        p.plotno = ask_kind(a, i);
        p.splot = kinds[p.plotno - 1].splot;
        kind_questions(a, run, p);
        ask_area(a, p);
        fprintf(a.out, "\nminlat=%8.3f maxlat=%8.3f minlon=%8.3f maxlon=%8.3f\n", p.minlat, p.maxlat, p.minlon,
                p.maxlon);
        ask_time_span(a, run, p);
        if (p.plotno == overlay_kind)
            ask_overlay_output(a, run, p);
        else
            screen_section(a, p);
        run.plots.push_back(p);
        if (run.plots[0].plotno == overlay_kind || i == max_plots - 1)
            break;
        if (ask_word(a, "Specify Parameters for Another Plot (y/n) ? ")[0] != 'y')
            break;
    }
    fprintf(a.out, "\nplotno = %d\n", run.plots[0].plotno);
}
