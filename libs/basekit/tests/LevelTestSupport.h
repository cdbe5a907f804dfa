#pragma once
// What the levelling tests share: a scratch folder, whole-file reads and writes, and an
// error-text function that makes the recorded error texts visible.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace leveltest
{
class ScratchDir
{
public:
    ScratchDir()
    {
        std::string pattern = std::string(testing::TempDir()) + "levelXXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool ErrorText(ErrorID code, String& text)
{
    switch (code)
    {
    case 24:
        text = L"Cannot write %s";
        return true;
    case 30:
        text = L"%s";
        return true;
    case 92:
        text = L"Cannot open %s";
        return true;
    default:
        text = L"Error";
        return false;
    }
}

// Installs ErrorText for the test's lifetime and starts from an empty error stack.
class ErrorCapture
{
public:
    ErrorCapture() : m_saved(Errors::m_getStringFunction)
    {
        g_errors->AssignGetStringFunction(&ErrorText);
        g_errors->FlushErrors();
    }
    ~ErrorCapture()
    {
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(m_saved);
    }
    ErrorID Code() const { return g_errors->GetLastErrorCode(); }
    std::string Text() const
    {
        const String text = g_errors->GetLastErrorString();
        return text.c_char_str();
    }

private:
    GetErrorStringFunction m_saved;
};
} // namespace leveltest
