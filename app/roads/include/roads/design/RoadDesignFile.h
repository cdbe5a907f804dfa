#pragma once

// The road design file (.rdf): "KEY=path" lines naming the component files of one road. Paths
// found in it are resolved against the design file's own folder and taken only when they stay
// inside it, so a design file can name the files of its road folder and nothing else; names are
// kept in their case and found case-blind, as on the device.

#include <array>
#include <basekit/String.h>

class RoadDesign;

using DesignFileNames = std::array<String, 8>;

// The job road folder of a job file: its folder, "QXRNF", the job's name, with a trailing "/".
String JobRoadFolder(const String& jobPath);
// The path named by value, resolved against baseFolder and kept inside rootFolder; found
// case-blind when the exact spelling does not exist. Empty when outside the root or not found.
String ResolveRoadPath(const String& value, const String& baseFolder, const String& rootFolder);

struct SectionFileEntry;

// The section index (.xsm) of a job file (.crd, .crdb), a road design file (.rdf) or the index
// itself; empty for any other path. The extension keeps the case of the given path.
String SectionIndexPath(const String& path);
SectionFileEntry* NewSectionFileEntry();
SectionFileEntry* FreeSectionFileEntries(SectionFileEntry* list);
// The index's section files that exist inside the index's folder, or none.
SectionFileEntry* ReadSectionIndex(const String& path);
void WriteSectionIndex(const String& path, const SectionFileEntry* list);
int SetCurrentSectionFile(const String& path, const String& sectionPath);
int CheckSectionFiles(const SectionFileEntry* list);
void DeleteRoadTempFiles(const String& jobPath);

bool ReadDesignFileKeys(const String& path, int kind, const String& defaultName, DesignFileNames& names);
void WriteDesignFileKeys(const String& path, int kind, const DesignFileNames& names);
int ReadRoadDesignFile(int kind, const String& defaultName, String& centerline, String& profile,
                       String& third, String& fourth, String& fifth, String& sixth, const String& path);
void WriteRoadDesignFile(int kind, const String& n1, const String& n2, const String& n3, const String& n4,
                         const String& n5, const String& n6, const String& path);
bool ReadJobRoadDesignFile(RoadDesign* design, const char* jobPath, const String& defaultName,
                           String& centerline, String& profile, String& third, String& fourth, String& fifth,
                           String& tpc, String& tpp, String& sixth, int kind);
bool WriteJobRoadDesignFile(RoadDesign* design, int sectionRoad, const String& roadName, const char* jobPath,
                            int collectSubgradeSections);
