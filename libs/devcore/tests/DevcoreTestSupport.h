#pragma once
// Helpers shared by the Devcore tests: a scratch folder removed afterwards,
// small file writers, and an error-text function that shows the arguments of
// every recorded error so that tests can see what was reported.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class ScratchFolder
{
public:
    ScratchFolder()
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("devcore_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    String WideFile(const std::string& name) const { return String(File(name).c_str()); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each code the text "E<code>" followed by its text arguments.
class ErrorTextCapture
{
public:
    ErrorTextCapture()
    {
        m_previous = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(&Text);
        g_errors->FlushErrors();
    }
    ~ErrorTextCapture()
    {
        g_errors->AssignGetStringFunction(m_previous);
        g_errors->FlushErrors();
    }
    // The recorded texts, oldest first.
    static std::vector<std::wstring> Recorded()
    {
        StringList list;
        g_errors->PeekErrors(list);
        std::vector<std::wstring> texts;
        for (const auto& text : list)
            texts.insert(texts.begin(), std::wstring(text.c_str()));
        return texts;
    }
    static bool Contains(const std::wstring& text)
    {
        for (const auto& recorded : Recorded())
            if (recorded == text)
                return true;
        return false;
    }

private:
    static bool Text(ErrorID code, String& text)
    {
        switch (code)
        {
        case 30:
        case 92:
        case 25:
        case 127:
        case 484:
            text = String::Format(L"E%d %%s", code);
            break;
        case 483:
            text = String::Format(L"E%d %%s|%%s", code);
            break;
        default:
            text = String::Format(L"E%d", code);
            break;
        }
        return true;
    }
    GetErrorStringFunction m_previous;
};
