// talvo-defaults: shows or sets the defaults kept in a talvo program file
// (the Linux program or the DOS one): the zoom level, the delay of the
// automatic page-down and wrapped lines, which the viewer takes when -V, -A
// and -W are not given.
//
//   talvo-defaults [--zoom N] [--delay MS] [--wrap on|off] FILE
//
// The defaults live in the viewer's default block, 17 bytes inside the
// program's data: "PARM=", a byte the viewer does not read, the zoom digit,
// four delay digits, the wrap byte ('W' wrapped, anything else not), four
// bytes the viewer does not read, a NUL. The command changes those bytes in
// place and nothing else, and only in a program file that holds exactly one
// such block. A further default takes one of the free bytes (from
// BLOCK_FREE on): an option, its check, and the byte it writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const COMMAND = "talvo-defaults";

// The default block, byte by byte.
enum : size_t {
    BLOCK_LENGTH = 17,
    BLOCK_ZOOM = 6,        // the zoom level's digit
    BLOCK_DELAY = 7,       // four decimal digits of milliseconds
    BLOCK_DELAY_LENGTH = 4,
    BLOCK_WRAP = 11,       // 'W': lines start wrapped
    BLOCK_FREE = 12,       // four bytes the viewer does not read, up to the NUL
    BLOCK_END = 16,        // the NUL
};
const char BLOCK_LABEL[] = "PARM=";
const char WRAP_ON = 'W';
const char WRAP_OFF = 'x'; // as delivered
const size_t BLOCK_LABEL_LENGTH = sizeof BLOCK_LABEL - 1;

enum : int {
    ZOOM_LOWEST = 0,
    ZOOM_HIGHEST = 4,
    DELAY_SHORTEST = 500,  // the viewer raises a shorter delay to this
    DELAY_LONGEST = 9999,  // four digits
    COM_LARGEST = 0xFF00,  // a .COM program and its PSP share one 64 KB segment
};

enum : int {
    EXIT_DONE = 0,
    EXIT_REFUSED = 1, // the file is no talvo program file, or cannot be read or written
    EXIT_USAGE = 2,   // a bad command line or value
};

void usage(FILE* to)
{
    std::fputs("Usage: talvo-defaults [--zoom N] [--delay MS] [--wrap on|off] FILE\n"
               "Shows or sets the defaults kept in a talvo program file (the Linux\n"
               "program or the DOS TALVO.COM): what talvo takes when -V, -A and -W\n"
               "are not given.\n"
               "\n"
               "  --zoom N        the zoom level, 0 (the largest print, text mode) to 4\n"
               "  --delay MS      the delay of the automatic page-down, 500 to 9999 ms\n"
               "  --wrap on|off   whether long lines start wrapped\n"
               "  --help          show this help and end\n"
               "\n"
               "Without --zoom, --delay and --wrap the defaults are shown. Only the\n"
               "program's default block is written. Exit status: 0 done, 1 the file is\n"
               "no talvo program file or cannot be read or written, 2 a bad command\n"
               "line. The manual: man talvo-defaults.\n",
               to);
}

[[noreturn]] void fail(int status, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", COMMAND, what.c_str());
    if (status == EXIT_USAGE)
        std::fprintf(stderr, "%s --help shows how to use it\n", COMMAND);
    std::exit(status);
}

// A whole decimal number from low to high, or nothing.
std::optional<int> number_in(const std::string& text, int low, int high)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// The program's kinds: the Linux program (ELF), a DOS .EXE (MZ), a DOS
// .COM (no header: known by its name and size).
bool is_program_file(const std::string& path, const std::string& image)
{
    if (image.compare(0, 4, "\x7F" "ELF") == 0 || image.compare(0, 2, "MZ") == 0)
        return true;
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char& c : extension)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return extension == ".COM" && image.size() <= COM_LARGEST;
}

// Where each default block starts: the label, eleven printable bytes, a NUL.
std::vector<size_t> blocks_in(const std::string& image)
{
    std::vector<size_t> found;
    for (size_t at = image.find(BLOCK_LABEL); at != std::string::npos; at = image.find(BLOCK_LABEL, at + 1)) {
        if (at + BLOCK_LENGTH > image.size() || image[at + BLOCK_END] != '\0')
            continue;
        bool printable = true;
        for (size_t i = BLOCK_LABEL_LENGTH; i < BLOCK_END; ++i)
            printable = printable && image[at + i] >= 0x20 && image[at + i] <= 0x7E;
        if (printable)
            found.push_back(at);
    }
    return found;
}

// The defaults as the viewer reads them from a block.
std::string described(const std::string& block)
{
    const unsigned level = static_cast<uint16_t>(static_cast<unsigned char>(block[BLOCK_ZOOM]) - 48u) % 5u;
    int delay = 0;
    if (std::sscanf(block.substr(BLOCK_DELAY, BLOCK_DELAY_LENGTH).c_str(), "%d", &delay) != 1 ||
        delay < DELAY_SHORTEST)
        delay = DELAY_SHORTEST;
    return "zoom level " + std::to_string(level) + ", page-down delay " + std::to_string(delay) + " ms, lines " +
           (block[BLOCK_WRAP] == WRAP_ON ? "wrapped" : "not wrapped");
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<int> zoom, delay;
    std::optional<char> wrap;
    std::string path;
    for (int a = 1; a < argc; ++a) {
        std::string argument = argv[a];
        if (argument == "--help") {
            usage(stdout);
            return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_REFUSED;
        }
        std::string value;
        const size_t equals = argument.find('=');
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        } else if (argument == "--zoom" || argument == "--delay" || argument == "--wrap") {
            if (a + 1 >= argc)
                fail(EXIT_USAGE, argument + " needs a value");
            value = argv[++a];
        }
        if (argument == "--zoom") {
            zoom = number_in(value, ZOOM_LOWEST, ZOOM_HIGHEST);
            if (!zoom)
                fail(EXIT_USAGE, "--zoom " + value + ": the zoom level is 0 to 4");
        } else if (argument == "--delay") {
            delay = number_in(value, DELAY_SHORTEST, DELAY_LONGEST);
            if (!delay)
                fail(EXIT_USAGE, "--delay " + value + ": the delay is 500 to 9999 milliseconds");
        } else if (argument == "--wrap") {
            if (value != "on" && value != "off")
                fail(EXIT_USAGE, "--wrap " + value + ": wrapping is on or off");
            wrap = value == "on" ? WRAP_ON : WRAP_OFF;
        } else if (argument.rfind("-", 0) == 0 && argument != "-") {
            fail(EXIT_USAGE, argument + ": no such option");
        } else if (!path.empty()) {
            fail(EXIT_USAGE, "one program file at a time");
        } else {
            path = argument;
        }
    }
    if (path.empty())
        fail(EXIT_USAGE, "no program file named");

    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(EXIT_REFUSED, path + ": " + std::strerror(errno));
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        fail(EXIT_REFUSED, path + ": cannot be read");
    if (!is_program_file(path, image))
        fail(EXIT_REFUSED, path + ": not a program file (a Linux program, a DOS .EXE or .COM)");
    const std::vector<size_t> blocks = blocks_in(image);
    if (blocks.empty())
        fail(EXIT_REFUSED, path + ": no default block: not a talvo program");
    if (blocks.size() > 1)
        fail(EXIT_REFUSED, path + ": " + std::to_string(blocks.size()) +
                               " default blocks where talvo has one: the file is left as it is");

    const size_t at = blocks[0];
    std::string block = image.substr(at, BLOCK_LENGTH);
    if (!zoom && !delay && !wrap) {
        std::printf("%s: %s\n", path.c_str(), described(block).c_str());
        return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_REFUSED;
    }
    if (zoom)
        block[BLOCK_ZOOM] = static_cast<char>('0' + *zoom);
    if (delay) {
        char digits[BLOCK_DELAY_LENGTH + 1];
        std::snprintf(digits, sizeof digits, "%04d", *delay);
        block.replace(BLOCK_DELAY, BLOCK_DELAY_LENGTH, digits);
    }
    if (wrap)
        block[BLOCK_WRAP] = *wrap;

    // The bytes the viewer reads, in place: the file keeps its owner, mode
    // and links.
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        fail(EXIT_REFUSED, path + ": " + std::strerror(errno) +
                               (errno == ETXTBSY ? " (the program is running: end it first)" : ""));
    const size_t first = BLOCK_ZOOM, length = BLOCK_WRAP + 1 - BLOCK_ZOOM;
    const ssize_t written = pwrite(fd, block.data() + first, length, static_cast<off_t>(at + first));
    const int write_error = errno;
    if (written != static_cast<ssize_t>(length) || fsync(fd) != 0) {
        close(fd);
        fail(EXIT_REFUSED, path + ": cannot be written: " + std::strerror(written < 0 ? write_error : errno));
    }
    if (close(fd) != 0)
        fail(EXIT_REFUSED, path + ": cannot be written: " + std::strerror(errno));
    std::printf("%s: %s\n", path.c_str(), described(block).c_str());
    return EXIT_DONE;
}
