#include "tremostat.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "fatal.h"

namespace {

constexpr int max_stations = 100;

struct station {
    std::string name;
    float lat = 0, lon = 0;
};

std::string printed(const char* format, const std::string& s)
{
    std::vector<char> buf(s.size() + strlen(format) + 1);
    snprintf(buf.data(), buf.size(), format, s.c_str());
    return buf.data();
}

// From column `col` (1-based) on; empty past the end of the line.
const char* from_column(const std::string& line, size_t col)
{
    return line.size() >= col ? line.c_str() + col - 1 : "";
}

}  // namespace

int tremostat(const std::string& catalogue, const std::string& station_file, int flag, std::FILE* out)
{
    std::ifstream in(catalogue);
    if (!in)
        throw fatal{printed("Unable to Open File %s for Reading\n", catalogue)};

    std::vector<station> list;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("eeee"))
            break;
        if (line.starts_with("bbbb")) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        int latd = 0, lond = 0;
        float latm = 0, lonm = 0;
        sscanf(from_column(line, 7), "%2d %f ", &latd, &latm);
        const int got = sscanf(from_column(line, 15), "%3d %f", &lond, &lonm);
        if (got != 2 || list.size() == max_stations) {
            char head[64];
            snprintf(head, sizeof head, "Error Interpreting Line %d: ", static_cast<int>(list.size()) + 1);
            throw fatal{head + line + "\n"};
        }
        list.push_back({line.substr(0, 6), latd + latm / 60, lond + lonm / 60});
    }
    if (list.empty())
        return 0;
    fprintf(out, "%2d Stations Read from File %s\n", static_cast<int>(list.size()), catalogue.c_str());

    const int fd = open(station_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!f) {
        if (fd >= 0)
            close(fd);
        throw fatal{printed("Unable to Open File %s\n", station_file)};
    }
    for (const station& s : list) {
        if (flag == 0)
            fprintf(f, "%f -%f %s\n", s.lat, s.lon, s.name.c_str());
        else
            fprintf(f, "%f -%f\n", s.lat, s.lon);
    }
    if (fclose(f) != 0)
        throw fatal{printed("Unable to Open File %s\n", station_file)};
    return static_cast<int>(list.size());
}
