#include "reduce.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "century.h"
#include "date.h"
#include "fatal.h"
#include "params.h"
#include "tempnames.h"

namespace {

constexpr double hour = 3600;

double to_hour(double t) { return std::trunc(t / hour) * hour; }

void interval_line(std::FILE* out, double at, long count, bool first)
{
    const std::string d = century_date(at);
    if (first)
        fprintf(out, "%s 0\n", d.c_str());
    else
        fprintf(out, "%s %8ld\n", d.c_str(), count);
}

}  // namespace

long per_interval(std::istream& in, std::FILE* out, double begdate, double enddate, int hours)
{
    const double len = hours * hour;
    double s = to_hour(begdate), next = s + len;
    long count = 0, htot = 0;
    bool stopped = false;
    // A bar reaches from the x of the line before to its own: the start of
    // the first interval comes first, then each interval's end with its
    // count.
    interval_line(out, s, 0, true);
    for (std::string w; !stopped && in >> w;) {
        const double t = to_hour(atod(w.c_str()));
        // Close the intervals before this event, empty ones too; past the
        // span's end nothing more is read.
        while (t >= next) {
            interval_line(out, s + len, count, false);
            s = next;
            count = 0;
            if (next >= enddate) {
                stopped = true;
                break;
            }
            next += len;
        }
        if (stopped)
            break;
        count++;
        htot++;
    }
    interval_line(out, s + len, count, false);
    return htot;
}

long running_count(std::istream& in, std::FILE* out)
{
    long count = 0;
    for (std::string w; in >> w;)
        fprintf(out, "%s %8ld\n", w.c_str(), ++count);
    return count;
}

long per_depth(std::istream& in, std::FILE* out, const std::vector<int>& dv)
{
    const int ndiv = static_cast<int>(dv.size()) - 1;
    if (ndiv < 1)
        return 0;  // the dialogue asks until there is an interval
    std::vector<long> countd(static_cast<size_t>(ndiv), 0);
    long htot = 0;
    for (std::string w; in >> w;) {
        char* end = nullptr;
        const float x = strtof(w.c_str(), &end);
        if (end == w.c_str() || *end)
            break;
        for (int k = 1; k <= ndiv; k++)
            if (static_cast<float>(dv[k]) > x) {
                countd[k - 1]++;
                htot++;
                break;
            }
    }
    // As for the intervals of time: the lower end first, then each
    // interval's upper end with its count.
    fprintf(out, "%d 0\n", dv[0]);
    for (int k = 0; k < ndiv; k++)
        fprintf(out, "%d %ld\n", dv[k + 1], countd[k]);
    return htot;
}

double cumulative_moment(std::istream& in, std::FILE* out, float a, float b)
{
    double total = 0;
    for (std::string date, mag; in >> date >> mag;) {
        const double m = atof(mag.c_str());
        total += std::pow(10.0, m * a + b);
        fprintf(out, "%s %g\n", date.c_str(), total / 1e22);
    }
    return total;
}

magfreq magnitude_series(std::istream& in, std::FILE* cumulative, std::FILE* bins, std::FILE* fit)
{
    std::vector<double> mags;
    for (std::string w; in >> w;) {
        char* end = nullptr;
        const double m = strtod(w.c_str(), &end);
        if (end == w.c_str() || *end)
            break;
        mags.push_back(m);
    }
    const magfreq r = magnitude_frequency(mags);
    for (const magbin& b : r.bins) {
        fprintf(cumulative, "%.1f %ld\n", b.m, b.cumulative);
        if (b.count > 0)
            fprintf(bins, "%.1f %ld\n", b.m, b.count);
    }
    if (r.fitted) {
        // The line ends where it leaves the plot at its foot.
        const double top = std::min(r.bins.back().m, (r.a - std::log10(least_count)) / r.b);
        for (const double m : {r.mc, top})
            fprintf(fit, "%.4f %.6g\n", m, std::pow(10.0, r.a - r.b * m));
    }
    return r;
}

namespace {

// A new file of the private directory, written by tremo alone.
struct out_file {
    std::string name;
    FILE* f = nullptr;

    explicit out_file(std::string n) : name(std::move(n))
    {
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        f = fd < 0 ? nullptr : fdopen(fd, "w");
        if (!f) {
            if (fd >= 0)
                close(fd);
            throw fatal{"Unable to open file " + name + "\n"};
        }
    }
    out_file(const out_file&) = delete;
    out_file& operator=(const out_file&) = delete;
    ~out_file()
    {
        if (f)
            fclose(f);
    }
    void finish()
    {
        FILE* g = f;
        f = nullptr;
        if (fclose(g) != 0)
            throw fatal{"Unable to open file " + name + "\n"};
    }
};

}  // namespace

reduction reduce(const plot_params& p, const std::string& dir, int i, int pid)
{
    std::ifstream in(selected_file(dir, i, pid));
    out_file out(reduced_file(dir, i, pid));
    reduction r;
    switch (p.plotno) {
    case 3: r.htot = per_interval(in, out.f, p.begdate, p.enddate, p.mintim); break;
    case 4: running_count(in, out.f); break;
    case 5: r.htot = per_depth(in, out.f, p.dv); break;
    case 7: r.total = cumulative_moment(in, out.f, p.momfac1, p.momfac2); break;
    case 8: {
        out_file bins(bins_file(dir, i, pid)), fit(fit_file(dir, i, pid));
        r.mf = magnitude_series(in, out.f, bins.f, fit.f);
        bins.finish();
        fit.finish();
        break;
    }
    default: break;
    }
    out.finish();
    return r;
}
