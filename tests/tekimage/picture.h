// What the terminal image tests share: a small plot stream written byte by
// byte, and PNG files read back into pixels through cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tekpng.h"

// The full address of screen point (x, y): HiY, Extra, LoY, HiX, LoX.
inline std::string address(int x, int y)
{
    const int b[] = {0x20 + (y >> 7), 0x60 + (x & 3) + 4 * (y & 3), 0x60 + ((y >> 2) & 31), 0x20 + (x >> 7),
                     0x40 + ((x >> 2) & 31)};
    return std::string(std::begin(b), std::end(b));
}

// A plot in small: a frame, slanted vectors (antialiased edges), a point
// and a text line, as kivo writes them.
inline std::string small_plot()
{
    const std::string gs = "\x1d", us = "\x1f";
    return gs + address(402, 317) + address(3602, 317) + address(3602, 2917) + address(402, 2917) + address(402, 317) +
           gs + address(402, 317) + address(1500, 2400) + address(2600, 900) + address(3602, 2917) + gs +
           address(1000, 1000) + address(1003, 1900) + gs + address(2000, 600) + address(2000, 600) + gs +
           address(500, 3000) + us + "kivo 1988-01-01";
}

// A PNG file's pixels as tekimage's 0x00RRGGBB; empty when cairo cannot
// read it.
inline tekimage png_pixels(const std::string& png)
{
    struct reader {
        const std::string& s;
        size_t at = 0;
        static cairo_status_t read(void* closure, unsigned char* data, unsigned int length)
        {
            auto* r = static_cast<reader*>(closure);
            if (r->s.size() - r->at < length)
                return CAIRO_STATUS_READ_ERROR;
            r->s.copy(reinterpret_cast<char*>(data), length, r->at);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        }
    } r{png};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(reader::read, &r);
    tekimage img;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) {
        img.width = cairo_image_surface_get_width(s);
        img.height = cairo_image_surface_get_height(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < img.height; y++)
            for (int x = 0; x < img.width; x++)
                img.pixels.push_back(
                    reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] & 0xffffff);
    }
    cairo_surface_destroy(s);
    return img;
}

inline uint32_t pixel(const tekimage& img, int x, int y)
{
    return img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
}
