/*
 * Starts test programs and watches them. start_on_terminal runs a program on a pseudo-terminal
 * whose output settle() collects, and start_detached runs it with no terminal and standard error
 * in a file that errors() reads. ended_within polls for the exit, cpu_ms reads CPU time from
 * /proc, and the destructor kills and reaps whatever is still running. Both starters give
 * spawn_program a small fixed environment and a child-side hook that applies the options' signal
 * mask, directory and closed descriptors.
 */
#include "process_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "run_program.h"
#include "spawn_program.h"

namespace {
using steady = std::chrono::steady_clock;

// Gives the code a shell would report: the exit value, 128 plus the signal for a killed process
// (SIGKILL, 9, gives 137), or -1 otherwise.
int shell_status(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}
} // namespace

// CPU time in milliseconds, user plus system, or -1 when the stat line cannot be read.
long process_cpu_ms(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return -1;
    // The fields after the command name, which may hold blanks and brackets.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // The +2 skips the bracket and the blank after it; the next field is field 3, the state.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Counting from 3, user time is field 14 and system time field 15, both in clock ticks. With
    // 100 ticks a second, 150 + 100 ticks give 2500 ms.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

// SIGKILL, because a process still running here has outlived its test. Reaping it leaves no
// zombie.
watched_process::~watched_process()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (terminal >= 0)
        close(terminal);
}

// Appends terminal output until nothing has arrived for quiet, limit passes, or a read gives
// nothing (the child side gone). Returns true if anything was read.
bool watched_process::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    const auto end = steady::now() + limit;
    bool any = false;
    auto last = steady::now();
    while (terminal >= 0 && steady::now() < end && steady::now() - last < quiet) {
        pollfd fd{terminal, POLLIN, 0};
        // Each poll waits at most 20 ms, so the deadlines are checked at that step.
        if (poll(&fd, 1, 20) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, size_t(n));
        any = true;
        last = steady::now();
    }
    return any;
}

// Closing the master is a hang-up for the program. Later settle calls then read nothing.
void watched_process::hang_up()
{
    if (terminal >= 0)
        close(terminal);
    terminal = -1;
}

// Polls every 10 ms without blocking until limit. On exit, pid becomes -1, so the destructor does
// not signal a reaped process, and status follows shell_status.
bool watched_process::ended_within(std::chrono::milliseconds limit, int& status)
{
    const auto end = steady::now() + limit;
    for (;;) {
        // Keep the terminal drained, so the program never waits to write.
        if (terminal >= 0)
            settle(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        int s = 0;
        const pid_t r = waitpid(pid, &s, WNOHANG);
        if (r == pid) {
            pid = -1;
            status = shell_status(s);
            return true;
        }
        if (steady::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// After ended_within has reaped the process, pid is -1 and this gives -1.
long watched_process::cpu_ms() const { return process_cpu_ms(pid); }

namespace {
// The program's path (a name alone is one in the build's bin directory) and
// its arguments.
std::vector<std::string> command_of(const std::string& program, const std::vector<std::string>& args)
{
    // A bare name such as "talvo" goes through program_path. A name with a slash, such as "./x",
    // is used as given.
    std::vector<std::string> command{program.find('/') == std::string::npos ? program_path(program) : program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// A small fixed environment with the options' variables.
std::map<std::string, std::string> environment_of(const start_options& options)
{
    // Nothing is inherited from the test process. Entries in options.env override these three.
    std::map<std::string, std::string> variables = {
        {"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}};
    for (const auto& [k, v] : options.env)
        variables[k] = v;
    return variables;
}

// In the child: the signal mask, the directory and the closed streams the
// options ask for; false when the directory cannot be entered.
bool prepare_child(const start_options& options)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : options.blocked_signals)
        sigaddset(&blocked, sig);
    // SIG_SETMASK replaces the inherited mask, so only the listed signals stay blocked.
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
        return false;
    for (int fd : options.closed_streams)
        close(fd);
    return true;
}
} // namespace

void start_on_terminal(watched_process& p, const std::string& program, const std::vector<std::string>& args,
                       const start_options& options)
{
    winsize size{};
    size.ws_col = options.columns;
    size.ws_row = options.rows;
    int master = -1;
    // The last callback has the child made by forkpty, so its standard streams are the terminal's
    // slave side, sized to the options' columns and rows. The master descriptor is stored in
    // master.
    const pid_t pid = spawn_program(
        command_of(program, args), environment_of(options), [&] { return prepare_child(options); },
        [&] { return forkpty(&master, nullptr, nullptr, &size); });
    if (pid < 0)
        throw std::runtime_error("forkpty failed");
    // Close-on-exec keeps later children from inheriting this master, which would hold the
    // terminal open after hang_up.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    p.pid = pid;
    p.terminal = master;
}

void start_detached(watched_process& p, const std::string& program, const std::vector<std::string>& args,
                    const start_options& options)
{
    // Each process gets its own file in a fresh temporary directory.
    p.error_file = make_temp_dir("bigprint-watch") + "/stderr.log";
    const pid_t pid = spawn_program(command_of(program, args), environment_of(options), [&] {
        const int null_fd = open("/dev/null", O_RDWR);
        const int err = open(p.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        dup2(err, 2);
        close(null_fd);
        close(err);
        // Its own session, with no controlling terminal.
        setsid();
        return prepare_child(options);
    });
    if (pid < 0)
        throw std::runtime_error("fork failed");
    p.pid = pid;
}

// The whole error file as text. It is empty when there is no file to read.
std::string watched_process::errors() const
{
    std::ifstream in(error_file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
