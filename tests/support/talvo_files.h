// Small files made by the viewer's tests, and reading the viewer's page.
#ifndef TESTS_SUPPORT_TALVO_FILES_H
#define TESTS_SUPPORT_TALVO_FILES_H

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "screen_reader.h"

// The viewer takes an argument starting with '/' for an option, as DOS
// does: names are passed relative to the working directory.
inline std::string as_argument(const std::string& path)
{
    return std::filesystem::relative(path).string();
}

// Writes bytes to a fresh file; returns its name as an argument.
inline std::string make_file(const std::string& bytes, const std::string& name = "text.txt")
{
    const std::string path = make_temp_dir("talvo-file") + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return as_argument(path);
}

// n lines "1", "2", ... each ended by the given line end.
inline std::string numbered_lines(unsigned n, const std::string& line_end = "\n")
{
    std::string text;
    for (unsigned i = 1; i <= n; ++i)
        text += std::to_string(i) + line_end;
    return text;
}

inline std::vector<std::string> page_of(const screen_dump& d) { return read_large_lines(d); }

inline unsigned beeps_of(const screen_dump& d) { return static_cast<unsigned>(std::stoul(d.get("beeps"))); }

inline const std::vector<std::string> closing_rows = {" \x11 done \x10", "bigprint", "project",
                                                      "lives in", "its git", "repository"};
inline const std::vector<std::string> cannot_open_rows = {"Format is:", "TALVO file", "", "Can't open",
                                                          "your file.", ""};
inline const std::vector<std::string> no_line_ends_rows = {"Format is:", "TALVO file", "", "File has",
                                                           "no CR-LF!", ""};
inline const std::vector<std::string> no_memory_rows = {"Format is:", "TALVO file", "", "Not enough",
                                                        "memory for", "your file."};

#endif
