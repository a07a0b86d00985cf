// The area of coverage: a fixed area or one given by its bounds, and for
// the printer overlay first its projection, symbol, rotation and scale.
#include <cmath>
#include <cstdio>

#include "steps.h"

namespace {

struct area_row {
    const char* menu;
    float minlat, maxlat, maxlon, minlon;  // longitudes west: West, East
};

constexpr area_row areas[] = {
    {"  1. Mammoth Region", 37.33f, 37.85f, 119.2f, 118.5f},
    {"  2. Mammoth Caldera", 37.61f, 37.7667f, 119.05f, 118.7f},
    {"  3. Sierra Region", 37.25f, 37.61f, 119.2f, 118.5f},
    {"  4. Bear Valley Region (Lat:36 - 37, Lon:120.75 - 122)", 36, 37, 122, 120.75f},
    {"  5. User Defined (Latitude and Longitude Boundaries)", 0, 0, 0, 0},
};
constexpr int user_area = 5;

constexpr const char* projections[] = {"mercat", "lamb", "albers", "polyc"};

void line(answers& a, const char* s) { fprintf(a.out, "%s\n", s); }

int ask_area_number(answers& a)
{
    for (;;) {
        line(a, "Select Number for Area of Plot Coverage:");
        for (const area_row& r : areas)
            line(a, r.menu);
        const int n = ask_int(a, "Enter the Area Number: ");
        if (n >= 1 && n <= user_area)
            return n;
        refuse(a, "The area number must be between 1 and %1d\n", user_area);
    }
}

void map_questions(answers& a, plot_params& p)
{
    line(a, "Plot Projection");
    line(a, " 1. Mercator");
    line(a, " 2. Lambert");
    line(a, " 3. Albers");
    line(a, " 4. Polyconic");
    p.project = projections[ask_in_range(a, "Enter Number of Projection: ", 1, 4,
                                         "The projection number must be between 1 and 4\n") -
                            1];
    p.psym = ask_word(a, "Enter Symbol for Earthquakes (x or o): ");
    line(a, "Due to Paper Size Restrictions (~ 12\" x 10\")");
    line(a, "Care Must Be Taken With Scale and Boundary Values");
    // The overlay program turns the map itself, keeping its scale.
    p.prot = ask_word(a, "Rotate Plot for Long X Axis? (y or n): ") == "y" ? 1 : 0;
    line(a, "Example: With a Scale of 1:250000");
    line(a, "  Maximum Latitude Range  = 30 minutes or .50 degrees");
    line(a, "  Maximum Longitude Range = 48 minutes or .75 degrees");
    p.poscale = ask_real(a, "Enter Scale Factor (eg. 250000): ");
}

// Degrees.minutes (32.20 for 32 degrees 20 minutes) as decimal degrees.
float from_minutes(float v)
{
    const float n = std::trunc(v);
    return static_cast<float>(n + (v - n) / 0.6);
}

void ask_bounds(answers& a, plot_params& p)
{
    while (p.minodeg == -1) {
        const std::string w = ask_word(a, "Are coordinates in minutes or decimal degrees (m/d) ? ");
        if (w[0] == 'm')
            p.minodeg = 0;
        else if (w[0] == 'd')
            p.minodeg = 1;
        else
            refuse(a, "Let's try that one again ...\n");
    }
    do {
        p.minlat = ask_real(a, "Enter lower latitude (eg. 32.20 for 20 minutes or 32.33 decimal): ");
        p.maxlat = ask_real(a, "Enter upper latitude:                                             ");
        p.maxlon = ask_real(a, "Enter West longitude (eg. 120.20 or 120.33):                    ");
        p.minlon = ask_real(a, "Enter East longitude:                                             ");
        if (p.minodeg == 0)
            for (float* v : {&p.minlat, &p.maxlat, &p.maxlon, &p.minlon})
                *v = from_minutes(*v);
        fprintf(a.out, "\n Min Lat=%8.3f Max Lat=%8.3f \n Min Lon=%8.3f Max Lon=%8.3f\n\n", p.minlat, p.maxlat,
                p.minlon, p.maxlon);
    } while (ask_word(a, "\nAre those values okay (y/n) ? ")[0] != 'y');
}

}  // namespace

void ask_area(answers& a, plot_params& p)
{
    const int n = p.plotno == 6 ? user_area : ask_area_number(a);
    p.area = n;
    if (n != user_area) {
        const area_row& r = areas[n - 1];
        p.minlat = r.minlat;
        p.maxlat = r.maxlat;
        p.maxlon = r.maxlon;
        p.minlon = r.minlon;
        return;
    }
    if (p.plotno == 6)
        map_questions(a, p);
    ask_bounds(a, p);
}
