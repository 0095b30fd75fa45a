// Writes a picture of every graphics zoom level of every adapter that has
// them: each screen filled with rows of text in the four colour classes,
// drawn by the display library on the emulated PC.
//
//     bigprint_pictures DIRECTORY   (or: cmake --build build --target pictures)
//
// gives DIRECTORY/<adapter>-level<N>.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bigprint.h"
#include "machine.h"
#include "presenters/png.h"
#include "video/picture.h"

namespace {

// main resets and draws each adapter here at zoom levels 1 to 4, so a full run writes 5 × 4 = 20
// pictures.
const adapter_setting adapters[] = {adapter_setting::hercules, adapter_setting::cga, adapter_setting::ega,
                                    adapter_setting::ega_mono, adapter_setting::ega_enhanced};

// Row r from 4 down shows sample[r % 4], so these four lines repeat down the screen; row 5, for
// example, gets the digits line.
const char* const sample[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
    "0123456789 .,:;!?-+*/=()[]<>{}@#$%&'\"_|~^`",
    "The quick brown fox jumps over the lazy dog.",
    "\x18\x19\x1a\x1b \x10\x11 \xb0\xb1\xb2\xdb\xdc\xdf \xc9\xcd\xbb\xba\xc8\xbc \x01\x02\x03\x04\x05\x06",
};

void draw_screen(const char* adapter, uint16_t level)
{
    char heading[64];
    // snprintf cuts the heading at 63 characters.
    std::snprintf(heading, sizeof heading, "%s level %u: %u x %u", adapter, unsigned{level},
                  unsigned{screen_state.row_chars}, unsigned{screen_state.screen_rows});
    const char* const classes[] = {"normal text", "alert text", "help text", "info text"};
    for (uint16_t row = 0; row < screen_state.screen_rows; ++row) {
        // Since row % 4 equals row for rows 1 to 3, each class name is written in its own class;
        // row 0 shows the heading instead of "normal text".
        screen_state.text_kind = static_cast<uint8_t>(row % 4);
        if (row == 0)
            write_row(row, heading);
        else if (row < 4)
            write_row(row, classes[row]);
        else
            write_row(row, sample[row % 4]);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2, while a failure to make the directory or a picture
    // exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bigprint_pictures DIRECTORY\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error_code overload reports failure in ec instead of throwing, and a directory that
    // already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "pictures: cannot make %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    int written = 0;
    for (adapter_setting adapter : adapters) {
        for (uint16_t level = 1; level <= 4; ++level) {
            host_settings settings = default_settings();
            settings.adapter = adapter;
            // The machine and screen_state are reset for every picture, so no level inherits state
            // from the one drawn before it.
            machine_reset(settings);
            screen_state = screen_state_record{};
            screen_state.font12_enabled = 1;
            screen_state.font16_enabled = 1;
            init_screen();
            apply_zoom();
            screen_state.zoom_level = level;
            apply_zoom();
            draw_screen(adapter_name(adapter), level);
            rgb_picture picture;
            const std::string name = std::string(adapter_name(adapter)) + "-level" + std::to_string(level) + ".png";
            // If graphics_picture fails, no PNG is written; the first failure ends the run, and
            // pictures already written stay on disk.
            if (!graphics_picture(picture) || !write_png((dir / name).string(), picture)) {
                std::fprintf(stderr, "pictures: no picture of %s\n", name.c_str());
                return 1;
            }
            std::printf("%s: %u x %u pixels, %u x %u cells\n", (dir / name).c_str(), unsigned{picture.width},
                        unsigned{picture.height}, unsigned{screen_state.row_chars}, unsigned{screen_state.screen_rows});
            ++written;
        }
    }
    std::printf("%d pictures\n", written);
    return 0;
}
