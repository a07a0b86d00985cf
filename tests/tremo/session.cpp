#include <gtest/gtest.h>

#include "session.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string answer_text(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

std::string stub_path() { return TESTBIN_DIR "/tremo_stub"; }

session::session()
{
    for (const std::string& d : {work, tmp, online, rows})
        fs::create_directory(d);
}

std::map<std::string, std::string> session::environment() const
{
    std::map<std::string, std::string> e{
        {"TMPDIR", tmp},
        {"TREMO_SELECT", stub_path()},
        {"TREMO_PLOT", stub_path()},
        {"TREMO_TEKPLOT", stub_path()},
        {"TREMO_OVERLAY", stub_path()},
        {"TREMO_ONLINE", online + "/"},
        {"TREMO_TEST_PID", "1234"},
        {"TREMO_TEST_CLOCK", ""},
        {"STUB_ROWS", rows},
        {"STUB_LOG", stub_log},
        {"KIVODEV", "tek4014"},
    };
    for (const auto& [k, v] : env)
        e[k] = v;
    return e;
}

run_result session::run_text(const std::string& input, const std::vector<std::string>& args) const
{
    return ::run("tremo", args, {.input = input, .cwd = work, .env = environment(), .stderr_to_stdout = merged});
}

run_result session::run(const std::vector<std::string>& answers, const std::vector<std::string>& args) const
{
    return run_text(answer_text(answers), args);
}

void session::file(const std::string& name, const std::string& text) const
{
    std::ofstream(name.starts_with("/") ? name : work + "/" + name, std::ios::binary) << text;
}

void session::selects(const std::string& fields, const std::string& text) const { file(rows + "/" + fields, text); }

std::string session::private_dir(const std::string& out) const
{
    const std::string head = tmp + "/tremo.";
    const size_t at = out.find(head);
    return at == std::string::npos ? "" : out.substr(at, head.size() + 6);
}

namespace {

// The calls of a stand-in's log: the words of each, and its standard output.
std::pair<std::vector<std::vector<std::string>>, std::vector<std::string>> logged(const std::string& log)
{
    std::vector<std::vector<std::string>> all;
    std::vector<std::string> outs;
    std::vector<std::string> one;
    std::string out;
    std::ifstream f(log);
    for (std::string l; std::getline(f, l);) {
        if (l == ".") {
            all.push_back(one);
            outs.push_back(out);
            one.clear();
            out.clear();
        } else if (l.starts_with("[")) {
            one.push_back(l.substr(1, l.size() - 2));
        } else if (l.starts_with(">")) {
            out = l;
        }
    }
    return {all, outs};
}

}  // namespace

std::vector<std::vector<std::string>> session::calls() const { return logged(stub_log).first; }

std::vector<std::string> session::stdouts() const { return logged(stub_log).second; }

std::pair<std::vector<std::vector<std::string>>, std::vector<std::string>>
session::through_sh(const std::string& line, const std::string& private_dir) const
{
    const std::string log = root / "sh.log";
    fs::remove(log);
    fs::create_directory(private_dir);
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : environment())
            setenv(k.c_str(), v.c_str(), 1);
        setenv("STUB_LOG", log.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(work.c_str()) != 0 || null < 0 || dup2(null, 1) < 0)
            _exit(126);
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << line;
    fs::remove_all(private_dir);
    return logged(log);
}

namespace {

std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

std::vector<std::string> session::left_in_tmp() const { return entries(tmp); }
std::vector<std::string> session::left_in_work() const { return entries(work); }

std::string read_text(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

::testing::AssertionResult in_order(const std::string& text, const std::vector<std::string>& pieces)
{
    size_t at = 0;
    for (const std::string& p : pieces) {
        const size_t found = text.find(p, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "not found (in order): \"" << p << "\"\nin:\n" << text;
        at = found + p.size();
    }
    return ::testing::AssertionSuccess();
}
