// The magnitude-frequency relation of a selection: the number of events
// per magnitude bin and the cumulative number N(>= M), the completeness
// magnitude Mc by maximum curvature, and the Gutenberg-Richter fit
// log10 N = a - b M over the events at or above Mc, b by the Aki-Utsu
// maximum-likelihood estimate with Shi and Bolt's uncertainty.
#pragma once

#include <vector>

struct magbin {
    double m = 0;         // the bin's magnitude (its centre)
    long count = 0;       // events in the bin
    long cumulative = 0;  // events in this bin and above
};

struct magfreq {
    std::vector<magbin> bins;  // every bin from the lowest magnitude to the highest
    bool fitted = false;       // the fit below holds (two events or more at Mc and above, not all in one bin)
    double mc = 0;             // the bin with the most events; the lowest of equals
    long n = 0;                // events at or above Mc
    double b = 0, sigma = 0, a = 0;
};

// Magnitudes go to the nearest bin of width dm; the fit takes them so:
// b = log10(e) / (mean - (Mc - dm/2)), sigma = 2.3 b^2 sqrt(sum((M - mean)^2)
// / (n (n - 1))), a = log10(n) + b Mc.
magfreq magnitude_frequency(const std::vector<double>& mags, double dm = 0.1);
