#include "settings.h"

#include <cstdlib>

namespace {

std::string setting(const char* name, const char* built_in)
{
    const char* v = getenv(name);
    return v && *v ? v : built_in;
}

}  // namespace

site_settings load_settings()
{
    site_settings s;
    s.select = setting("TREMO_SELECT", TREMO_SELECT_DEFAULT);
    s.plot = setting("TREMO_PLOT", TREMO_PLOT_DEFAULT);
    s.tekplot = setting("TREMO_TEKPLOT", TREMO_TEKPLOT_DEFAULT);
    s.overlay = setting("TREMO_OVERLAY", TREMO_OVERLAY_DEFAULT);
    s.online = setting("TREMO_ONLINE", TREMO_ONLINE_DEFAULT);
    // The day file names are appended to the online directory.
    if (s.online.back() != '/')
        s.online += '/';
    s.tmpdir = setting("TMPDIR", TMPDIR_DEFAULT);
    return s;
}
