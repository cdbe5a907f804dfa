#pragma once
// Small operations on file names, folders and report files that many
// screens share. Paths use "/" (a "\" from outside counts as one).
#include <string>

class CWnd;
class String;

// The file name (with its extension when that is 2 to 5 characters with
// the dot) and the folder (with a trailing "/"); the folder is the current
// data folder when the path has none or mode is 1. The texts that stand for
// "no file" (1831, 1202) count as an empty path.
void SplitPathToNameAndFolder(const std::wstring& path, std::string& name, std::string& folder, char mode);
// The path replaced by its file name without folder and extension; empty
// when the path has no folder.
void GetJobNameFromPath(std::wstring& path);
// Creates <file's folder>/<subfolder>/<file's base name>/; true when both
// exist afterwards (output receives the second). The sub-folder name must
// stay inside the file's folder.
bool EnsureFileSubfolders(const std::string& filePath, const std::string& subfolder, std::string& output);
// Deletes the plain files of a folder that match the scratch pattern (text
// 5293); false at the first that cannot be deleted.
bool DeleteFilesMatching(const std::string& folder);
void LoadDistanceUnitText(std::wstring& text, int kind);
// A length (metres) shown for a screen in the open job's distance unit with
// its unit label; without a job in the default unit.
void FormatDistanceForScreen(String& out, double value, int precision, bool keepZeros, CWnd* screen);
// Rewrites a sectioned report with its sections in name order (sections
// begin with a line starting with prefix; from the first line starting with
// footerMarker on, the rest is the footer). The file is replaced whole or
// left as it was.
void SortReportSections(const std::string& path, const std::string& prefix, const std::string& footerMarker);
// Hands the file to the desktop's program for it; true when accepted.
bool OpenWithShell(const std::wstring& path);
int GetMainButtonsPerRow();
