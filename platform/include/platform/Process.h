// Process: starts another program and waits for it.
//
// Programs are started with posix_spawn and an argument vector, never through a
// shell, so no text handed over as an argument is ever interpreted as a command.
// A command-line text is cut into arguments by SplitCommandLine, which knows only
// white space, double quotes and the backslashes in front of a quote.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class Process
{
public:
    enum class StartResult
    {
        Started,
        NotFound,     // no such program or folder, or it is not a program
        AccessDenied, // the program or a folder on its path may not be run or read
        OutOfMemory,  // no memory or no process slot for the new program
        Failed        // any other failure; the error number tells which
    };

    enum class WaitResult
    {
        Exited,   // the program has ended
        TimedOut, // still running after the time allowed
        Failed    // no program to wait for, or the wait itself failed
    };

    Process() = default;
    // Reaps a program that has already ended; one still running is neither waited
    // for nor stopped.
    ~Process();
    Process(Process const&) = delete;
    Process& operator=(Process const&) = delete;

    // Starts program (a program path; backslashes are taken as "/"; a name without a
    // separator is looked up on PATH) with the given arguments. The program's own
    // name is passed as the first argument by this call. A process started before
    // by this object is forgotten (not waited for, not stopped). errorNumber, when
    // given, receives the system error number of a failed start, else 0.
    StartResult Start(std::string_view program, std::vector<std::string> const& arguments,
                      int* errorNumber = nullptr);

    // Waits at most timeoutMs milliseconds for the program to end.
    WaitResult Wait(unsigned long timeoutMs);

    // Stops the program at once and reaps it. False when there is none.
    bool Terminate();

    bool IsStarted() const { return m_pid > 0; }
    pid_t GetId() const { return m_pid; }
    // Exit status as waitpid gives it, valid after Wait returned Exited.
    int GetStatus() const { return m_status; }

    // Cuts a command-line text into arguments: white space separates; double quotes
    // group; 2n backslashes before a quote give n backslashes and the quote groups,
    // 2n+1 give n backslashes and a literal quote; other backslashes stay as they are.
    static std::vector<std::string> SplitCommandLine(std::string_view commandLine);

private:
    bool Reap(bool block);

    pid_t m_pid = -1;
    int m_status = 0;
};
