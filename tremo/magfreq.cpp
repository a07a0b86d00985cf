// Magnitude-frequency bins, completeness and the b-value.
#include "magfreq.h"

#include <algorithm>
#include <cmath>

namespace {

// The bin of magnitude m; a trace over a half rounds up, so that 2.05 in a
// catalogue's two decimals is the bin 2.1 as written.
long bin_of(double m, double dm) { return std::lround(std::floor(m / dm + 0.5 + 1e-9)); }

}  // namespace

magfreq magnitude_frequency(const std::vector<double>& mags, double dm)
{
    magfreq r;
    if (mags.empty() || !(dm > 0))
        return r;
    std::vector<long> k;
    k.reserve(mags.size());
    for (const double m : mags)
        if (std::isfinite(m))
            k.push_back(bin_of(m, dm));
    if (k.empty())
        return r;
    const auto [lo, hi] = std::minmax_element(k.begin(), k.end());
    const long first = *lo, nbins = *hi - *lo + 1;
    std::vector<long> count(static_cast<size_t>(nbins));
    for (const long b : k)
        count[static_cast<size_t>(b - first)]++;
    long above = 0;
    r.bins.resize(count.size());
    for (size_t i = count.size(); i-- > 0;) {
        above += count[i];
        r.bins[i] = {static_cast<double>(first + static_cast<long>(i)) * dm, count[i], above};
    }

    const size_t peak = static_cast<size_t>(std::max_element(count.begin(), count.end()) - count.begin());
    r.mc = r.bins[peak].m;
    r.n = r.bins[peak].cumulative;
    double sum = 0;
    for (const long b : k)
        if (b >= first + static_cast<long>(peak))
            sum += static_cast<double>(b) * dm;
    const double mean = sum / static_cast<double>(r.n);
    const double excess = mean - (r.mc - dm / 2);
    if (r.n < 2 || !(excess > dm / 2 + 1e-12))  // one bin only: no slope
        return r;
    double ss = 0;
    for (const long b : k)
        if (b >= first + static_cast<long>(peak)) {
            const double d = static_cast<double>(b) * dm - mean;
            ss += d * d;
        }
    const double n = static_cast<double>(r.n);
    r.b = std::log10(std::exp(1.0)) / excess;
    r.sigma = 2.3 * r.b * r.b * std::sqrt(ss / (n * (n - 1)));
    r.a = std::log10(n) + r.b * r.mc;
    r.fitted = true;
    return r;
}
