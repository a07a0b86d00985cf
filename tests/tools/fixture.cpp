/*
 * Gives each tool test its own temporary directory and the file helpers that work inside it. SetUp
 * makes the directory and stores its name in dir_, from which the helpers build their paths, and
 * TearDown removes it. The hex dump lets whole files be compared as readable text.
 */
#include "fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

std::string hex(const std::string& bytes, int width)
{
    // These add up to 40 bytes, the bottle header.
    static const int fields[] = {2, 2, 4, 8, 4, 4, 4, 4, 4, 4};
    std::string s;
    size_t pos = 0;
    auto group = [&](size_t n) {
        for (size_t i = 0; i < n && pos < bytes.size(); i++, pos++) {
            char b[3];
            snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(bytes[pos]));
            s += b;
        }
        s += ' ';
    };
    for (int f : fields)
        group(static_cast<size_t>(f));
    s += "| ";
    // width must be positive: a group of zero bytes would never advance pos.
    while (pos < bytes.size())
        group(static_cast<size_t>(width));
    return s;
}

void ToolTest::SetUp()
{
    std::string templ = (std::filesystem::temp_directory_path() / "tools_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
}

void ToolTest::TearDown()
{
    // dir_ stays empty if mkdtemp failed, and TearDown still runs then.
    if (!dir_.empty()) {
        // Undo read-only modes a test may have set, so everything can go.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
            chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        std::filesystem::remove_all(dir_);
    }
}

void ToolTest::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream f(path(name), std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << "writing " << path(name);
}

std::string ToolTest::read(const std::string& name) const
{
    std::ifstream f(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool ToolTest::exists(const std::string& name) const
{
    // lstat does not follow links, so a dangling link exists.
    struct stat st;
    return lstat(path(name).c_str(), &st) == 0;
}
