#pragma once

// The job's point-link file (".VTT"): the text file in which the map keeps the links of points to
// drawing objects. A point's record begins with a line "PT_ID:<name> ..." and runs to the next
// record line; "PT_ID:RANGEPTS" lines are not point records. When points are deleted from the
// coordinate file their records are pruned from this file.

#include <core/points/CrdFile.h>
#include <string>

// The point-link file of a coordinate file: its path in upper case without the coordinate-file
// extension, followed by ".VTT".
std::string PointLinkFilePath(const std::string& crdPath);

// Removes the records of the named point (single set: only its first record) or of every point
// the list text covers (judged by the coordinate file's point-list rules). The file is replaced
// whole only when something was removed; status gets each removed name. True when it was rewritten.
bool RemovePointLinkRecords(const std::string& vttPath, const char* text, bool single, const CrdFile& crd,
                            const CrdStatusText& status);
