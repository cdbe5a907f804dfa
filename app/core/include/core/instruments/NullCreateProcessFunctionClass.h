#pragma once
// The process starter some receiver drivers are given to start and stop
// companion programs of their own. The program runs no such companions: its
// starter starts and stops nothing, keeps what it was asked for, and answers
// success so the driver goes on without them.

#include <basekit/String.h>
#include <cstdint>

class CreateProcessFunctionClass
{
public:
    virtual ~CreateProcessFunctionClass() = default;
    // 0 on success.
    virtual int32_t StartProcess(const String& program, uint32_t wait_ms, intptr_t& process, uint32_t& value,
                                 int32_t show_mode, const String& folder) = 0;
    virtual int32_t StopProcess(intptr_t process, uint32_t wait_ms) = 0;
};

class NullCreateProcessFunctionClass : public CreateProcessFunctionClass
{
public:
    int32_t StartProcess(const String& program, uint32_t, intptr_t& process, uint32_t& value, int32_t,
                         const String& folder) override
    {
        m_program = program;
        m_folder = folder;
        process = 0;
        value = 0;
        return 0;
    }
    int32_t StopProcess(intptr_t, uint32_t) override { return 0; }

    const String& GetProgram() const { return m_program; }
    const String& GetFolder() const { return m_folder; }

private:
    String m_program;
    String m_folder;
};
