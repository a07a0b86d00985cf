#include <gtest/gtest.h>

#include "session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::vector<std::vector<std::string>> session::calls() const
{
    std::vector<std::vector<std::string>> all;
    std::vector<std::string> one;
    std::ifstream f(stub_log);
    for (std::string l; std::getline(f, l);) {
        if (l == ".") {
            all.push_back(one);
            one.clear();
        } else if (l.starts_with("[")) {
            one.push_back(l.substr(1, l.size() - 2));
        }
    }
    return all;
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
