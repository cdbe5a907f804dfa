#pragma once

// Shared pieces of the two settings files ("zyvant.ini" and "<job>.inf"): the line writer that
// both files and their blocks append to, the state the program settings reader carries from line
// to line, and the atomic file replacement every rewrite goes through.

#include <basekit/String.h>
#include <cstddef>
#include <cstdint>
#include <string>

class Job;

// Appends key=value lines, each ended by a line feed. Values are written as stored; a text that
// would carry a line break is cut at it, so no value can add a line of its own.
class SettingsLineWriter
{
public:
    void Int(const char* key, int64_t value);
    void Double(const char* key, const char* format, double value);
    // With whenSet, nothing is written for a missing or empty text.
    void Text(const char* key, const char* text, bool whenSet);
    void Wide(const char* key, const String& text);
    void Char(const char* key, char value);
    // The prefix (key and "=", or a whole fixed part) followed by the text as it stands.
    void Line(const char* prefix, const char* text);

    std::string out;
};

struct ReadIniState
{
    bool distanceUnitRead = false;
    int32_t legacyZone = -1;
    bool zoneRead = false;
    char fName[260] = {};
};

// Empty values free the text and leave it null.
void SetHeapStringOrFree(char** holder, const char* value);

std::string FormatProgramSettings(Job& job, int omitDesignFiles);
void ReadProgramSettingsLine(Job& job, const std::string& line, ReadIniState& state);
void FinishProgramSettings(Job& job, ReadIniState& state);

// Writes through a temporary file in the same folder and a rename; false when any step fails, the
// previous file then left as it was.
bool WriteSettingsFileAtomically(const std::string& path, const std::string& content);

// Job settings file of the Job's coordinate file (its working copy in the system folder).
void write_inf_file(Job* job);

// Copies the text into a fixed member, cut to fit and always terminated.
void CopyCut(char* target, std::size_t size, const char* text);

// Copies the working copies in the system folder back over the files they stand for and deletes
// them: kind 1 the program settings, 2 the held job settings, 0 both.
void RestoreSettingsFromTemp(int kind);
// Forgets which job settings file's working copy is current (a new run starts that way).
void ForgetJobSettingsWorkingCopy();
std::string FormatJobSettings(const Job& job);
