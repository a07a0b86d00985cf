// tremo: the seismicity front end. The dialogue collects up to three plots;
// the selection program picks their events from the catalogue, tremo
// reduces them where the kind needs it, and the plot program draws them.
// Every program is started with an argument vector, never through a shell;
// the temporary files live in a private directory removed at every ending.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

#include "about.h"
#include "answers.h"
#include "dialogue.h"
#include "fatal.h"
#include "options.h"
#include "plots.h"
#include "privdir.h"
#include "selection.h"
#include "sessionfile.h"
#include "settings.h"

namespace {

// Knobs for the tests only: TREMO_TEST_PID stands in for the process
// number in the temporary file names, TREMO_TEST_CLOCK (seconds since 1970)
// for the current time of "Number of Days".
int64_t test_knob(const char* name, int64_t otherwise)
{
    const char* v = getenv(name);
    if (!v || !*v)
        return otherwise;
    char* end = nullptr;
    const long long n = strtoll(v, &end, 10);
    return *end || n < 0 ? otherwise : n;
}

// The dialogue reads its answers from the session file's, and prints its
// questions and refusals into the session's memory, which reads the
// reason of a refusal there.
void take_session(const std::string& name, script& sc, answers& a)
{
    read_session(name, sc);
    a.in = fmemopen(sc.input.data(), sc.input.size(), "r");
    if (!a.in)
        throw fatal{"Unable To Read Session File " + name + "\n"};
    a.out = sc.out;
    a.err = sc.out;
    a.session = &sc;
}

void write_session(FILE*& f, const std::string& name, const run_state& run)
{
    const std::string t = session_text(run);
    const bool written = fwrite(t.data(), 1, t.size(), f) == t.size();
    const bool closed = fclose(f) == 0;
    f = nullptr;
    if (!written || !closed)
        throw fatal{"Unable To Write Session File " + name + "\n"};
}

}  // namespace

int main(int argc, char** argv)
{
    check_output_at_exit("tremo");
    switch (lone_word(argc, argv)) {
    case lone::help: return show_usage("tremo", tremo_usage);
    case lone::version: return show_version("tremo");
    case lone::none: break;
    }
    int status = 0;
    answers a;
    script read;
    FILE* written = nullptr;
    try {
        const options o = parse_options(argc, argv);
        const site_settings s = load_settings();
        run_state run;
        run.tekout = o.tekout;
        run.pid = static_cast<int>(test_knob("TREMO_TEST_PID", getpid()));
        run.fixed_clock = test_knob("TREMO_TEST_CLOCK", run.fixed_clock);
        if (o.log)
            a.log = open_log(*o.log, stdout);
        if (o.session && o.log)
            written = open_session(*o.session, stdout);
        else if (o.session)
            take_session(*o.session, read, a);
        run.dir = make_private_dir(s.tmpdir, run.pid);
        run_dialogue(a, run);
        if (a.session)
            script_finished(read);
        if (written)
            write_session(written, *o.session, run);
        run_selections(run, s);
        run_plots(run, s);
        status = run.failed ? 1 : 0;
    } catch (const fatal& f) {
        fflush(stdout);
        fputs(f.message.c_str(), stderr);
        status = f.status;
    } catch (const std::exception& e) {
        fflush(stdout);
        fprintf(stderr, "tremo: %s\n", e.what());
        status = 1;
    }
    remove_private_dir();
    if (a.log)
        fclose(a.log);
    if (a.session)
        fclose(a.in);
    if (written)
        fclose(written);
    return end_output("tremo") != 0 ? 1 : status;
}
