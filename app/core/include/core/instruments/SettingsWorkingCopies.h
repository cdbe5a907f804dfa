#pragma once
// Working copies of the program's text settings files. While the program runs
// its settings files are written to working copies in the private state
// folder and read from there first; at chosen moments (after the program
// settings were saved, when the instrument configuration or the job changes,
// after a counter file was updated, at exit) the working copies are copied
// back over their files of record and removed.

#include <basekit/String.h>
#include <string>

// The kinds of RestoreSettingsFromTemp.
enum : int
{
    RESTORE_ALL_FILES = 0,     // program settings, instrument configuration, job settings
    RESTORE_CONFIGURATION = 1, // the instrument configuration only
    RESTORE_JOB_SETTINGS = 2,  // the job settings only
    RESTORE_NO_FILES = -1,
};

// The settings groups: -2 none, -1 every group, 0 to 7 one of them.
enum : int
{
    RESTORE_NO_GROUP = -2,
    RESTORE_EVERY_GROUP = -1,
};

// Copies working copies back and removes them; 1. A working copy is removed
// only after its content has safely replaced the file of record, so a failed
// copy keeps both.
int RestoreSettingsFromTemp(int kind, int group);

// The full path of the job settings file whose working copy is current; kept
// by the job settings writer and reader.
void SetCurrentJobSettingsPath(const std::string& path);
std::string GetCurrentJobSettingsPath();
