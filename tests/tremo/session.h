// A run of tremo in a fresh directory of its own, the answers fed as
// standard input, without a shell. The stand-in program (stub.cpp) is the
// selection, plot and overlay program unless a test says otherwise, and the
// process number is 1234.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runner.h"
#include "tmpdir.h"

// The answers, one per line.
std::string answer_text(const std::vector<std::string>& lines);

std::string stub_path();

struct session {
    tmpdir root;
    std::string work = root / "work";      // tremo's working directory
    std::string tmp = root / "tmp";        // TMPDIR: the private directory is made here
    std::string online = root / "online";  // the online day files
    std::string rows = root / "rows";      // what the stand-in selects, by fields
    std::string stub_log = root / "stub.log";
    std::map<std::string, std::string> env;  // over the environment below
    bool merged = false;                     // standard error into standard output

    session();

    run_result run(const std::vector<std::string>& answers, const std::vector<std::string>& args = {}) const;
    run_result run_text(const std::string& input, const std::vector<std::string>& args = {}) const;
    std::map<std::string, std::string> environment() const;

    // A file in the working directory, in the stand-in's rows, or anywhere.
    void file(const std::string& name, const std::string& text) const;
    void selects(const std::string& fields, const std::string& text) const;

    // The private directory named in tremo's output ("" when none is).
    std::string private_dir(const std::string& out) const;
    // The argument vectors the stand-in was started with, in order.
    std::vector<std::vector<std::string>> calls() const;
    // Where each of them wrote its standard output: "> path", ">> path"
    // (appending), or "" when that was no file.
    std::vector<std::string> stdouts() const;
    // A printed command line run by the system shell in the working
    // directory, with the private directory made again for it: the
    // argument vectors and standard outputs the stand-in logged.
    std::pair<std::vector<std::vector<std::string>>, std::vector<std::string>>
    through_sh(const std::string& line, const std::string& private_dir) const;
    // What is left in the temporary directory, and in the working directory.
    std::vector<std::string> left_in_tmp() const;
    std::vector<std::string> left_in_work() const;
};

std::string read_text(const std::string& path);

// True when the pieces appear in text in this order; otherwise the first
// piece not found is reported.
::testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& pieces);
