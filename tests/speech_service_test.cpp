// The viewer speaking through the desktop's speech service: a private
// speech-dispatcher, started here with its dummy output module (which
// plays a recorded message through libao's null driver), receives the
// first page when F12 is pressed, and reports the end of what it says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "run_program.h"
#include "spawn_program.h"
#include "speech/voice.h"
#include "talvo_files.h"

namespace {

const char* const SERVICE = "/usr/bin/speech-dispatcher";
const char* const DUMMY_MODULE = "/usr/lib/speech-dispatcher-modules/sd_dummy";

// Owns one speech-dispatcher process for a test. start() writes the service's config and a libao
// file into a fresh temporary directory, spawns the service on a socket there and waits for that
// socket. The destructor terminates and reaps the service. address() and log() only mean something
// after start() has returned true.
class private_speech_service {
public:
    bool start(std::string& why)
    {
        // A missing binary is reported through why, so the tests skip rather than fail.
        if (!std::filesystem::exists(SERVICE) || !std::filesystem::exists(DUMMY_MODULE)) {
            why = "speech-dispatcher with its dummy module is not installed";
            return false;
        }
        dir_ = make_temp_dir("speech-service");
        std::filesystem::create_directories(dir_ + "/home");
        // HOME points at this directory for the child only, so libao reads this file and plays
        // through its null driver, not a sound device.
        std::ofstream(dir_ + "/home/.libao") << "default_driver=null\n";
        // The log is written into dir_, where log() reads it back and the first test searches it.
        // The dummy module is the default, so no real synthesizer is involved.
        std::ofstream(dir_ + "/speechd.conf") << "LogLevel 5\n"
                                                 "LogDir \"" << dir_ << "\"\n"
                                                 "AudioOutputMethod \"libao\"\n"
                                                 "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                                                 "DefaultModule dummy\n";
        socket_ = dir_ + "/socket";
        std::map<std::string, std::string> variables = inherited_environment();
        variables["HOME"] = dir_ + "/home";
        // -C, -S, -P and -L keep config, socket, pid file and log inside dir_, so parallel runs do
        // not share a service.
        pid_ = spawn_program({SERVICE, "-s", "-t", "30", "-C", dir_, "-S", socket_, "-P", dir_ + "/pid", "-L", dir_},
                             variables);
        if (pid_ < 0) {
            why = "speech-dispatcher does not start";
            return false;
        }
        // Polls up to 100 times at 100 ms, about ten seconds, for the socket the service creates
        // once it listens.
        for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!std::filesystem::exists(socket_)) {
            // The log is included because it usually tells why the service gave up.
            why = "speech-dispatcher gave no socket; its log: " + log();
            return false;
        }
        return true;
    }

    // pid_ stays -1 when the service never started, so only a spawned service is signalled.
    // waitpid reaps it before the directory's users go away.
    ~private_speech_service()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The form SPEECHD_ADDRESS takes for a Unix socket.
    std::string address() const { return "unix_socket:" + socket_; }

    std::string log() const
    {
        std::ifstream in(dir_ + "/speech-dispatcher.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

TEST(SpeechService, F12SendsTheFirstPageToTheService)
{
    private_speech_service service;
    std::string why;
    if (!service.start(why))
        GTEST_SKIP() << why;
    const std::string file = make_file("Hello world\nsecond line\n");
    // The address reaches the viewer only through its own environment. The log must then hold the
    // first page as a single queued message: the position, each row as shown on the screen, and
    // end of text.
    const run_result r = run_program("talvo", {"-V0", file}, "F12 Esc", {{"SPEECHD_ADDRESS", service.address()}});
    EXPECT_EQ(r.status, 0) << r.error_output;
    EXPECT_NE(service.log().find("Queueing message |line 1, column 1.\nHello worl.\nsecond lin.\nend of text."),
              std::string::npos);
}

// The service reports the end of what it said: speaking() ends by itself.
TEST(SpeechService, TheVoiceHearsTheEndOfItsSpeech)
{
    private_speech_service service;
    std::string why;
    if (!service.start(why))
        GTEST_SKIP() << why;
    // The address is set in this process only around the opening call and removed at once, so
    // later tests see no service address.
    setenv("SPEECHD_ADDRESS", service.address().c_str(), 1);
    std::unique_ptr<voice> v = open_speech_service_voice(0);
    unsetenv("SPEECHD_ADDRESS");
    ASSERT_TRUE(v) << service.log();
    v->speak("line 1, column 1.\nHello world.\n");
    EXPECT_TRUE(v->speaking());
    // speaking() must turn false by itself once the service reports the end. The 20 s deadline
    // keeps a lost report from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (v->speaking() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(v->speaking());
    // And stop() cuts off a message at once.
    v->speak("a second message");
    // stop() must clear speaking() at once, without waiting for the service.
    v->stop();
    EXPECT_FALSE(v->speaking());
}

} // namespace
