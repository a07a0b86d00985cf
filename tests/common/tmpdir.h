// A private temporary directory, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

struct tmpdir {
    std::string path;

    tmpdir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "kivotest.XXXXXX").string();
        path = mkdtemp(templ.data());
    }
    ~tmpdir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};
