#include "tempnames.h"

#include <cstdio>

std::string selected_file(const std::string& dir, int i, int p)
{
    char b[64];
    snprintf(b, sizeof b, "/rt%1d.%05d", i, p);
    return dir + b;
}

std::string reduced_file(const std::string& dir, int i, int p) { return selected_file(dir, i, p) + "c"; }
std::string bins_file(const std::string& dir, int i, int p) { return selected_file(dir, i, p) + "n"; }
std::string fit_file(const std::string& dir, int i, int p) { return selected_file(dir, i, p) + "g"; }

std::string station_file(const std::string& dir, int p)
{
    char b[64];
    snprintf(b, sizeof b, "/rts.%05d", p);
    return dir + b;
}
