#pragma once

#include <cstdio>
#include <platform/Files.h>
#include <string>

// Ends a write that may go through a temporary file beside its target: flushes and closes the
// file, then puts the temporary in place when everything went well, or removes it so that a
// failed write never replaces the user's file. Both paths are cleared; returns whether the
// whole write succeeded (ok carries the outcome of the writes before the close).
inline bool CommitTempFile(FILE*& file, std::string& tempPath, std::string& targetPath, bool ok)
{
    if (file != nullptr)
    {
        ok = Files::Flush(file) && ok;
        ok = fclose(file) == 0 && ok;
        file = nullptr;
    }
    if (!tempPath.empty())
    {
        if (ok)
            ok = Files::CommitReplace(tempPath, targetPath);
        else
            Files::RemoveFile(tempPath);
    }
    tempPath.clear();
    targetPath.clear();
    return ok;
}
