#pragma once
// A child process for the kill tests: started with its standard output on a pipe (and some
// standard input), killed at a random moment, and what it acknowledged read back. Each line the
// child prints acknowledges one generation by its number.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace test_support {

// A started program with its standard output on a pipe.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> args, const std::string& input = {})
    {
        int out[2];
        int in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe2 failed");
        }
        m_Read = out[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
            m_Pid = rc == 0 ? m_Pid : -1;
        }
        close(in[1]);
        if (rc != 0) {
            throw std::runtime_error("cannot start " + args[0]);
        }
    }
    ~ChildProcess()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        close(m_Read);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False when the child ended before printing a whole line.
    bool WaitForLine()
    {
        while (m_Output.find('\n') == std::string::npos) {
            if (!ReadSome()) {
                return false;
            }
        }
        return true;
    }
    // What the child has printed so far.
    const std::string& Output() const { return m_Output; }
    // The exit status of a program that ends by itself.
    int Wait()
    {
        while (ReadSome()) {
        }
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Asks the child to end (SIGTERM, as a desktop closing it does) and waits; its exit status.
    int Terminate()
    {
        kill(m_Pid, SIGTERM);
        return Wait();
    }
    // Kills the child; the last generation it acknowledged (0 without any), and whether it was
    // still running (a child that ended by itself failed).
    std::pair<int, bool> Kill()
    {
        kill(m_Pid, SIGKILL);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        while (ReadSome()) {
        }
        int last = 0;
        std::istringstream lines(m_Output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line[0] != '+') {
                last = std::stoi(line);
            }
        }
        return {last, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL};
    }

    // The highest generation announced with a "+<generation>" line (0 without any).
    int Announced() const
    {
        int highest = 0;
        std::istringstream lines(m_Output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line[0] == '+') {
                highest = std::max(highest, std::stoi(line.substr(1)));
            }
        }
        return highest;
    }

private:
    bool ReadSome()
    {
        char buffer[4096];
        const ssize_t n = read(m_Read, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        m_Output.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Read = -1;
    std::string m_Output;
};

} // namespace test_support
