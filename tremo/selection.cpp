#include "selection.h"

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "date.h"
#include "fatal.h"
#include "runcmd.h"
#include "tempnames.h"

namespace {

constexpr double day = 86400;

// Kinds 1 and 7 (magnitudes first), 2 (depths first, with the keyword),
// 3 and 4 (depths first, no keyword), 5, 6 and 8 (the magnitudes alone).
const char* const by_magnitude =
    "%s %s %s adate %s zdate %s amag %8.3f zmag %8.3f         adep %8.3f zdep %8.3f         "
    "alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const by_depth =
    "%s %s %s adate %s zdate %s adep %8.3f zdep %8.3f         amag %8.3f zmag %8.3f         "
    "alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const times_only =
    "%s %s  adate %s zdate %s adep %8.3f zdep %8.3f         amag %8.3f zmag %8.3f         "
    "alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const depths_only =
    "%s %s dep notime adate %s zdate %s adep %8.3f zdep %8.3f         amag %8.3f zmag %8.3f "
    "alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >>         %s/rt%1d.%05d";
const char* const epicentres =
    "%s %s lat lon mag notime adate %s zdate %s         amag %8.3f zmag %8.3f adep %8.3f zdep "
    "%8.3f         alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";
const char* const magnitudes_only =
    "%s %s %s notime adate %s zdate %s amag %8.3f zmag %8.3f         adep %8.3f zdep %8.3f         "
    "alat %8.3f zlat %8.3f alon %8.3f zlon %8.3f >> %s/rt%1d.%05d";

}  // namespace

std::string online_file(const std::string& dir, double d)
{
    calrec t{};
    dtov(d, &t);
    std::string month = mo_name(t.mo);
    for (char& c : month)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    char name[64];
    snprintf(name, sizeof name, "%3s%02d%02d.smp", month.c_str(), t.dm, t.yr % 100);
    return dir + name;
}

cmdline selection_command(const run_state& run, const site_settings& s, int i, const std::string& file)
{
    const plot_params& p = run.plots[i];
    std::vector<cmdarg> v{lit(s.select), lit(file)};
    const char* format = nullptr;
    switch (p.plotno) {
    case 1:
    case 7:
    case 2:
        format = p.plotno == 2 ? by_depth : by_magnitude;
        v.push_back(code(p.splot));
        break;
    case 8:
        format = magnitudes_only;
        v.push_back(code(p.splot));
        break;
    case 3:
    case 4: format = times_only; break;
    case 5: format = depths_only; break;
    default: format = epicentres; break;
    }
    v.push_back(lit(p.bdatestr));
    v.push_back(lit(p.edatestr));
    const bool mags_first = p.plotno == 1 || p.plotno == 7 || p.plotno == 6 || p.plotno == 8;
    const float mags[] = {p.minmag, p.maxmag}, deps[] = {p.mindep, p.maxdep};
    for (const float* range : {mags_first ? mags : deps, mags_first ? deps : mags})
        v.insert(v.end(), {range[0], range[1]});
    v.insert(v.end(), {p.minlat, p.maxlat, p.minlon, p.maxlon});
    v.push_back(lit(run.dir));
    v.push_back(i);
    v.push_back(run.pid);
    return build(format, v);
}

void run_selections(run_state& run, const site_settings& s)
{
    for (int i = 0; i < static_cast<int>(run.plots.size()); i++) {
        const plot_params& p = run.plots[i];
        // The plot's file is new, and there even when nothing is selected.
        const std::string selected = selected_file(run.dir, i, run.pid);
        const int out = open(selected.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0)
            throw fatal{"Unable to open file " + selected + "\n"};
        close(out);
        for (double d = p.begdate; d < p.enddate; d += day) {
            std::string file;
            const bool named = !p.fname.empty() && d == p.begdate;
            if (named) {
                file = p.fname;
                d = p.enddate;
            } else {
                file = online_file(s.online, d);
            }
            const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                fflush(stdout);
                fprintf(stderr, "Unable to Find File %s \n", file.c_str());
                // A missing day of online data is usual; a missing catalogue is not.
                if (named)
                    run.failed = true;
                continue;
            }
            const cmdline c = selection_command(run, s, i, file);
            printf("Processing File %s\n%s\n", file.c_str(), shell_text(c).c_str());
            if (!run_command(c))
                run.failed = true;
            close(fd);
        }
    }
}
