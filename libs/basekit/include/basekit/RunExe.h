// RunExe: starts another program and waits for it with a time-out, a status report
// and the user's cancel.
//
// The program is started directly with its arguments, never through a shell: the
// argument text is cut into arguments at white space, double quotes grouping, and
// nothing in it is interpreted as a command.
#pragma once

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <platform/Process.h>

class RunExe
{
public:
    // program: path of the program (a backslash is taken as "/"; a name without a
    // folder is looked up on PATH). second is kept with the object only.
    RunExe(String const& program, String const& second);
    // A started program is neither waited for nor stopped.
    virtual ~RunExe();
    RunExe(RunExe const&) = delete;
    RunExe& operator=(RunExe const&) = delete;

    // Starts the program with the arguments. 0 on success; a program that cannot be
    // found, read or run gives 484, no memory 161, anything else 30, each recorded
    // after the system's own error text. A program started before is forgotten.
    ErrorID Start(String const& arguments);

    // Waits up to timeout_ms for the started program to end, asking status about the
    // user's cancel once a second. 0 when it ended (or none is running); 4 when the
    // time ran out or the user cancelled during the wait, the program then stopped;
    // 234 (recorded) when the user cancelled as the program ended.
    ErrorID WaitForExit(unsigned long timeout_ms, StatusReport* status);

private:
    String m_program;
    String m_second;
    Process m_process;
    bool m_running;
};
