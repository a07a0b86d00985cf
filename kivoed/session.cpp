// The editor's session: the plot pass through the plot program's run cycle,
// the edit menu whose operations become fix-it lines, and the second menu
// that replots, pages through the series or takes new plot parameters.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "about.h"
#include "date.h"
#include "device.h"
#include "fixit.h"
#include "kivo.h"
#include "kivoed.h"
#include "pause.h"
#include "record.h"
#include "zaruri.h"

namespace {

constexpr int32_t max_parg = 4000;

// Messages after a pick start at the pick's text height and go one line
// lower each, so that they do not overprint; a line of the tek4014's text
// is about 88 units high.
constexpr int32_t msg_top = 500, msg_step = 100;

// The editor's state for the whole run.
struct edstate {
    std::string filein, fileout;  // the bottle the fix-it lines read, the one they change
    int32_t tflag = 0;            // 1 once the input has been copied to fileout
    int32_t edlog_ = 0;           // 1 when a log file was named with edl
    std::string edfile;           // the log file
    FILE* efp = nullptr;
    int32_t firsttime = 1;         // 1 until the first plot has been drawn
    int32_t count = 0;             // words of the plot's argument vector before its additions
    int32_t opans = 0;             // the last menu answer
    int32_t ansl1 = 0, ansl2 = 0;  // indentation of the two menus
    std::string xhfline;           // the current fix-it line
    bool changed = false;          // whether the current line changed the bottle
    int32_t msg_y = msg_top;       // height of the next message after a pick
    double xhdaten = 0;            // start time of the next section
    int32_t xovlap = 0;            // overlap in percent
};
edstate ed;

// The argument vector handed to the run cycle, and the texts it points to.
std::array<char*, max_parg + 1> parg{};
std::array<std::string, max_parg> pslot;

void set_parg(int32_t i, const std::string& s)
{
    pslot[i] = s;
    parg[i] = pslot[i].data();
}

// A log that cannot be written ends the session: the edits it would list
// are applied already, and an incomplete log must not pass unnoticed.
[[noreturn]] void log_failed()
{
    edmsg("kivoed: can't write log file %s: %s\n", ed.edfile.c_str(), strerror(errno));
    exit(1);
}

void close_log()
{
    if (ed.efp) {
        FILE* f = ed.efp;
        ed.efp = nullptr;
        if (fclose(f) != 0)
            log_failed();
    }
}

// End of input in a menu or prompt ends the session as Exit does.
[[noreturn]] void end_of_input()
{
    printf("\n\rkivoed: end of input, session ended\n\r");
    fflush(stdout);
    close_log();
    exit(0);
}

int next_char()
{
    fflush(stdout);
    const int c = getchar();
    if (c == EOF)
        end_of_input();
    return c;
}

// The terminator after a crosshair report, or the newline after an answer.
void skip() { next_char(); }

void discard_line()
{
    while (next_char() != '\n') {
    }
}

// An integer answer; false (the rest of the line discarded) for input that
// is not a number.
bool read_int(int32_t* v)
{
    fflush(stdout);
    long n = 0;
    const int r = scanf("%ld", &n);
    if (r == EOF)
        end_of_input();
    if (r != 1) {
        discard_line();
        return false;
    }
    *v = static_cast<int32_t>(std::clamp<long>(n, INT32_MIN, INT32_MAX));
    return true;
}

// One blank-separated word; a longer word than the room is cut there and
// its rest discarded.
std::string read_word(size_t room)
{
    fflush(stdout);
    char buf[256];
    if (scanf("%255s", buf) != 1)
        end_of_input();
    std::string w = buf;
    if (w.size() > room)
        w.resize(room);
    return w;
}

// One typed line with its newline; false, after a message, for a line
// longer than the editor takes (it is read to its end and dropped).
bool read_line(std::string* line)
{
    fflush(stdout);
    line->clear();
    for (;;) {
        const int c = getchar();
        if (c == EOF) {
            if (line->empty())
                end_of_input();
            break;
        }
        line->push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    const size_t text = line->size() - (line->back() == '\n' ? 1 : 0);
    if (text > static_cast<size_t>(max_fixline)) {
        edmsg("kivoed: line longer than %d characters, nothing done\n\r", max_fixline);
        return false;
    }
    return true;
}

// A time as the menus write it into fix-it lines and plot commands: form 2,
// or the 14-character form with the century when a two-digit year would be
// read back in another century.
std::string time_text(double t)
{
    calrec c{};
    dtov(t, &c);
    char buf[40];
    if (c.yr >= 1950 && c.yr <= 2049) {
        dtoa_fmt = 2;
        dtoa(t, buf);
        dtoa_fmt = 1;
    } else {
        snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", c.yr, c.mo, c.dm, c.hr, c.mn, c.se);
    }
    return buf;
}

void pick(int32_t flag)
{
    if (!doxh(flag, ed.filein.c_str()))
        end_of_input();
}

// A pick without the value; its time as the menus write it.
std::string pick_time()
{
    pick(0);
    return time_text(xh.xhxdd);
}

// A constant factor as typed, and the newline after it; asked again until
// it is a number, as a word that is not would zero the samples.
std::string ask_factor()
{
    for (;;) {
        printf("Enter Constant Factor: ");
        std::string f = read_word(31);
        skip();
        if (is_number(f.c_str()))
            return f;
        edmsg("kivoed: \"%s\" is not a number\n\r", f.c_str());
    }
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// ---- Plot pass ------------------------------------------------------------

void open_log()
{
    const int fd = open(ed.edfile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            edmsg("ERR - File %s Already Exists\n", ed.edfile.c_str());
        else
            edmsg("ERR - Unable to Create File %s\n", ed.edfile.c_str());
        exit(1);
    }
    ed.efp = fdopen(fd, "w");
    if (!ed.efp)
        log_failed();
}

// Whether the plot commands (from position 4) turn on the debug flag, walked
// as the run cycle walks them; the flag stays on once a pass has set it.
bool asks_for_debug()
{
    const cmdent* on = findname("debug", 0);
    for (int32_t i = 4; i < ed.count; i++) {
        int32_t n = 0;
        const cmdent* e = matchname(parg[i], &n);
        if (!e)
            return false;
        if (e == on)
            return true;
        i += e->takes;
    }
    return false;
}

void plot_pass()
{
    // The traces of the pass, and those of the run cycle, are debug output:
    // on from the pass whose commands ask for it.
    if (asks_for_debug())
        debug = 1;
    set_parg(3, "erase");
    ed.msg_y = msg_top;
    const int32_t k = ed.count;
    set_parg(k, "party");
    set_parg(k + 1, "2");
    set_parg(k + 2, "2");
    set_parg(k + 3, "label");
    const int32_t j = k + 3;
    parg[j + 1] = nullptr;
    if (debug) {
        for (int32_t i = 0; i <= j; i++)
            printf("parg[%d] = %s\n", i, parg[i]);
        printf("kivoed: before call to kivo\n");
        fflush(stdout);
    }
    kivo(j + 1, parg.data());
    if (ed.firsttime) {
        ed.firsttime = 0;
        if (ed.edlog_)
            open_log();
    }
}

// ---- Edit menu ------------------------------------------------------------

// Writes all n bytes; 0, or the error of the call that failed. A short
// write is continued, so that the next call gives the cause (a full disk,
// the file size limit); a write of nothing without one counts as a full
// disk.
int write_all(int fd, const char* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w < 0)
            return errno;
        if (w == 0)
            return ENOSPC;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

// The output bottle as a byte copy of the input, made once; an existing
// file is never overwritten, and a failed copy leaves nothing behind. The
// message gives the error of the call that failed.
void copy_input()
{
    const int in = open(ed.filein.c_str(), O_RDONLY);
    int error = in < 0 ? errno : 0;
    const int out = open(ed.fileout.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (out < 0 && errno == EEXIST) {
        edmsg("file %s already exists\n", ed.fileout.c_str());
        exit(1);
    }
    if (out < 0 && error == 0)
        error = errno;
    // A writer that opens the new bottle meanwhile waits for the whole copy.
    if (out >= 0)
        bwlock(out, ed.fileout.c_str());
    char buf[65536];
    while (error == 0) {
        const ssize_t n = read(in, buf, sizeof buf);
        if (n <= 0) {
            error = n == 0 ? 0 : errno;
            break;
        }
        error = write_all(out, buf, static_cast<size_t>(n));
    }
    if (out >= 0 && close(out) != 0 && error == 0)
        error = errno;
    if (in >= 0)
        close(in);
    if (error != 0) {
        if (out >= 0)
            unlink(ed.fileout.c_str());
        edmsg("kivoed: can't copy %s to %s: %s\n", ed.filein.c_str(), ed.fileout.c_str(), strerror(error));
        exit(1);
    }
    ed.tflag = 1;
}

void show_edit_menu()
{
    doxhcl(1000);
    printf("Enter Number of Operation\n\r");
    printf(" 0. X-hair Position 1. Delete Between  2. Add Between 3. Mult Between\n\r");
    printf(" 4. Delete Above    5. Delete Below    6. Add After   7. Mult After\n\r");
    printf(" 8. Fixit Command   9. Plot Again     10. Exit \n\r");
    printf("Enter Operation Number: ");
    for (int32_t i = 0; i < ed.ansl1; i++) {
        printf("  ");
        fflush(stdout);
    }
}

int32_t edit_answer()
{
    for (;;) {
        show_edit_menu();
        int32_t a = 0;
        if (read_int(&a)) {
            skip();
            if (a >= 0 && a <= 10)
                return a;
        }
        ed.ansl1++;
    }
}

void xhair_position()
{
    std::string w = "n";
    int32_t shown = 0;
    while (w == "n" || w == "p") {
        if (shown == 0 || w == "p") {
            pick(1);
            for (int32_t i = 0; i < shown; i++)
                printf("\n");
            printf("%s XHair=%10.4f Y=%10.4f,Enter (n,p,x) (c/r): ", xh.xhdate, static_cast<double>(xh.xhyd),
                   static_cast<double>(xh.xhyval));
        } else {
            // The next sample: counted on the time value, not re-read from
            // the two-digit text.
            xh.xhxdd += plot_glob->tgrain;
            dtoa_fmt = 2;
            dtoa(xh.xhxdd, xh.xhdate);
            dtoa_fmt = 1;
            xh.xhyval = value_at(ed.filein.c_str(), xh.xhxdd);
            printf("%s                  Y=%10.4f,Enter (n,p,x) (c/r): ", xh.xhdate, static_cast<double>(xh.xhyval));
        }
        shown++;
        w = read_word(31);
        if (w == "n" || w == "p")
            skip();
    }
    doxhcl(1400);
}

// The begin and end words of a typed fix-it line: 0 (the bottle's begin or
// end) or a date of the accepted forms. A line with another word changes
// nothing.
bool typed_dates_ok(const std::string& line)
{
    char w[3][256] = {};
    const int n = sscanf(line.c_str(), "%255s %255s %255s", w[0], w[1], w[2]);
    for (int i = 1; i < n && i < 3; i++) {
        double t = 0;
        if (strtod(w[i], nullptr) == 0 || date_arg(w[i], &t))
            continue;
        edmsg("kivoed: \"%s\" is not a date (forms: %s)\n\r", w[i], date_forms);
        return false;
    }
    return true;
}

// Places the text cursor for a message after a pick, below the last one;
// back at the top when the screen's foot is reached.
void message_line()
{
    if (ed.msg_y < msg_step)
        ed.msg_y = msg_top;
    doxhcl(ed.msg_y);
    ed.msg_y -= msg_step;
}

bool missing_value()
{
    if (xh.xhyval != plot_glob->usym)
        return false;
    message_line();
    edmsg("Data Value Missing - Unable to Compute Offset");
    ed.ansl1++;
    return true;
}

// Runs operation a; false when it ended without a fix-it line to log.
bool operation(int32_t a)
{
    switch (a) {
    case 0: xhair_position(); return false;
    case 1: {
        const std::string t1 = pick_time();
        skip();
        ed.xhfline = format("d %s %s", t1.c_str(), pick_time().c_str());
        break;
    }
    case 2: {
        pick(1);
        const std::string t1 = time_text(xh.xhxdd);
        const float offset = xh.xhyd - xh.xhyval;
        skip();
        if (missing_value())
            return false;
        const std::string t2 = pick_time();
        skip();
        ed.xhfline = format("a %s %s %f", t1.c_str(), t2.c_str(), static_cast<double>(offset));
        break;
    }
    case 3: {
        const std::string f = ask_factor();
        const std::string t1 = pick_time();
        skip();
        const std::string t2 = pick_time();
        skip();
        ed.xhfline = format("m %s %s %s", t1.c_str(), t2.c_str(), f.c_str());
        break;
    }
    case 4:
    case 5: {
        const std::string t1 = pick_time();
        skip();
        const std::string t2 = pick_time();
        ed.xhfline = format("d %s %s  %s %f", t1.c_str(), t2.c_str(),
                            a == 4 ? ">=" : "<=", static_cast<double>(xh.xhyd));
        break;
    }
    case 6:
        pick(1);
        if (missing_value())
            return false;
        ed.xhfline = format("a %s 0 %f", time_text(xh.xhxdd).c_str(), static_cast<double>(xh.xhyd - xh.xhyval));
        break;
    case 7: {
        const std::string f = ask_factor();
        ed.xhfline = format("m %s 0 %s", pick_time().c_str(), f.c_str());
        break;
    }
    case 8: {
        printf("Enter Fixit Line: ");
        std::string line;
        if (!read_line(&line))
            return false;
        // Return alone changes nothing.
        if (line.find_first_not_of(" \t\r\n") == std::string::npos)
            return false;
        if (!typed_dates_ok(line) || !fixline_ok(line.c_str()))
            return false;
        ed.xhfline = line;
        break;
    }
    case 9: return false;
    default:  // 10
        close_log();
        exit(0);
    }
    // A message of the interpreter goes below the earlier ones.
    if (ed.msg_y != msg_top)
        doxhcl(ed.msg_y);
    ed.changed = xhfixit(ed.filein.c_str(), ed.fileout.c_str(), ed.xhfline.c_str());
    if (!ed.changed)
        ed.msg_y -= msg_step;
    return true;
}

void edit_menu()
{
    for (;;) {
        const int32_t a = edit_answer();
        ed.opans = a;
        if (ed.fileout != ed.filein && !ed.tflag)
            copy_input();
        ed.filein = ed.fileout;
        if (!operation(a)) {
            if (a == 0 || a == 9)
                return;
            // A missing value under the pick, or a line not taken: the
            // edit menu again.
            if (a == 2 || a == 6)
                doxhcl(1000);
            continue;
        }
        // A line that changed nothing is not logged.
        if (ed.changed && ed.efp &&
            (fputs(ed.xhfline.c_str(), ed.efp) < 0 || fputs("\n", ed.efp) < 0 || fflush(ed.efp) != 0))
            log_failed();
        return;
    }
}

// ---- Second menu ----------------------------------------------------------

int32_t second_answer()
{
    printf("Operations:\n");
    printf(" 1. Replot  2. Plot Next Section   3. Specify New Plot Parameters\n\r");
    printf(" 4. Plot Between  5. Edit Again  6. Plot Next Section (Enter %% Overlap)\n\r");
    printf("Enter Required Operation Number: ");
    for (int32_t i = 0; i < ed.ansl2; i++) {
        printf("  ");
        fflush(stdout);
    }
    int32_t a = 0;
    while (!read_int(&a) || a < 1 || a > 6)
        printf("Between 1 and 6 - Please Enter Again: ");
    return a;
}

// The section after the one shown, from `start`, as long as the one shown.
void next_section(double start)
{
    const plotrec* p = plot_glob;
    const double end = static_cast<double>(p->DXZ) * p->tgrain + p->tbase;
    const long n = static_cast<long>(std::trunc((end - p->tbase) / p->tgrain));
    ed.xhdaten = start;
    set_parg(4, "from");
    set_parg(5, time_text(start));
    set_parg(6, "numpts");
    set_parg(7, format("%ld", n));
    ed.count = 8;
}

// Whether the words of a parameter line can be run: each keyword names one
// plot command, and the date of from or to is a date. The plot program
// would end the session on either; here the message is printed and the line
// refused. Arguments are skipped by the count the keyword takes.
bool parameters_ok(const std::vector<std::string>& words)
{
    const cmdent* from = findname("from", 0);
    const cmdent* to = findname("to", 0);
    for (size_t i = 0; i < words.size(); i++) {
        const char* w = words[i].c_str();
        int32_t count = 0;
        const cmdent* e = matchname(w, &count);
        if (count == 0) {
            edmsg("kivo option \"%s\" not known\n\r", w);
            return false;
        }
        if (!e) {
            edmsg("kivo option \"%s\" is ambiguous, cf:  ", w);
            for (int32_t k = 0; k < ncmd; k++)
                if (strncmp(cmd[k].name, w, strlen(w)) == 0)
                    edmsg("%s ", cmd[k].name);
            edmsg("\n\r");
            return false;
        }
        double t = 0;
        if ((e == from || e == to) && i + 1 < words.size() && !date_arg(words[i + 1].c_str(), &t)) {
            edmsg("kivo: \"%s\" is not a date (forms: %s)\n\r", words[i + 1].c_str(), date_forms);
            return false;
        }
        i += static_cast<size_t>(e->takes);
    }
    return true;
}

// False when the line was refused and the plot commands stay as they were.
bool new_parameters()
{
    printf("Enter New Parameters: ");
    discard_line();
    std::string line;
    if (!read_line(&line))
        return true;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    printf("xhparam = %s", line.c_str());
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    const int32_t room = max_parg - 8;
    if (static_cast<int32_t>(words.size()) > room)
        words.resize(static_cast<size_t>(room));
    if (!parameters_ok(words))
        return false;
    int32_t len = 0;
    for (size_t i = 0; i < words.size(); i++) {
        set_parg(4 + static_cast<int32_t>(i), words[i]);
        printf("xhargs[%zu] = %s xhlen = %d\n", i, words[i].c_str(), len);
        len += static_cast<int32_t>(words[i].size()) + 1;
    }
    ed.count = 4 + static_cast<int32_t>(words.size());
    for (int32_t i = 1; i < ed.count; i++)
        printf("arg[%d]=%s\n", i, parg[i]);
    return true;
}

// False for Edit Again, which goes back to the edit menu without a plot.
bool second_menu()
{
    const int32_t a = second_answer();
    if (a != 5) {
        set_parg(1, "f");
        set_parg(2, ed.fileout);
        set_parg(3, ".");
    }
    const plotrec* p = plot_glob;
    switch (a) {
    case 1: break;
    case 2: next_section(static_cast<double>(p->DXZ) * p->tgrain + p->tbase); break;
    case 3:
        // A refused line: the second menu again.
        if (!new_parameters())
            return second_menu();
        break;
    case 4: {
        skip();
        const std::string t1 = pick_time();
        skip();
        const std::string t2 = pick_time();
        skip();
        set_parg(4, "from");
        set_parg(5, t1);
        set_parg(6, "to");
        set_parg(7, t2);
        ed.count = 8;
        break;
    }
    case 5:
        ed.ansl1++;
        ed.ansl2++;
        doxhcl(1000);
        return false;
    default: {  // 6
        int32_t pc = 0;
        while (!read_int(&pc))
            printf("Between 0 and 100 - Please Enter Again: ");
        ed.xovlap = pc;
        const double start = (100.0 - pc) / 100.0 * static_cast<double>(p->DXZ) * p->tgrain + p->tbase;
        next_section(start);
        dev_wait(&devwaits::section);
        break;
    }
    }
    return true;
}

const char usage_text[] =
    "Usage: kivoed f input output [plot commands ...] [edl logfile]\n"
    "       output \".\" edits the input in place\n";

[[noreturn]] void usage()
{
    fputs(usage_text, stderr);
    exit(1);
}

}  // namespace

int kivoed_main(int argc, char** argv)
{
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("kivoed", usage_text);
    case lone::version: return show_version("kivoed", version);
    case lone::none: break;
    }
    ed = edstate{};
    // The name of the note an edit prints while another writer holds the
    // bottle, whatever name the editor was started under.
    bprog = "kivoed";
    // The plot's argument vector: every word but an edl pair, in order.
    int32_t n = 0;
    for (int i = 0; i < argc; i++) {
        if (i >= 1 && strncmp(argv[i], "edl", 3) == 0) {
            if (i + 1 >= argc)
                usage();
            ed.edfile = argv[++i];
            ed.edlog_ = 1;
            continue;
        }
        if (n >= max_parg - 4) {
            edmsg("kivoed: more than %d words on the command line\n", max_parg - 4);
            exit(1);
        }
        set_parg(n++, argv[i]);
    }
    if (n < 4)
        usage();
    ed.count = n;
    ed.filein = parg[2];
    ed.fileout = strcmp(parg[3], ".") == 0 ? parg[2] : parg[3];

    for (;;) {
        plot_pass();
        do
            edit_menu();
        while (!second_menu());
    }
}
