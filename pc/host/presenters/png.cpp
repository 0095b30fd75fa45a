/*
 * Turns an rgb_picture, whose pixels hold 0xRRGGBB in row order, into a PNG file and back through
 * libpng's simplified image interface; writing packs each pixel into three bytes, red then green
 * then blue, and reading asks libpng for that same layout and unpacks it.
 */
#include "presenters/png.h"

#include <png.h>

#include <vector>

bool write_png(const std::string& path, const rgb_picture& p)
{
    // For example, the pixel 0x12AB34 becomes the bytes 0x12, 0xAB, 0x34.
    std::vector<uint8_t> bytes(p.pixels.size() * 3);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        bytes[3 * i] = static_cast<uint8_t>(p.pixels[i] >> 16);
        bytes[3 * i + 1] = static_cast<uint8_t>(p.pixels[i] >> 8);
        bytes[3 * i + 2] = static_cast<uint8_t>(p.pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = p.width;
    image.height = p.height;
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool read_png(const std::string& path, rgb_picture& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = PNG_FORMAT_RGB;
    // The width and height are kept in uint16_t fields below, so a larger picture is refused
    // rather than cut.
    if (image.width > 0xFFFF || image.height > 0xFFFF) {
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<uint16_t>(image.width);
    out.height = static_cast<uint16_t>(image.height);
    out.pixels.resize(size_t{out.width} * out.height);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return true;
}
