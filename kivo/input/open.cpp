// Opening the input of a plot cycle: a stream for ASCII and raw binary
// input, a bottle handle for bottles, and the check that recognises a bottle
// given as ASCII.
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "input.h"
#include "plot.h"

FILE* fp;
bhandle* bp;
int32_t fopened, bopened;
double Begdate;
int32_t stdin_copy;

namespace {

// What this reader opened itself, so that the next open can close it even
// after a cycle without a file has cleared `fp` and `bp`.
FILE* own_fp;
bhandle* own_bp;

// Standard input copied whole into a temporary file by ckbot, for the
// bottle open that follows; -1 when there is none.
int stdin_bottle = -1;

bool is_directory(const char* name)
{
    struct stat st {};
    return stat(name, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void close_input()
{
    if (bopened) {
        bclose(own_bp);
        own_bp = nullptr;
        bopened = 0;
    }
    if (fopened) {
        fclose(own_fp);
        own_fp = nullptr;
        fopened = 0;
    }
    ascii_forget();
    fp = nullptr;
    bp = nullptr;
    stdin_copy = 0;
}

namespace {

// A sample count as a point limit: truncated towards zero; a span that
// holds no sample gives 0 points (never -1, which means no limit).
int32_t point_count(double n)
{
    if (!(n >= 1))
        return 0;
    if (n >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(n);
}

void open_bottle()
{
    plotrec* g = plot_glob;
    bp = bbopen(run.file);
    Begdate = bot_beg(bp);
    if (run.begdate == 0)
        run.begdate = Begdate;
    const bool to_last = run.enddate == 0;
    if (to_last)
        run.enddate = bot_end(bp);
    const double ivl = bot_ivl(bp);
    g->tbase = run.begdate;
    g->tgrain = ivl;
    g->usym = static_cast<float>(bot_usym(bp));
    // Up to the last sample the count comes from the sample count: the end
    // time is rounded to single precision, which on long bottles lies a
    // sample or more before or after the last one.
    if (run.numpts == -1 && to_last)
        run.numpts = point_count(static_cast<double>(bot_nsam(bp)) - (run.begdate - Begdate) / (ivl == 0 ? 1.0 : ivl));
    else if (run.numpts == -1)
        run.numpts = point_count((run.enddate - run.begdate) / (ivl == 0 ? 1.0 : ivl) + 1);
    else
        run.enddate = run.begdate + (static_cast<double>(run.numpts) - 1) * ivl;
    // The data x of a bottle is the sample index counted from begdate.
    g->DXA = 0;
    run.dxa_is_set = 1;
    g->DXZ = static_cast<float>(static_cast<double>(run.numpts) - 1);
    run.dxz_is_set = 1;
}

}  // namespace

int32_t input_open() { return fp || bp ? 1 : 0; }

FILE* ffopen(const char* name, const char* mode)
{
    // fopen of a directory succeeds on some systems while every read fails.
    if (is_directory(name))
        ierr("kivo: can't open \"%s\": is a directory", name);
    FILE* f = fopen(name, mode);
    if (!f)
        ierr("kivo: can't open \"%s\"", name);
    own_fp = f;
    fopened = 1;
    return f;
}

bhandle* bbopen(const char* name)
{
    bhandle* h;
    if (strcmp(name, "-") == 0) {
        // Standard input as a bottle: its copy in a temporary file, which
        // the handle reads through its descriptor (the file has no name).
        const int fd = stdin_bottle >= 0 ? stdin_bottle : spool_stdin(nullptr, 0);
        stdin_bottle = -1;
        h = bopen_read_fd(fd, name);
    } else {
        if (is_directory(name))
            ierr("kivo: can't open \"%s\": is a directory", name);
        h = bopen_read(name);
    }
    if (!h)
        ierr("kivo: %s is not a bottle", name);
    own_bp = h;
    bopened = 1;
    return h;
}

void openfile()
{
    if (!run.file) {
        fp = nullptr;
        bp = nullptr;
        return;
    }
    close_input();
    plotrec* g = plot_glob;
    if (run.in_type == 2)
        open_bottle();
    else
        fp = strcmp(run.file, "-") == 0 ? stdin : ffopen(run.file, "r");
    if (g->tbase == 0)
        g->tbase = run.begdate;
    if (run.in_type != 2) {
        if (run.begdate != 0) {
            g->DXA = static_cast<float>(run.begdate);
            run.dxa_is_set = 1;
        }
        if (run.enddate != 0) {
            g->DXZ = static_cast<float>(run.enddate);
            run.dxz_is_set = 1;
        }
        if (run.xdate)
            g->tbase = 0;
    }
}

namespace {

// Standard input read as ASCII is looked at before the first pass: a
// bottle (its magic in the first two bytes) is copied whole into a
// temporary file and opened from there. Anything else is read on as it
// is; only when more than one byte had to be read to tell it (its first
// byte is that of the magic), or when it is shown (file(1) must see all of
// it), does a copy of it, read from its start, stand in for standard input.
int32_t ckbot_stdin()
{
    const int c = getc(stdin);
    if (c != (BMAGIC >> 8 & 0xff) && !run.show) {
        ungetc(c, stdin);
        return 0;
    }
    unsigned char head[2];
    size_t n = 0;
    if (c != EOF)
        head[n++] = static_cast<unsigned char>(c);
    if (c == (BMAGIC >> 8 & 0xff)) {
        const int c2 = getc(stdin);
        if (c2 != EOF)
            head[n++] = static_cast<unsigned char>(c2);
    }
    const int fd = spool_stdin(head, n);
    if (n == 2 && (head[0] << 8 | head[1]) == BMAGIC) {
        stdin_bottle = fd;
        run.in_type = 2;
        plot_glob->taxis = 1;
        return 1;
    }
    FILE* f = fdopen(fd, "r");
    if (!f)
        spool_failed("open", errno);
    own_fp = fp = f;
    fopened = 1;
    stdin_copy = 1;
    return 0;
}

}  // namespace

int32_t ckbot()
{
    if (!fp || run.in_type != 1)
        return 0;
    if (fp == stdin)
        return ckbot_stdin();
    unsigned char b[2];
    const size_t n = fread(b, 1, 2, fp);
    fseek(fp, run.seek > 0 ? run.seek : 0, SEEK_SET);
    if (n != 2 || (b[0] << 8 | b[1]) != BMAGIC)
        return 0;
    run.in_type = 2;
    plot_glob->taxis = 1;
    return 1;
}
