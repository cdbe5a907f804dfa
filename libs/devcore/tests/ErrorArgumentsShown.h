#pragma once
// While an object of this class lives, every recorded error reads "E<code>"
// followed by its first text argument, so that a test can see what an error
// carries (the program's own error texts are not loaded in the tests).

#include <basekit/Errors.h>
#include <basekit/String.h>

class ErrorArgumentsShown
{
public:
    ErrorArgumentsShown()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&Text);
        g_errors->FlushErrors();
    }
    ~ErrorArgumentsShown()
    {
        g_errors->AssignGetStringFunction(m_previous);
        g_errors->FlushErrors();
    }
    ErrorArgumentsShown(const ErrorArgumentsShown&) = delete;
    ErrorArgumentsShown& operator=(const ErrorArgumentsShown&) = delete;

private:
    // Only the codes whose callers pass one text argument.
    static bool Text(ErrorID code, String& text)
    {
        switch (code)
        {
        case 21:
        case 272:
            text = String::Format(L"E%d %%s", static_cast<int>(code));
            break;
        default:
            text = String::Format(L"E%d", static_cast<int>(code));
            break;
        }
        return true;
    }

    GetErrorStringFunction m_previous;
};
