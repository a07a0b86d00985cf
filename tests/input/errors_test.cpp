// The reader's fatal conditions: message on standard error, status 1.
#include <filesystem>
#include <string>

#include "child.h"
#include "fixture.h"
#include "input.h"

namespace {

child_result open_in_child(const std::string& path, int32_t type)
{
    return in_child([&] {
        run.file = path.c_str();
        run.in_type = type;
        openfile();
        printf("opened\n");
    });
}

}  // namespace

TEST_F(input_test, OpenFailures)
{
    const std::string missing = dir / "missing";
    const std::string text = dir / "text";
    const std::string sub = dir / "sub";
    std::filesystem::create_directory(sub);
    set_file("text", std::string("hello\n"));
    struct {
        const char* what;
        const std::string& path;
        int32_t type;
        std::string err;
    } cases[] = {
        {"missing file", missing, 1, "kivo: can't open \"" + missing + "\"\n"},
        {"missing file as int", missing, 4, "kivo: can't open \"" + missing + "\"\n"},
        {"directory", sub, 1, "kivo: can't open \"" + sub + "\": is a directory\n"},
        {"directory as a bottle", sub, 2, "kivo: can't open \"" + sub + "\": is a directory\n"},
        // The bottle library's messages come first ("he" is 0x6865).
        {"text as a bottle", text, 2,
         "bopen:  " + text + " is not a legal zaruri\n26725 = bmagic\nkivo: " + text + " is not a bottle\n"},
        {"missing bottle", missing, 2,
         "bopen:  can't open file " + missing + "\nkivo: " + missing + " is not a bottle\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = open_in_child(c.path, c.type);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(input_test, IllegalInputType)
{
    open("1 2 3");
    const auto r = in_child([] {
        run.in_type = 8;
        ini_get();
        float v;
        get(&v);
        printf("read\n");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kivoplot: illegal in_type\n");
    EXPECT_EQ(r.out, "");
}
