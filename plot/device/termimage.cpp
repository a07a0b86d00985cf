// The sixel and kitty deliveries: the kept stream, its picture at the
// terminal's size, and the escape sequences that show it.
#include "termimage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "about.h"
#include "tekdecode.h"
#include "tekscreen.h"
#include "termview.h"
#if KIVO_HAVE_IMAGES
#include "tekimage.h"
#include "tekpng.h"
#endif

namespace {

struct kept_stream {
    FILE* mem = nullptr;
    char* bytes = nullptr;  // the memory stream's buffer, current after a flush
    size_t size = 0;
    delivery how = delivery::tek;
    picture_size size_px{0, 0};
    std::string shown;  // the bytes of the picture last sent
    bool sent = false;
};
kept_stream kept;

// The rows of the screen the picture shows, the tek4014's.
constexpr int32_t screen_rows = tek_rows(tek_screen("tek4014").yres);

// The kitty image's number: each new picture replaces the last.
constexpr uint32_t image_id = 1;

}  // namespace

bool image_active() { return kept.mem != nullptr; }

#if KIVO_HAVE_IMAGES

namespace {

[[noreturn]] void failed(int e)
{
    fprintf(stderr, "kivo: can't write the plot to standard output: %s\n", strerror(e));
    output_reported();
    exit(1);
}

void send(const std::string& s)
{
    if (fwrite(s.data(), 1, s.size(), stdout) != s.size() || fflush(stdout) != 0)
        failed(errno ? errno : EIO);
}

}  // namespace

bool images_built() { return true; }

FILE* image_open(delivery how)
{
    kept = {};
    kept.how = how;
    kept.size_px = fit_picture(terminal_caps(), how == delivery::sixel);
    kept.mem = open_memstream(&kept.bytes, &kept.size);
    return kept.mem;
}

void image_restart()
{
    if (!kept.mem)
        return;
    fflush(kept.mem);
    fseek(kept.mem, 0, SEEK_SET);
}

void image_show()
{
    if (!kept.mem || fflush(kept.mem) != 0)
        return;
    const std::string bytes(kept.bytes, kept.size);
    if (kept.sent && bytes == kept.shown)
        return;
    const tekimage pic = tek_raster(tek_decode(bytes), screen_rows, kept.size_px.width, kept.size_px.height);
    if (pic.pixels.empty())
        return;
    // Cursor home, then the picture from there. A sixel image leaves the
    // cursor on the text row of its last pixel rows: text that follows
    // starts on the next row, so that it does not cut into the picture.
    send("\x1b[H" + (kept.how == delivery::kitty ? tek_kitty(pic, image_id) : tek_sixel(pic) + "\r\n"));
    kept.shown = bytes;
    kept.sent = true;
}

#else

bool images_built() { return false; }
FILE* image_open(delivery) { return nullptr; }
void image_restart() {}
void image_show() {}

#endif

void image_close()
{
    if (!kept.mem)
        return;
    image_show();
    fclose(kept.mem);
    free(kept.bytes);
    kept = {};
}

picture_place image_place()
{
    const termcaps& c = terminal_caps();
    picture_place p{kept.size_px.width, kept.size_px.height, 0, 0, screen_rows};
    // The cell size, for mouse reports in cells.
    if (c.cols > 0 && c.rows > 0 && c.win_w > 0 && c.win_h > 0) {
        p.cell_w = c.win_w / c.cols;
        p.cell_h = c.win_h / c.rows;
    }
    if (p.cell_w <= 0 || p.cell_h <= 0) {
        p.cell_w = 10;
        p.cell_h = 20;
    }
    return p;
}
