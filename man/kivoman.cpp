// kivoman: writes kivo's manual page from its template, putting in place of
// the line ".\" %KEYWORDS%" one table per group of the command table, every
// keyword with the argument count and help text that `kivo help` prints.
//
//     kivoman template page
#include <cstdio>
#include <cstring>
#include <string>

#include "kivo.h"

namespace {

// The groups of the command table, each named by its first keyword.
struct group {
    const char* first;
    const char* title;
};
constexpr group groups[] = {
    {"flip", "Data handling, help and dates"},
    {"horz", "Auto-scaling and centring"},
    {"pdebug", "Files, run control and debugging"},
    {"xmult", "Value scaling"},
    {"show", "Show, plot control and device stream"},
    {"partx", "Screen parts"},
    {"noconn", "Plot types"},
    {"yin", "Input layout and input type"},
    {"mill", "Coordinate spaces"},
    {"type", "Plot style and lettering"},
    {"oneax", "Axes, time axis, missing value and bars"},
    {"subdev", "Device and output"},
    {"mstring", "Queued strings, lines and boxes"},
    {"linlin", "Transformations"},
    {"sscale", "Scale forcing and map parameters"},
};
constexpr int ngroups = sizeof groups / sizeof groups[0];

// Text as a table cell: backslashes and hyphens escaped, and a leading
// character that roff or tbl would read as a control guarded.
std::string cell(const char* s)
{
    std::string out;
    if (*s == '.' || *s == '\'' || !strcmp(s, "_") || !strcmp(s, "=") || !strncmp(s, "T{", 2))
        out += "\\&";
    for (; *s; s++) {
        if (*s == '\\')
            out += "\\e";
        else if (*s == '-')
            out += "\\-";
        else
            out += *s;
    }
    return out;
}

int position(const char* name)
{
    for (int32_t i = 0; i < ncmd; i++)
        if (!strcmp(cmd[i].name, name))
            return i;
    return -1;
}

bool keywords(FILE* out)
{
    int at[ngroups + 1];
    for (int g = 0; g < ngroups; g++) {
        at[g] = position(groups[g].first);
        if (at[g] < 0 || (g == 0 ? at[g] != 0 : at[g] <= at[g - 1])) {
            fprintf(stderr, "kivoman: group %s does not fit the command table\n", groups[g].first);
            return false;
        }
    }
    at[ngroups] = ncmd;
    for (int g = 0; g < ngroups; g++) {
        fprintf(out, ".SS %s\n.TS\nlB r l.\n", groups[g].title);
        for (int i = at[g]; i < at[g + 1]; i++)
            fprintf(out, "%s\t%d\t%s\n", cell(cmd[i].name).c_str(), cmd[i].nargs, cell(cmd[i].doc).c_str());
        fprintf(out, ".TE\n");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: kivoman template page\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "r");
    if (!in) {
        fprintf(stderr, "kivoman: cannot open %s\n", argv[1]);
        return 1;
    }
    std::string tmp = std::string(argv[2]) + ".tmp";
    FILE* out = fopen(tmp.c_str(), "w");
    if (!out) {
        fprintf(stderr, "kivoman: cannot create %s\n", tmp.c_str());
        return 1;
    }
    char line[4096];
    int marks = 0;
    bool ok = true;
    while (ok && fgets(line, sizeof line, in)) {
        if (!strcmp(line, ".\\\" %KEYWORDS%\n")) {
            marks++;
            ok = keywords(out);
        } else {
            fputs(line, out);
        }
    }
    ok = ok && !ferror(in) && marks == 1;
    if (marks != 1)
        fprintf(stderr, "kivoman: %s holds %d keyword marks, not one\n", argv[1], marks);
    fclose(in);
    if (fclose(out) != 0 || !ok || rename(tmp.c_str(), argv[2]) != 0) {
        fprintf(stderr, "kivoman: cannot write %s\n", argv[2]);
        remove(tmp.c_str());
        return 1;
    }
    return 0;
}
