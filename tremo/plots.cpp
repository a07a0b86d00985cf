#include "plots.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "graticule.h"
#include "runcmd.h"
#include "tempnames.h"

namespace {

const char* const magnitude_time =
    "%s f %s/rt%1d.%05d tic xy xdate %s %s             from %s to %s  ya %s yz %8.3f "
    "title Magnitude/Time ";
const char* const depth_time =
    "%s f %s/rt%1d.%05d tic xy xdate %s %s             from %s to %s  yz 0 ya %8.3f yflip "
    "title Depth/Time ";
const char* const number_time =
    "%s %s/rt%1d.%05dc xy xdate %s %s                from %s to %s  ya 0 %s "
    "tit \"Earthquakes/Time (%5d Earthquakes)\"               bar";
const char* const cumulative_time =
    "%s f %s/rt%1d.%05dc xy xdate %s %s                    from %s to %s  ya 0 %s "
    "title Cumulative/Time                      f %s/rt%1d.%05dc xy xdate %s tic                   "
    "from %s to %s  ya 0 %s                  ";
const char* const number_depth =
    "%s f %s/rt%1d.%05dc xy %s %s                  "
    "tit \"Earthquakes/Depth in Km  (%5d Earthquakes) \"                     "
    "bar xmargin 0 ya 0 barbase 0";
// The map without kivo's own ticks and labels, then the graticule's plot
// cycles and the stations'.
const char* const overlay_map =
    "%s f %s/rt%1d.%05d xyz zsym zmult 2 soft                flip xflip symbol %c "
    "data %8.3f %8.3f %8.3f %8.3f                  ticsep 40 axcntl 0 color %1d noconn %s escale %f "
    "xchgxy %1d                 title \"%s\" %s%s > %s";
const char* const moment_time =
    "%s f %s/rt%1d.%05dc xy xdate %s %s                    from %s to %s ya 0  %s "
    "title Cumulative_Moment/Time__%.2g                      f %s/rt%1d.%05dc xy xdate %s tic "
    "               from %s to %s ya 0  %s                  ";

// Kind 8: the fitted line first, framed and titled, then the events per
// bin as triangles and N(>= M) as octagons, all on the same axes. The later
// cycles get a blank title: the room a title takes above the window is then
// the same in every cycle, and so is the window.
const char* const magnitude_frequency_plot =
    "%s f %s/rt%1d.%05dg xy linlog %s %s xa %.1f xz %.1f ya %g yz %ld connect title %s "
    "f %s/rt%1d.%05dn xy linlog %s xa %.1f xz %.1f ya %g yz %ld noframe noconn ssoftlet symbol ^ title \" \" "
    "f %s/rt%1d.%05dc xy linlog %s xa %.1f xz %.1f ya %g yz %ld noframe noconn ssoftlet symbol ] title \" \"";

const char* const span_words = "from %s to %s";

// A plot without a time span leaves its from and to out.
std::string without_span(std::string format)
{
    for (size_t at; (at = format.find(span_words)) != std::string::npos;)
        format.erase(at, std::string(span_words).size());
    return format;
}

// The first character of the symbol, a whole UTF-8 sequence if it is one.
std::string first_character(const std::string& s)
{
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xc0) == 0x80)
        n++;
    return s.substr(0, n);
}

bool reduced_kind(int kind) { return kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 8; }

// The foot of the magnitude axis: 0, or the lowest magnitude asked for
// when that is below 0, so that every magnitude selected is drawn.
cmdline magnitude_foot(const plot_params& p) { return p.minmag < 0 ? build("%8.3f", {p.minmag}) : build("0", {}); }

// Kind 8's title: the fit's figures, n being the events at and above Mc;
// without a fit, the events selected. A sigma too small for two decimals
// keeps one digit, so that it never shows as 0.
std::string magfreq_title(const magfreq& m)
{
    char t[128];
    if (m.fitted)
        snprintf(t, sizeof t,
                 m.sigma < 0.005 ? "Mc %.1f  b %.2f +- %.1g  a %.2f  n %ld" : "Mc %.1f  b %.2f +- %.2f  a %.2f  n %ld",
                 m.mc, m.b, m.sigma, m.a, m.n);
    else
        snprintf(t, sizeof t, "No b-value  n %ld", m.bins.empty() ? 0L : m.bins.front().cumulative);
    return t;
}

// Kind 8's axes, the same for its three series: a bin's width beyond the
// lowest and the highest bin (without events, beyond the magnitudes asked
// for), and counts from least_count to twice the events, at least 10.
void magfreq_axes(const plot_params& p, const magfreq& m, std::vector<cmdarg>& v)
{
    const double dm = 0.1;
    double lo = std::min(p.minmag, p.maxmag), hi = std::max(p.minmag, p.maxmag);
    long most = 0;
    if (!m.bins.empty()) {
        lo = m.bins.front().m;
        hi = m.bins.back().m;
        most = m.bins.front().cumulative;
    }
    v.insert(v.end(), {lo - dm, hi + dm, least_count, std::max(10L, 2 * most)});
}

}  // namespace

cmdline plot_command(const run_state& run, const site_settings& s, int i, const reduction& r)
{
    const plot_params& p = run.plots[i];
    const std::string prog = p.plotno == 6 ? s.overlay : run.tekout ? s.tekplot : s.plot;
    const cmdline yzs = p.maxvert.empty() ? cmdline{} : build("yz %s", {lit(p.maxvert)});

    // The file of the plot and the keywords for where it goes; then the span.
    std::vector<cmdarg> v{lit(prog), lit(run.dir), i, run.pid};
    auto place = [&](bool erase) {
        v.push_back(code(p.spos));
        if (erase)
            v.push_back(code(p.erase));
    };
    auto span = [&] {
        if (p.span) {
            v.push_back(lit(p.bdatestr));
            v.push_back(lit(p.edatestr));
        }
    };
    auto again = [&] {
        v.insert(v.end(), {lit(run.dir), i, run.pid});
        place(false);
        span();
        v.push_back(yzs);
    };

    std::string format;
    switch (p.plotno) {
    case 1:
        format = magnitude_time;
        place(true);
        span();
        v.push_back(magnitude_foot(p));
        v.push_back(p.yz);
        break;
    case 2:
        format = depth_time;
        place(true);
        span();
        v.push_back(p.ya);
        break;
    case 3:
        format = number_time;
        place(true);
        span();
        v.push_back(yzs);
        v.push_back(r.htot);
        break;
    case 4:
        format = cumulative_time;
        place(true);
        span();
        v.push_back(yzs);
        again();
        break;
    case 5:
        format = number_depth;
        place(true);
        v.push_back(r.htot);
        break;
    case 6:
        format = overlay_map;
        v.insert(v.end(),
                 {lit(first_character(p.psym)), -p.maxlon, -p.minlon, p.minlat, p.maxlat, p.povcol, code(p.project),
                  p.poscale, p.prot, lit(run.title), graticule(p), run.stations, lit(p.overlay)});
        break;
    case 8:
        format = magnitude_frequency_plot;
        place(true);
        magfreq_axes(p, r.mf, v);
        v.push_back(lit(magfreq_title(r.mf)));
        for (int series = 0; series < 2; series++) {
            v.insert(v.end(), {lit(run.dir), i, run.pid});
            place(false);
            magfreq_axes(p, r.mf, v);
        }
        break;
    default:
        format = moment_time;
        place(true);
        span();
        v.push_back(yzs);
        v.push_back(r.total);
        again();
        break;
    }
    if (!p.span)
        format = without_span(format);
    if (run.tekout) {
        format += " >> %s";
        v.push_back(lit(*run.tekout));
    }
    return build(format, v);
}

void run_plots(run_state& run, const site_settings& s)
{
    printf("Preparing Plot ...");
    fflush(stdout);
    if (run.plots[0].plotno != 6) {
        printf("                   term=%d\n", run.term);
        fflush(stdout);
        if (run.term == 2) {
            // Envision: the colour graphics set-up.
            fputs("\033RG1\033RA0\033RR1", stdout);
            fflush(stdout);
        }
    } else {
        // The command lines below start lines of their own.
        printf("\n");
    }
    for (int i = 0; i < static_cast<int>(run.plots.size()); i++) {
        const plot_params& p = run.plots[i];
        reduction r;
        if (reduced_kind(p.plotno))
            r = reduce(p, run.dir, i, run.pid);
        const cmdline c = plot_command(run, s, i, r);
        printf("%s\n", shell_text(c).c_str());
        if (!run_command(c))
            run.failed = true;
    }
    for (int i = 0; i < static_cast<int>(run.plots.size()); i++) {
        const plot_params& p = run.plots[i];
        unlink(selected_file(run.dir, i, run.pid).c_str());
        if (reduced_kind(p.plotno))
            unlink(reduced_file(run.dir, i, run.pid).c_str());
        if (p.plotno == 8) {
            unlink(bins_file(run.dir, i, run.pid).c_str());
            unlink(fit_file(run.dir, i, run.pid).c_str());
        }
        if (p.plotno == 6 && p.stations)
            unlink(station_file(run.dir, run.pid).c_str());
    }
}
