// The host's DOS file services: file status, and text-mode reads (every CR
// dropped, the end at Ctrl-Z) over large buffered reads of the host file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "machine_fixture.h"
#include "run_program.h"

namespace {

// Each call makes a new temporary directory and writes the bytes in binary mode, so no line ending
// is changed.
std::string write_temp(const std::string& bytes)
{
    const std::string path = make_temp_dir("dos-files") + "/file";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(DosFiles, TextModeDropsEveryCrAndEndsAtCtrlZ)
{
    struct text_case {
        std::string raw, text;
        bool ctrl_z;
    };
    // "ab\x1a" "cd\r\n" is split into two literals so that c and d are not read as more hex digits
    // of the \x1a escape.
    for (const text_case& c : {text_case{"a\r\nb\r\n", "a\nb\n", false}, text_case{"\r\r\r", "", false},
                               text_case{"a\rb\r\r\nc", "ab\nc", false}, text_case{"ab\x1a" "cd\r\n", "ab", true},
                               text_case{"\r\x1a\r", "", true}, text_case{"plain", "plain", false}}) {
        // Text mode only removes bytes, so an output buffer the size of the input is enough.
        std::vector<uint8_t> text(c.raw.size());
        bool ctrl_z = false;
        const size_t kept = dos_text_mode(reinterpret_cast<const uint8_t*>(c.raw.data()), c.raw.size(),
                                          text.data(), ctrl_z);
        EXPECT_EQ(std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept)), c.text) << c.raw;
        EXPECT_EQ(ctrl_z, c.ctrl_z) << c.raw;
    }
}

TEST(DosFiles, TextModeAgreesWithByteByByteOnEveryCrPattern)
{
    // The wide paths handle 16 or 64 bytes at a time: CRs at every place of
    // a group, several in one group, at the edges of groups and of the block.
    // Every width this processor has is checked.
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so every run checks the same 3000 inputs.
    // It returns 15 bits a call.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFFu; };
    for (unsigned round = 0; round < 3000; ++round) {
        // round modulo (widest + 1) cycles through every width from 0 up to the widest this
        // processor has.
        const auto width = static_cast<text_mode_width>(round % (static_cast<unsigned>(widest_text_mode_width()) + 1));
        // Lengths run from 0 to 299, so inputs fall both below and across the 16- and 64-byte
        // groups.
        std::string raw(next() % 300, 'x');
        // Density 1 makes every byte a CR; density 2 gives only CR and LF. Higher densities make
        // CR and LF rarer among the letters.
        const unsigned density = 1 + next() % 20;
        for (char& c : raw) {
            const unsigned pick = next() % density;
            c = pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>('a' + next() % 26);
        }
        std::string expected;
        for (char c : raw)
            if (c != '\r')
                expected += c;
        std::vector<uint8_t> text(raw.size());
        // ctrl_z starts true so the test sees the call clear it. The input holds only CR, LF and a
        // to z, never Ctrl-Z.
        bool ctrl_z = true;
        const size_t kept = dos_text_mode(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(),
                                          text.data(), ctrl_z, width);
        ASSERT_EQ(std::string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept)), expected)
            << "round " << round << ", width " << static_cast<int>(width);
        EXPECT_FALSE(ctrl_z);
    }
}

TEST(DosFiles, PiecesAcrossHostBlocksGiveTheTextModeBytes)
{
    // Three host blocks of CR LF lines, a Ctrl-Z in the third, more after it.
    std::string raw, text;
    for (unsigned i = 0; raw.size() < 3 * DOS_FILE_BLOCK - 5000; ++i) {
        // Lines of different lengths (0 to 80 q's after the number) move the CR LF pairs to many
        // different offsets within the blocks.
        const std::string line = std::to_string(i * 7919u) + std::string(i % 81, 'q');
        raw += line + "\r\n";
        text += line + "\n";
    }
    raw += "end\x1a" "after\r\n";
    text += "end";
    power_on(adapter_setting::ega);
    const int16_t handle = pc_dos_open_text(write_temp(raw).c_str());
    ASSERT_GE(handle, 0);
    std::string read_back;
    char piece[1024];
    for (;;) {
        const uint16_t got = pc_dos_read(handle, piece, sizeof piece);
        read_back.append(piece, got);
        // A piece shorter than 1024 bytes marks the end of the text.
        if (got < sizeof piece)
            break;
    }
    // After the Ctrl-Z, further reads keep giving 0.
    EXPECT_EQ(pc_dos_read(handle, piece, sizeof piece), 0u); // stays at the end
    pc_dos_close(handle);
    EXPECT_EQ(read_back.size(), text.size());
    EXPECT_TRUE(read_back == text);
    EXPECT_EQ(pc_dos_read(handle, piece, sizeof piece), 0u); // closed
}

TEST(DosFiles, StatusTellsRegularFilesFromTheRest)
{
    power_on(adapter_setting::ega);
    const std::string file = write_temp("12345");
    pc_file_status status{};
    ASSERT_TRUE(pc_dos_file_status(file.c_str(), &status));
    EXPECT_TRUE(status.regular);
    EXPECT_EQ(status.size, 5u);
    // A directory and /dev/zero are found but are not regular, and opening them as text fails.
    for (const std::string& other : {std::filesystem::path(file).parent_path().string(), std::string("/dev/zero")}) {
        ASSERT_TRUE(pc_dos_file_status(other.c_str(), &status)) << other;
        EXPECT_FALSE(status.regular) << other;
        EXPECT_LT(pc_dos_open_text(other.c_str()), 0) << other;
    }
    EXPECT_FALSE(pc_dos_file_status((file + ".missing").c_str(), &status));
}

TEST(DosFiles, AFileReportedEmptyIsMeasuredByWhatItHolds)
{
    power_on(adapter_setting::ega);
    // /proc/version: the system reports 0 bytes, reading gives a line.
    std::ifstream in("/proc/version", std::ios::binary);
    const std::string version((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(version.empty());
    struct sized {
        std::string name;
        pc_far_size size;
    };
    // /proc/version is reported as 0 bytes but reads as a line, so its expected size is what was
    // read. The empty file checks that a true 0 stays 0.
    const sized files[] = {{"/proc/version", version.size()}, {write_temp(""), 0}};
    for (const auto& f : files) {
        pc_file_status status{};
        ASSERT_TRUE(pc_dos_file_status(f.name.c_str(), &status)) << f.name;
        EXPECT_TRUE(status.regular) << f.name;
        EXPECT_EQ(status.size, f.size) << f.name;
    }
}

} // namespace
