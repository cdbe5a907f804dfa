#pragma once
// Line-based reading and writing of the small text files of the driver data
// model (antenna sections, target sections), and the replace-by-rename write
// that keeps a user's file whole when a save fails part way.
//
// Files are written as UTF-8. A line read back is taken as UTF-8 when it is
// valid UTF-8 and as the ANSI code page otherwise, so older files written in
// the ANSI code page still read.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cstdio>
#include <platform/Files.h>
#include <string>

class TextLineFile
{
public:
    // The longest line, in characters, that one read takes; the rest of a
    // longer line is left for the next read.
    static constexpr unsigned kMaxLineCharacters = 127;

    // Reads one line, its line end included. False when nothing could be read.
    static bool ReadLine(FILE* file, String& line);
    // Writes text as UTF-8 followed by "\n".
    static void WriteLine(FILE* file, const String& text);
    // Finds key anywhere in line; value becomes the rest of the line, trimmed.
    static bool ValueAfterKey(const String& line, const wchar_t* key, String& value);
    // The line without its trailing line-end characters.
    static String WithoutLineEnd(const String& line);
    // 8-bit text from a file: UTF-8 when it is valid UTF-8, else the ANSI code page.
    static String FromFileText(const char* text);
    // The system form of a program path.
    static std::string SystemPath(const String& path);

    // Reads a section's head line "[inside]after". When the line is missing
    // or a bracket is not there, records why (what names the bracketed item)
    // and answers the error.
    static ErrorID ReadBracketedLine(FILE* file, const wchar_t* what, String& inside, String& after);
    // Reads a line holding key and gives the value after it. When the line is
    // missing or holds no key, records why and answers 484 with the key.
    static ErrorID ReadKeyedLine(FILE* file, const wchar_t* key, String& value);

    // Reads the sections of the file at path in turn: make() gives an empty
    // section, read(section, handle) fills it from the file and keep(section)
    // stores it. A read that fails ends the loop with its error; one that
    // takes nothing from the file means no section is left. 92 when the file
    // cannot be opened.
    template <class Make, class Read, class Keep>
    static ErrorID ReadSections(const String& path, Make make, Read read, Keep keep)
    {
        FILE* file = Files::Open(SystemPath(path), "rb");
        if (file == nullptr)
            return ErrorString(92, path);
        ErrorID result = 0;
        void* handle = file;
        for (;;)
        {
            long const before = std::ftell(file);
            auto section = make();
            result = read(section, handle);
            if (result != 0)
                break;
            if (std::ftell(file) == before)
                break;
            keep(section);
        }
        std::fclose(file);
        return result;
    }
};

// A file written beside its target under a temporary name and moved over the
// target only when everything was written and forced to disk. Destroying an
// uncommitted file removes the temporary file and leaves the target alone.
class ReplacingFile
{
public:
    explicit ReplacingFile(const String& target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file; null when it cannot be created.
    FILE* Open();
    // Flushes, closes and renames onto the target. False when any step failed;
    // the target is then unchanged.
    bool Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temp;
    FILE* m_file = nullptr;
};
