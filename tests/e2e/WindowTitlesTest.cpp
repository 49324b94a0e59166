// The titles the desktop shows: the program on an X display of its own (Xvfb),
// drawn by the platform of a desktop, its port missing. The main window and the
// message box about the port are titled as the program titles them, the
// application's name not appended to them (a window manager would cut "Chyba —
// ZEKO" in a message box's narrow frame).
#include "e2e/ZekoProcess.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <memory>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zeko;

namespace {

// A child process that is killed when the object goes.
class Spawned {
public:
    // `displayFd`: the write end of a pipe that the child gets as descriptor 3.
    Spawned(std::vector<std::string> args, std::vector<std::string> environment, int displayFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (displayFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Spawned() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;
    bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

// An X server of its own, on the first free display.
struct XDisplay {
    XDisplay() {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        server = std::make_unique<Spawned>(
            std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
            std::vector<std::string>{"PATH=/usr/bin:/bin"}, fds[1]);
        ::close(fds[1]);
        // It writes the display's number once it takes connections.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            Name = ":" + number;
    }
    std::string Name;  // empty: no server
    std::unique_ptr<Spawned> server;
};

std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    if (!pipe)
        return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        text.append(buffer, n);
    return text;
}

// The titles of the windows shown on the display, as a window manager reads them
// (_NET_WM_NAME, in UTF-8).
std::multiset<std::string> ShownTitles(const std::string& display) {
    std::multiset<std::string> titles;
    std::istringstream windows(Output("xwininfo -display " + display + " -root -children"));
    for (std::string line; std::getline(windows, line);) {
        std::istringstream words(line);
        std::string id;
        if (!(words >> id) || id.rfind("0x", 0) != 0)
            continue;
        const std::string x = " -display " + display + " -id " + id;
        if (Output("xwininfo" + x).find("Map State: IsViewable") == std::string::npos)
            continue;
        const std::string name = Output("LC_ALL=C.UTF-8 xprop" + x + " _NET_WM_NAME");
        const size_t open = name.find("= \"");
        const size_t close = name.rfind('"');
        if (open != std::string::npos && close > open + 2)
            titles.insert(name.substr(open + 3, close - open - 3));
    }
    return titles;
}

TEST(WindowTitles, TheMainWindowAndAMessageBoxShowTheirOwnTitlesAlone) {
    const XDisplay display;
    ASSERT_FALSE(display.Name.empty()) << "Xvfb did not start (scripts/deps installs it)";
    test::TempDir dir;
    const Spawned zeko({test::ZekoProcess::BinaryPath()},
                       {"PATH=/usr/bin:/bin", "HOME=" + dir.Path(), "XDG_CONFIG_HOME=" + dir / "config",
                        "XDG_RUNTIME_DIR=" + dir.Path(), "LC_ALL=C.UTF-8", "DISPLAY=" + display.Name,
                        "QT_QPA_PLATFORM=xcb", "ZEKO_PROGRAM_DIR=" + dir.Path(), "ZEKO_COM1=" + dir / "no-port"});
    // The main window and, over it, the box that says the port is missing.
    const std::multiset<std::string> expected = {"ZEKO Regulátor M7 v0.90beta14", "Varování"};
    std::multiset<std::string> shown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (zeko.Running() && std::chrono::steady_clock::now() < deadline) {
        shown = ShownTitles(display.Name);
        if (shown.size() >= expected.size())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(shown, expected);
}

} // namespace
