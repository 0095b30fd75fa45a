// Reads only: neither program opens, makes, renames or removes anything on
// disk (the headless display's dumps aside, which these runs do not ask
// for), checked with strace on a tree it may not write to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "process_watch.h"
#include "run_program.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every call that could change something on disk ('?': not on every
// architecture).
const char* const CHANGING_CALLS =
    "trace=open,openat,?openat2,creat,rename,renameat,?renameat2,unlink,unlinkat,rmdir,mkdir,mkdirat,link,linkat,"
    "symlink,symlinkat,truncate,ftruncate,chmod,fchmod,fchmodat,chown,fchown,fchownat,lchown,utime,utimes,"
    "utimensat,futimesat,mknod,mknodat";

// The calls of a trace that write or would: an open for writing (but of
// the terminal or the null device), and every other call traced.
std::vector<std::string> writes_in(const std::string& trace_file)
{
    std::ifstream in(trace_file);
    std::vector<std::string> writes;
    for (std::string line; std::getline(in, line);) {
        const size_t open_at = line.find(" open");
        const size_t call_end = line.find('(');
        if (call_end == std::string::npos || line.find("+++") != std::string::npos ||
            line.find("---") != std::string::npos || line.find("resumed>") != std::string::npos)
            continue;
        if (open_at != std::string::npos && open_at < call_end) {
            const bool writing = line.find("O_WRONLY") != std::string::npos ||
                                 line.find("O_RDWR") != std::string::npos ||
                                 line.find("O_CREAT") != std::string::npos ||
                                 line.find("O_TRUNC") != std::string::npos;
            const bool device = (line.find("\"/dev/tty\"") != std::string::npos ||
                                 line.find("\"/dev/null\"") != std::string::npos) &&
                                line.find("O_CREAT") == std::string::npos;
            if (!writing || device)
                continue;
        }
        writes.push_back(line);
    }
    return writes;
}

// Names, sizes and times of everything under dir.
std::string tree_of(const std::string& dir)
{
    std::ostringstream out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        struct stat st {};
        lstat(e.path().c_str(), &st);
        out << e.path().string() << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << ' '
            << st.st_mode << '\n';
    }
    return out.str();
}

TEST(ReadsOnly, NeitherProgramWritesAnythingOnDisk)
{
    if (access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "strace is not installed (tools/install-deps installs it)";
    const std::string tree = make_temp_dir("bigprint-readonly");
    {
        std::ofstream out(tree + "/notes.txt", std::ios::binary);
        for (int i = 1; i <= 300; ++i)
            out << "line " << i << " of the notes, long enough to scroll to the right of the screen\r\n";
    }
    fs::create_directory(tree + "/letters");
    std::ofstream(tree + "/letters/one.txt") << "one\r\n";
    std::ofstream(tree + "/über.txt") << "ü\r\n";
    std::ofstream(tree + "/long.txt") << std::string(3000, 'x'); // no line end
    for (const char* dir : {"/letters", ""})
        fs::permissions(tree + dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    const std::string before = tree_of(tree);

    struct reads_only_case {
        const char* name;
        const char* display;
        const char* program;
        std::vector<std::string> args;
        const char* keys;                    // the headless display's script
        std::vector<std::string> typed;      // the terminal's keys, the same walk
        const char* read;                    // a name it opens to read, showing the trace saw it
    };
    // Zoom, to the end, a page up, a screen right, wrapped lines, the help, out.
    const std::vector<std::string> viewer_walk = {"\x1bOQ", "\x1b[F", "\x1b[5~", "\t", "\x1b[19~", "\x1bOP", "\x1b", "\x1b"};
    const reads_only_case cases[] = {
        {"the viewer, headless", "headless", "talvo", {"-V0", "notes.txt"}, "F2 End PgUp Tab F8 F1 Esc Esc", {}, "\"notes.txt\""},
        {"a file it refuses, headless", "headless", "talvo", {"long.txt"}, "Esc", {}, "\"long.txt\""},
        {"the lister, headless", "headless", "mexa", {"+n/dts"}, "F2 Space Esc", {}, "\".\""},
        {"the viewer, terminal", "terminal", "talvo", {"-V0", "notes.txt"}, "", viewer_walk, "\"notes.txt\""},
        {"the lister, terminal", "terminal", "mexa", {"+n/dts"}, "", {"\x1bOQ", " ", "\x1b"}, "\".\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string trace = make_temp_dir("bigprint-trace") + "/trace.txt";
        std::vector<std::string> args = {"-f", "-qq", "-o", trace, "-e", CHANGING_CALLS, program_path(c.program)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        watched_process p;
        start_options options;
        options.env = {{"BIGPRINT_DISPLAY", c.display}, {"BIGPRINT_KEYS", c.keys}};
        options.cwd = tree;
        int status = -1;
        if (std::string(c.display) == "terminal") {
            start_on_terminal(p, "/usr/bin/strace", args, options);
            ASSERT_TRUE(p.settle());
            for (const std::string& key : c.typed) {
                if (p.ended_within(0ms, status))
                    break;
                ASSERT_GT(::write(p.terminal, key.data(), key.size()), 0);
                p.settle(300ms, 2s);
            }
        } else {
            start_detached(p, "/usr/bin/strace", args, options);
        }
        ASSERT_TRUE(status >= 0 || p.ended_within(10s, status));
        EXPECT_LE(status, 1) << p.errors();
        std::ifstream traced(trace);
        const std::string calls((std::istreambuf_iterator<char>(traced)), std::istreambuf_iterator<char>());
        EXPECT_NE(calls.find(c.read), std::string::npos) << "the trace missed the program's own reads";
        const std::vector<std::string> writes = writes_in(trace);
        EXPECT_TRUE(writes.empty()) << writes.size() << " writes, the first: " << writes.front();
    }
    EXPECT_EQ(tree_of(tree), before);
}

} // namespace
