#pragma once

// One road design in memory: its centerline elements and the computed polyline built from them,
// the vertical profile, and the questions every road screen and stakeout ask of it: the point and
// offset direction at a station, the station and offset of a plane point, and the design
// elevation at a station.
//
// Spirals are clothoids, placed by the clothoid's power series (entry and exit spirals of a spiral
// group) or walked in short arcs of linearly changing curvature (general transitions); circular
// arcs stay exact as bulges. Vertical curves are parabolas (AASHTO, symmetrical or unsymmetrical)
// or circles. One design serves one computation at a time on one thread: the searches keep their
// work values in the object.
//
// Results are small integer codes (0 success unless a method says otherwise); nothing here
// throws or talks to the user. Causes of refused files go to the debug log.

#include "core/entry/PointRecords.h"
#include "core/util/GeometryPrimitives.h"
#include "roads/design/EditRecords.h"
#include "roads/design/RoadRecords.h"
#include "roads/design/SectionRecords.h"
#include "roads/design/TemplateRecords.h"
#include "roads/geometry/ProfileEditPoint.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RoadDesign
{
public:
    RoadDesign();
    RoadDesign(const RoadDesign&) = delete;
    RoadDesign& operator=(const RoadDesign&) = delete;
    virtual ~RoadDesign();

    // Frees every list and puts every field back to its initial value.
    void Reset();
    // ResetCache flags: free the projection candidates, clear the preferred station, reset the
    // station window.
    void ResetCache(bool candidates, bool preferredStation, bool window);

    // Frees the elements (unless kept), the equations and the chord table, and with freePoints
    // the computed points.
    void Clear(int freePoints, int keepElements);
    // Empties the design for another road; the section files and their station index stay.
    void FreeAllAndReset();
    // Frees the section profile, the position trail, the centerline and both computed point
    // lists; without keepRest the rest of the design too (as FreeAllAndReset, files included).
    void FreeGeometry(int keepRest);
    void FreeCenterline();
    // An intersection or cul-de-sac design is known by its file name: sets m_intersection_side (1
    // left, 2 right) and m_is_intersection.
    void SetIntersectionFromName(const String* fileName);

    // Profile reference: -1 none, 0 a fixed offset, 1 a point code, 2 the centerline point of a
    // second design.
    std::int32_t m_reference_kind = -1;
    double m_reference_offset = 0.0;
    std::int32_t m_reference_right = 1;
    // The reference code (at most 33 characters); its last character is the match rule '0' to '4'.
    char m_reference_code[34] = {};
    // Added to the profile elevation when a section is asked with the reference applied.
    double m_profile_height_offset = 0.0;
    char m_center_code[33] = "CENTER";
    // Set while FreeAllAndReset empties the design: the section files and their index stay.
    std::int32_t m_free_all_keep = 0;
    // The surface step by which an intersection design cuts its subgrade layers back (owned).
    char* m_intersection_step_name = nullptr;

    // Centerline loading: 0 loaded, 6 or 9 the reader's status, 10 no element or no point, 11 an
    // element sequence that cannot be computed.
    int LoadCenterlineFile(const String& path, std::uint8_t chained, std::uint8_t useEquations,
                           std::uint8_t chordDefinition, double interval);
    StationEquation* ReadStationEquations(const String& path);
    void LoadStationEquations(const String& path, std::uint8_t chained, int applyOptions,
                              std::uint8_t useEquations, std::uint8_t chordDefinition, double interval,
                              const StationRange* range = nullptr);

    // Station equations and chord-definition stationing.
    void SetUseStationEquations(int option);
    void SetEquationMode(int option);
    void SetChordDefinition(int flag);
    void SetStationInterval(double interval);
    double CurveLength(int chord, double radius, double centralAngle) const;
    ChordStationNode* BuildChordTable() const;
    double ArcToChordStation(double station, const ChordStationNode* table) const;
    double ChordToArcStation(double station, const ChordStationNode* table) const;
    double ChordCorrectionAt(int enabled, double station, int correctionOnly) const;
    double EquationStation(double station, const StationEquation* list, int chained) const;
    SlopeValueNode* InternalStationsOf(double station, const StationEquation* list, int chained) const;
    int SetStationEquation(double back, double ahead, StationEquation** list);

    // Centerline file.
    static CenterlineElement* NewCenterlineElement(int* status);
    static CenterlineElement* FreeCenterlineElements(CenterlineElement* list);
    void ReadStationLimitsFile(const String& path, double* start, double* end) const;
    CenterlineElement* LoadCenterline(int* status, const String& path, int for_editing);

    // Computed centerline points.
    int BuildCenterlinePoints(int carryStations);
    AlignmentPoint* ComputeCenterlinePoints(int* status, int carryStations);
    void RestationPointLists();
    AlignmentPoint* SetLineCenterline(const CrdPoint& start, const CrdPoint& end, double startStation);

    // Point and direction at a station: 1 when placed, 0 otherwise.
    int PointAtStation(AlignmentPoint* list, double startStation, double station, double direction[2],
                       double point[3]);
    void GetStationRange(double* start, double* end, const double* endShift = nullptr,
                         int* startClamped = nullptr, int* endClamped = nullptr) const;

    // Station and offset of a plane point: the signed offset (positive left of increasing
    // station), or -98765432.1 when the point cannot be placed.
    double StationOffsetOfPoint(AlignmentPoint* list, const double point[2], double maxOffset);
    double SearchStationOffset(AlignmentPoint* list, const double point[2], double maxOffset, int cornerPass);
    void AddProjectionCandidate(AlignmentPoint* element, double distanceAlong, double offset,
                                double elementIndex, double side);

    // Stored sections: 0 read or written, 1 empty path or file not opened.
    int LoadSectionFile(const String& path, const SectionCodeList* codes);
    int SaveSectionFile(const String& path) const;
    void AddStoredSectionPoint(double station, double offset, double elevation, const char* code,
                               const SectionCodeList* codes, int* stationCreated, int* pointCreated,
                               StoredSectionStation** newStation = nullptr,
                               StoredSectionPoint** point = nullptr);
    void FreeStoredSections();

    // Station of a point on a short piece of the computed centerline (two or three points), and
    // the trail of the rover's recent positions (newest first).
    double StationOnCenterlinePiece(const AlignmentPoint* piece, const double point[2]) const;
    void UpdatePositionTrail(double x, double y, double elevation, int force, int mode, int deviceKind,
                             int unitCode);

    // Vertical profile.
    double GetProfileElevation(double station, const ProfilePoint* profile, double addend,
                               int* code = nullptr) const;
    double GetEditProfileElevation(double station, const ProfileEditPoint* profile, double addend,
                                   int* success = nullptr) const;
    static ProfilePoint* FreeProfilePoints(ProfilePoint* list);
    // The section profile as a chain of (station, elevation) points: by its key stations, or
    // evenly sampled (highest station first).
    AlignmentPoint* BuildProfilePoints(int* status, int keyStations);
    int AppendProfilePoint(double station, AlignmentPoint** head, AlignmentPoint** tail);
    // Alignment and profile lists and the edges of a divided road. Paths in a list file are taken
    // relative to it and only inside its folder.
    int NewAlignmentEntry(const String& path, int side, const String& name, AlignmentFileEntry** entry);
    int NewProfileEntry(const String& path, int side, const String& name, AlignmentFileEntry** entry);
    int ReadAlignmentListFile(const String& path, AlignmentFileEntry** list);
    int ReadProfileListFile(const String& path, AlignmentFileEntry** list);
    int LoadEntryAlignments(AlignmentFileEntry** list);
    int LoadEntryProfiles(AlignmentFileEntry** list, const String& centerlinePath);
    int LoadAlignmentList(const String& path, AlignmentFileEntry** list);
    int LoadProfileList(const String& path, const String& centerlinePath, AlignmentFileEntry** list);
    int LoadEdgeAlignment(const String& path, int side, AlignmentFileEntry** entry);
    int LoadEdgeProfile(const String& path, int side, const String& centerlinePath,
                        AlignmentFileEntry** entry);

    // Profile files: a new list (caller owns it) or none; status 0, 6 not opened or refused, 9 out
    // of memory.
    ProfilePoint* ReadProfileFile(int* status, const String& path, std::uint8_t useEquations,
                                  const String& centerlinePath);
    int ReloadProfile(const String& path, std::uint8_t useEquations, const String& centerlinePath);
    // A cross-section file of station blocks merged into a station list (the head may change).
    // Outputs when any station exists: content kind (1 points, 2 none), all-coded flag, station
    // count; the double stays 0. A file that cannot be opened leaves the list as it was; a
    // damaged one (status 6) too, with the cause logged.
    RoadListNode* ReadCrossSectionFile(const String& path, int includeSubgrade, RoadListNode* list,
                                       const String& centerlinePath, int* contentKind, int* allCoded,
                                       int* stationCount, double* outDouble, int* status = nullptr);
    // The stations of the section station index added to the station list: 1 when added.
    int AddSectionStations();
    // An alignment or profile list loaded into an empty list slot: the loader's status, 0 when
    // there is no such slot, it is filled already or the path is empty.
    int LoadAlignmentListSlot(int index, const String& path);
    int LoadProfileListSlot(int index, const String& path, const String& centerlinePath);

    // Template file: 0 read, 3 not opened, 12 empty path.
    int LoadTemplate(const String& path);
    // Puts every template setting back to its default and frees the template lists.
    void ResetTemplateSettings();

    // Slope tables and lists.
    void ResetSlopeTables();
    void ClearSlopeWorkArrays();
    void ConvertSlopeTables();
    int BuildSlopeList(int number);
    void BuildSlopeLists();
    void FreeSlopeLists();
    // The design elevation, or 98765432.1 outside the profile's stations.
    double GetProfileElevationInRange(double station, const ProfilePoint* profile, double addedHeight) const;

    // Template checks and the grade table.
    void CheckTemplateSymmetry(int kind);
    GradeTableEntry* ReadGradeTable(const String& path);

    // Template lists, series, library and list slots.
    void FreeTemplate();
    void FreeTemplateSeries();
    int AlignmentNameStatus(const char* name) const;
    // Narrows the first library entry's step chains to the steps the current alignment slot can
    // serve; a chain longer than the saved-step arrays is left whole.
    void FilterLibrarySteps();
    void RestoreLibrarySteps();
    int AllocateSavedSteps();
    void FreeSavedSteps();
    void RestoreTemplateValues();
    void UseDefaultSideSlopes();
    void PrepareSlopeTables();
    int AllocateAlignmentListSlots(int count);
    int AllocateProfileListSlots(int count);
    int AllocateListSlotNames(int count);
    void SetListSlotName(int index, const char* name);
    AlignmentFileEntry* CurrentAlignmentSlot() const;
    AlignmentFileEntry* CurrentProfileSlot() const;
    void FreeAlignmentListSlots();
    void FreeProfileListSlots();
    void FreeListSlotNames();
    RoadDesign* SetEquationSwitches(std::uint8_t sections, std::uint8_t profile);
    // Template series files: one template per station range. The list (caller keeps it in
    // m_template_series) or none; status 4 not opened, the template reader's status, 9 out of
    // memory. Template files are taken relative to the series file and only inside its folder.
    TemplateLibraryEntry* LoadTemplateSeries(int* status, const String& path);
    // Makes an entry's template current: the design then uses the entry's lists, which stay the
    // entry's.
    void ActivateTemplateEntry(TemplateLibraryEntry* entry);
    void SelectTemplateAtStation(double station);
    // The cross slope (a gradient) a section pass gives a step, superelevated unless held.
    double GetStepCrossSlope(const TemplateStep* step, const TemplateStep* first, int hold, int applySuper,
                             int raisedSide, const TemplateStep* held, const TemplateStep* released,
                             double station) const;

    // A named point of the finished template as a distance from the start of a step chain.
    double TemplatePointDistance(const char* text, const TemplateStep* first, int includeOwn, double side,
                                 double station, int alignmentControl, double baseOffset);
    // Switches the cut and fill series to the single stake slopes (on) and back (off); calls nest.
    void UseStakeSlopes(int on);

    // The width of a step that reaches to an alignment of the list named like it: the width, the
    // step's own width when no alignment has its name, or 98765432.1 when only fallback entries
    // matched and none could be measured.
    double GetStepWidthToAlignment(const AlignmentFileEntry* entries, const char* text, double nominalWidth,
                                   double precedingWidth, AlignmentPoint* centerline, double startStation,
                                   double station, double side, double baseOffset, double* stationOut,
                                   int* entryOut, int keepNegative, std::string* textOut);
    // Distances across the road at a station from the centerline to a left and a right chain: 1
    // when both were met.
    int EdgeDistancesAtStation(double station, double* left, double* right, const AlignmentPoint* leftChain,
                               const AlignmentPoint* rightChain);
    // Lets a step end where the alignment named like it crosses the section: the distance along
    // that alignment, or 98765432.1.
    double ApplyEdgeAlignment(const TemplateStep* step, double centre[2], int leftSide, double station,
                              double slope, double centreOffset, double startOffset, double* endOffset,
                              double startElevation, double* endElevation);
    std::int32_t m_use_list_slots = 0;

    static void FreeSectionItems(SectionItem** head);

    // The finished template section at a station: its coded points go to a new record of
    // m_work_section and its outline (returned) is built from the point pool. None when a section
    // of that station is already in the list.
    OutlinePoint* BuildTemplateSection(double station, double centreElevation, std::int32_t variant,
                                       double* leftDistance, double* rightDistance, const char* pointName,
                                       const char* secondPointName, double centreOffset,
                                       const RoadListNode* ground);
    // Adds a point to the outline at the side being built, or by offset (a point of equal offset
    // is kept, lowered when the new one is lower, and returned).
    OutlinePoint* AddOutlinePoint(double offset, double elevation, double pivotOffset, double pivotElevation,
                                  double slope, std::int32_t insertAfter);
    // Replaces the outline between two corners by a layer line through the given points (kept
    // apart from the pool, in the layer's own order); the area between them, 0 when a corner is
    // not on the outline.
    double ReplaceOutlineSpan(double x1, double z1, double x2, double z2, double y1, double y2,
                              const Subgrade* subgrade, const Subgrade* firstSubgrade, double direction,
                              std::int32_t endLine, std::int32_t insertAfter, OutlinePoint** layerPoints);
    // Subgrade layers under one side of the section being built (side sign -1 left, +1 right):
    // each layer's bottom line replaces the outline span above it, its points go into the section
    // coded "SUBGRADE<n>", its area into the section record's layer list, and the side's hinge
    // moves to its end.
    void BuildSubgradeLayers(const Subgrade* first, TemplateStep* chain, double side, int raised, int inSuper,
                             double station, const TemplateStep* firstPivot, const TemplateStep* secondPivot,
                             double centreOffset, const RoadListNode* ground);
    // Curbs of a template section from their face edge (forward) or back edge (reversed), walking
    // in the direction s from (x0, y0) with the cross slope c. Mode 1 also records the curb's
    // extent, modes 2 and 3 only give the end point; the template continues at m_curb_end.
    void BuildCurbType1(std::int32_t mode, const Curb* curb, double s, double x0, double y0, double c);
    void BuildCurbType1Reversed(std::int32_t mode, const Curb* curb, double s, double x0, double y0,
                                double c);
    void BuildCurbType2(std::int32_t mode, const Curb* curb, double s, double x0, double y0, double c);
    void BuildCurbType2Reversed(std::int32_t mode, const Curb* curb, double s, double x0, double y0,
                                double c);
    void BuildCurbType3(std::int32_t mode, const Curb* curb, double s, double x0, double y0, double c);
    void BuildCurbType3Reversed(std::int32_t mode, const Curb* curb, double s, double x0, double y0,
                                double c);
    void AddCurbFaceType1(const Curb* curb, double s, double x0, double y0, double t, double w);
    void AddCurbFaceType1Reversed(const Curb* curb, double s, double x0, double y0, double t, double w);
    void AddCurbFaceType2(const Curb* curb, double s, double x0, double y0, double t, double w);
    void AddCurbFaceType2Reversed(const Curb* curb, double s, double x0, double y0, double t, double w);
    void AddCurbFaceType3(const Curb* curb, double s, double x0, double y0, double t, double w);
    void AddCurbFaceType3Reversed(const Curb* curb, double s, double x0, double y0, double t, double w);
    // Takes the next free block of the point pool, growing the pool when it is used up.
    OutlinePoint* TakeOutlineBlock();
    // Makes every block of the point pool free again.
    void RewindPointPool() { m_point_pool_free = m_point_pool_first; }

    OutlinePoint* m_section_outline = nullptr;
    OutlinePoint* m_point_pool_first = nullptr;
    OutlinePoint* m_point_pool_last = nullptr;
    OutlinePoint* m_point_pool_free = nullptr;
    std::map<OutlinePoint*, OutlinePoint*> m_point_pool_registry;
    double m_curb_end[2] = {0.0, 0.0};
    double m_section_centre_elevation = 0.0;
    double m_named_offset_left = 0.0;
    double m_named_offset_right = 0.0;

    // A subgrade's offset at a position from a table chain (position, value, layer index): the
    // interpolated value plus the subgrade's offset less the offsets of the layers it names.
    void GetSubgradeOffsetAtStation(const AlignmentPoint* table, double position, double* interpolated,
                                    double* offset, const Subgrade* subgrade,
                                    const Subgrade* subgrades) const;

    // Adds a coded point to the current section: at the front (side -1), the end (1) or by offset
    // (0), first rotated about the pivot when the slope is not 0.
    void AddSectionPoint(double offset, double elevation, double pivotOffset, double pivotElevation,
                         double slope, const char* code);

    // The ground: elevation at a station and offset from a station-sorted section list (mode 1),
    // or the reference elevation less it; -98765432.1 outside the list.
    double ElevationFromSections(double station, double offset, double reference,
                                 const RoadListNode* sections, int mode);
    // Where a slope segment from a start (offset, elevation) meets the ground, searched in steps of
    // a fraction of the segment where no ground section lies at the station; none when it does not.
    SlopeResult* FindGroundCrossing(double station, double startOffset, double startElevation,
                                    double endOffset, double endElevation, double heightAboveGround,
                                    double step, const RoadListNode* ground);
    // Pulls a catch point back to the right-of-way line of its side: 1 when it did.
    int ClipSlopeAtRightOfWay(double station, double hingeOffset, double hingeElevation,
                              SlopeResult* catchPoint, AlignmentPoint* chain, double startStation,
                              double direction, const RoadListNode* ground);
    SlopeResult* TieToGroundPoint(double station, double offset, const RoadListNode* ground, int tie,
                                  const char* description);
    // The side slope from a hinge to the ground by the side's slope table; none when the table
    // holds no slope or the slope never meets the ground.
    SlopeResult* SlopeToGround(double station, double hingeOffset, double hingeElevation, double direction,
                               double* slopes, double* heights, int smooth, int series, double sense,
                               double heightAboveGround, const RoadListNode* ground, AlignmentPoint* chain,
                               double chainStart, int firstSegment);
    int SubgradeSideToGround(double hingeOffset, double hingeElevation, int side, double direction,
                             const RoadListNode* ground, double station, double hinge[2], double end[2]);

    // Rewrites the template values for a station and a side (1 right, 0 left) from the grade table
    // and the transitions, saving the values found first; 0 when there is nothing to apply.
    int ApplyStepTransitions(double station, int side);
    // Carries one side of the current section from its hinge out to the ground: ditch, berm or
    // guard rail, then the side slope to its catch point.
    void ExtendSectionSide(double hingeOffset, double hingeElevation, int side, double direction,
                           const RoadListNode* ground, AlignmentPoint* chain, double chainStart,
                           double station);

    // The section of a divided road at a station between two stored sections, matched point by
    // point and set to the edge alignments and profiles; linked into the list as the temporary
    // section. The list head (changed when the new section comes first).
    RoadListNode* InterpolateDividedSection(double station, RoadListNode* sections);

    // The section at a station between two stored sections: points paired by code (or by
    // position, or by the first word of a utility code), interpolated by station.
    RoadListNode* InterpolateStoredSection(double station, RoadListNode* sections, int pairByPosition);
    std::int32_t m_sections_within_range = 0;
    std::int32_t m_use_station_index = 0;
    SectionFileEntry* m_current_section_file = nullptr;
    char m_sections_follow_profile = '0';

    // The cross section at a station as point and code items: from stored cross sections (mode
    // 2) or two pivot points (modes 3 and 4), carried out to a level ground through the ground
    // elevation. Mode 1 (the template series) yields nothing yet. The caller frees the list.
    SectionItem* ComputeCrossSection(int mode, double station, double groundElevation, double heightOffset,
                                     int skipSideFeatures, int trimEnds, int pairByPosition);

    // The current template's section at station 0 on a level ground at 0, side features included,
    // every value 0. The caller frees the list.
    SectionItem* TypicalSectionItems();
    // Replaces m_centerline_points by the template's surface as a chain (offset + 1000, elevation),
    // so that the station and offset search can run along the template.
    void BuildTemplateOutline();
    // Gives the points of a caller's section between its two PIVOT points (offsets positive to the
    // left) the elevations of the template section at the station.
    void UpdatePivotSpan(double station, std::uint8_t applyReference, RoadDesign** otherDesign,
                         SectionPoint* points);
    // The section's elevation at an offset (positive to the right), or -98765432.1 without a
    // section. The point items (offsets back in the section convention; the caller then owns them),
    // their number and the position (-1 at the first point, 1 beyond the last, else 0) on request.
    double SectionElevationAtOffset(double station, double offset, std::uint8_t applyReference,
                                    RoadDesign** otherDesign, SectionItem** outPoints, int* outCount,
                                    int* outPosition);
    // Moves a template section (items of a mode 1 computation) up or down so that its reference
    // point lies on the profile.
    void ApplyProfileReference(SectionItem* items, double station, RoadDesign** otherDesign);
    static void FreeNoteList(SectionItem** head) { FreeSectionItems(head); }

    RoadListNode* m_work_section = nullptr;
    RoadListNode* m_cross_sections = nullptr;
    double m_section_left_end[2] = {0.0, 0.0};
    double m_section_right_end[2] = {0.0, 0.0};
    double m_pivot_offset = 0.0;
    double m_pivot_elevation = 0.0;
    char m_pivot_elevation_from_profile = '0';
    char m_super_pivot = '0';
    std::int32_t m_pivot_section_source = -1;
    std::int32_t m_is_intersection = 0;

    // The files holding each station when a road's section files differ in their stations.
    std::vector<SectionStationIndexEntry> m_section_station_index;
    SectionFileEntry** m_section_file_table = nullptr;
    SectionFileEntry* m_section_files = nullptr;
    // Links a section file entry at the end of m_section_files.
    void AppendSectionFile(SectionFileEntry* entry);
    // Unlinks an entry of m_section_files and frees it; an entry not in the list is left alone.
    void RemoveSectionFile(SectionFileEntry* entry);

    RoadListNode* m_temp_section = nullptr;
    RoadListNode* m_temp_section_prev = nullptr;
    double m_left_edge_shift = 0.0;
    double m_right_edge_shift = 0.0;
    double m_left_edge_height = 0.0;
    double m_right_edge_height = 0.0;
    double m_left_hinge[2] = {0.0, 0.0};  // offset, elevation
    double m_right_hinge[2] = {0.0, 0.0}; // offset, elevation
    // The end points of the section that the template builder registered for each side.
    SectionPoint* m_left_end_point = nullptr;
    SectionPoint* m_right_end_point = nullptr;
    std::int32_t m_mirror_catch_point = 0;
    std::int32_t m_intersection_side = 0; // 1 only the left side, 2 only the right side
    // Further alignments from a file in the centerline layout, the last alignment first; status 6
    // when the file cannot be opened or holds a line too long to read whole.
    AlignmentSet* ReadAlignmentSetFile(int* status, const String& path);
    static AlignmentSet* FreeAlignmentSets(AlignmentSet* list);
    // The parallel line of a chain at a distance to the right (side 1.0) or left (-1.0): corners
    // joined, loops inside tight bends cut away. The chain itself for distance 0 or fewer than two
    // points, else a new chain the caller frees.
    AlignmentPoint* OffsetPointChain(AlignmentPoint* chain, double distance, double side);

    RoadListNode* m_current_section = nullptr;
    std::int32_t m_current_side = 0;
    RoadListNode* m_layer_sections[4] = {};
    AlignmentSet* m_alignment_sets = nullptr;
    double m_other_start_station = 0.0;

    // The eight slope tables into and out of a template library entry.
    void SaveSlopeTables(TemplateLibraryEntry* entry) const;
    void RestoreSlopeTables(const TemplateLibraryEntry* entry);

    // Transition blocks of a template file: 0 read, 1 empty path, 5 not opened.
    int LoadTransitions(const String& path);

    // Re-stationing of road files (the file is replaced whole; memory follows only a written file).
    void ShiftCenterlineStations(double newStart, const String& path);
    void ShiftProfileStations(double newStart, const String& path);
    void GetFileStationRange(const String& path, int mode, std::uint8_t chained, int useEquations,
                             double* first, double* last, std::uint8_t useChord, double interval,
                             const String& centerlinePath, std::uint8_t skipDesignSteps, int convert);
    int GetCenterlineProfileRanges(const String& centerlinePath, const String& profilePath, double* c1,
                                   double* c2, double* p1, double* p2);
    int MatchCenterlineToProfile(const String& centerlinePath, const String& profilePath, double* c1,
                                 double* c2, double* p1, double* p2, int allowShift);

    // Superelevation: 0 read, 1 empty path, 6 not opened or refused, 7 read with out-of-range
    // values replaced; the writer 0 written, 1 empty path, 6 not written.
    int LoadSuperelevation(const String& path);
    int SaveSuperelevation(const String& path);
    int IsInSuperelevationRange(double station) const;
    int IsSuperelevationCurveNegative(double station) const;
    double GetSuperelevationSlope(double station, double normalSlope, int raisedSide) const;

    // Centerline and computed geometry.
    CenterlineElement* m_centerline = nullptr;
    AlignmentPoint* m_centerline_points = nullptr;
    AlignmentPoint* m_other_centerline_points = nullptr;
    double m_start_station = 0.0;
    char m_points_stationed = '0';
    AlignmentPoint* m_work_points[5] = {};
    char m_station_limits_on = '0';
    double m_station_limit_start = kRoadUnset;
    double m_station_limit_end = kRoadUnset;
    AlignmentPoint* m_last_element = nullptr;
    std::int32_t m_keep_last_element = 0;
    double m_distance_along = 0.0;
    double m_last_station = -kRoadUnset;
    ProjectionCandidate* m_projection_candidates = nullptr;
    ProjectionCandidate* m_projection_candidates_tail = nullptr;
    double m_station_window_low = -kRoadUnset;
    double m_station_window_high = kRoadUnset;
    std::int32_t m_corner_pass_state = -1;

    // The alignment edit list.
    void ResetEditState();
    // Frees one element (not unlinked), or with none the whole list.
    void FreeEditElements(AlignmentEditElement* element);
    void SetEditStart();
    void RecomputeCurrentLine();
    void RecomputeCurrentArc();
    void UpdateEditCorrections(int chord);
    double EditCorrectionBefore(const AlignmentEditElement* element, int enabled, double station, int include,
                                int correctionOnly) const;
    double EditStoredCorrectionBefore(const AlignmentEditElement* element, int enabled, double station,
                                      int include, int correctionOnly) const;
    double EditCorrectionAt(int enabled, double station, int correctionOnly) const;
    void ComputeEditSpiral(AlignmentEditElement* element, const AlignmentEditElement* previous, double* east,
                           double* north, double* station, double* azimuth);
    // The spiral group in work with new spiral lengths and radius, from its entry tangent's start
    // and m_edit_azimuth: ComputeEditSpiralGroup's result.
    int RecomputeCurrentSpiralGroup(double entryLength, double exitLength, double radius);
    // The derived values of an element from its points and stations: lengths and azimuths; for a
    // spiral group its spiral lengths, deflection, third angles and tangent lengths (mode goes to
    // the arc: 1 central angle from the stations, 0 radius).
    void UpdateEditElementValues(AlignmentEditElement* element, int mode);
    // Replaces the edit list by the elements of a centerline file: the reader's status. The last
    // point (east, north), when asked, is that of the last element, or -98765432.1 twice.
    int LoadCenterlineAsEditElements(const String& path, int nameMode, int valueMode, double* lastPoint);
    // A station as displayed through the first count station equations only.
    double EquationStationLimited(double station, const StationEquation* list, int count) const;
    // Recomputes every point of the edit list from its start point (mode 1 also sets the
    // elements' fixed-azimuth flags from their neighbours).
    void RestationEditElements(int mode, const AlignmentEditElement* stop);

    // Writes the edit list as a centerline file with the station equations as "EQ" lines: 0
    // written, 1 not written, 2 no elements (an empty file is written).
    int WriteCenterline(const String& path, const StationEquation* equations);

    // The destination takes the source's content by the source's kind; its links stay.
    void CopyEditElement(const AlignmentEditElement* source, AlignmentEditElement* destination);
    // Stores the work chain (the work record with its neighbours) after the current element, at
    // the front, or in place of the current element.
    void StoreEditElement(int atFront);
    std::int32_t m_edit_insert_mode = 1;

    AlignmentEditElement* m_edit_elements = nullptr;
    std::int32_t m_edit_current_index = -1;
    std::uint8_t m_edit_flag = 0;
    AlignmentEditElement* m_edit_current = nullptr;
    double m_edit_azimuth = -kRoadUnset;

    // Alignment start point of the edit list.
    double m_edit_start[3] = {0.0, 0.0, 0.0}; // station, northing, easting
    PointId m_edit_start_point;

    // Stationing.
    StationEquation* m_station_equations = nullptr;
    ChordStationNode* m_chord_table = nullptr;
    std::uint8_t m_equation_mode = 0;
    std::uint8_t m_use_station_equations = 0;
    std::uint8_t m_chord_definition = 0;
    double m_station_interval = 100.0;
    double m_half_interval = 50.0;
    double m_half_interval_less = 49.99;

    // Template.
    Curb* m_curbs = nullptr;
    Median* m_medians = nullptr;
    TemplateStep* m_left_surface = nullptr;
    TemplateStep* m_right_surface = nullptr;
    TemplateStep* m_left_ditch_elements = nullptr;
    TemplateStep* m_right_ditch_elements = nullptr;
    TemplateStep* m_left_berm_elements = nullptr;
    TemplateStep* m_right_berm_elements = nullptr;
    Subgrade* m_left_subgrades = nullptr;
    Subgrade* m_right_subgrades = nullptr;
    double m_left_cut_slopes[25] = {};
    double m_left_cut_heights[25] = {};
    double m_right_cut_slopes[25] = {};
    double m_right_cut_heights[25] = {};
    double m_left_fill_slopes[25] = {};
    double m_left_fill_heights[25] = {};
    double m_right_fill_slopes[25] = {};
    double m_right_fill_heights[25] = {};
    std::int32_t m_left_retaining_wall = 0;
    std::int32_t m_right_retaining_wall = 0;
    double m_left_row_offset = 0.0;
    double m_right_row_offset = 0.0;
    double m_super_max_difference = 7.0;
    std::int32_t m_super_low_adjust = 0;
    std::int32_t m_super_edge_spec = 0;
    char m_super_high_point[32] = {};
    char m_super_low_point[32] = {};
    char m_super_high_point2[32] = {};
    char m_super_low_point2[32] = {};
    std::int32_t m_fill_ratio = 1;
    std::int32_t m_fill_smooth = 1;
    std::int32_t m_fill_series = 0;
    std::int32_t m_fill_pivot = 0;
    std::int32_t m_fill_tie_extension = 0;
    char m_fill_extension_desc[32] = {};
    std::int32_t m_fill_repeat = 0;
    std::int32_t m_left_fill_ditch_on = 0;
    std::int32_t m_right_fill_ditch_on = 0;
    double m_left_fill_ditch_depth = 1.0;
    double m_right_fill_ditch_depth = 1.0;
    std::int32_t m_left_fill_ditch_ground = 0;
    std::int32_t m_right_fill_ditch_ground = 0;
    std::int32_t m_left_guard_rail_on = 0;
    std::int32_t m_right_guard_rail_on = 0;
    double m_left_guard_rail_height = 10.0;
    double m_right_guard_rail_height = 10.0;
    double m_left_guard_rail_width = 2.0;
    double m_right_guard_rail_width = 2.0;
    double m_left_rock_slope = 1.0;
    double m_right_rock_slope = 1.0;
    std::int32_t m_left_rock_order = 0;
    std::int32_t m_right_rock_order = 0;
    std::int32_t m_cut_ratio = 1;
    std::int32_t m_cut_smooth = 1;
    std::int32_t m_cut_series = 0;
    std::int32_t m_cut_depth = 1;
    std::int32_t m_bench_mode = 0;
    double m_bench_value2 = 10.0;
    double m_bench_value3 = 1.0;
    std::int32_t m_cut_pivot = 0;
    std::int32_t m_cut_tie_extension = 0;
    char m_cut_extension_desc[32] = {};
    std::int32_t m_cut_repeat = 0;
    std::int32_t m_left_berm_on = 0;
    std::int32_t m_right_berm_on = 0;
    double m_left_berm_depth = 10.0;
    double m_right_berm_depth = 10.0;

    TemplateTransition* m_transitions = nullptr;
    std::int32_t m_template_symmetric = 0;
    GradeTableEntry* m_grade_table = nullptr;
    SlopeValueNode* m_cut_slope_lists[4] = {};
    SlopeValueNode* m_fill_slope_lists[4] = {};
    std::int32_t m_slope_lists_state = 0;
    std::int32_t m_surface_steps_owned = 0;
    // 1 while the current template's lists belong to a series entry.
    std::int32_t m_template_borrowed = 0;
    char m_extend_intersections = '0';
    TemplateLibraryEntry* m_template_series = nullptr;
    TemplateLibraryEntry* m_template_library = nullptr;
    TemplateStep** m_saved_steps_first = nullptr;  // 128 entries
    TemplateStep** m_saved_steps_second = nullptr; // 128 entries
    double m_default_cut_ratio = 2.0;
    double m_default_fill_ratio = 2.0;
    std::int32_t m_saved_fill_ratio = 1;
    std::int32_t m_saved_cut_ratio = 1;
    // Section source: 0 template series, 1 stored sections, 2 and 3 pivot points.
    std::int32_t m_section_mode = 0;
    std::int32_t m_pivot_flag = 0;

    // Numbered alignment and profile lists (list slots).
    std::int32_t m_list_slot_count = 0;
    AlignmentFileEntry** m_alignment_list_slots = nullptr;
    AlignmentFileEntry** m_profile_list_slots = nullptr;
    char** m_list_slot_names = nullptr;
    std::int32_t* m_list_slot_flags = nullptr;
    std::int32_t m_current_list_slot = 0;
    std::uint8_t m_sections_use_equations = 0;
    double m_slope_work_arrays[200] = {};

    // Stored sections.
    StoredSectionStation* m_stored_sections = nullptr;
    StoredSectionStation* m_stored_sections_tail = nullptr;

    // Further alignments of the road.
    AlignmentFileEntry* m_alignment_list = nullptr;
    AlignmentFileEntry* m_profile_list = nullptr;
    AlignmentFileEntry* m_left_edge_alignment = nullptr;
    AlignmentFileEntry* m_left_edge_profile = nullptr;
    AlignmentFileEntry* m_right_edge_alignment = nullptr;
    AlignmentFileEntry* m_right_edge_profile = nullptr;
    std::int32_t m_edge_mode = 0;

    // Key stations.
    StationEntry* m_station_list = nullptr;
    StationEntry* m_position_trail = nullptr;

    // Superelevation.
    SuperelevationCurve* m_superelevation = nullptr;
    double m_max_super_slope = 0.04;
    double m_global_design_speed = 0.0;

    // Profiles.
    ProfilePoint* m_profile = nullptr;
    ProfilePoint* m_section_profile = nullptr;
    char m_profile_grades_only = '0';
    std::uint8_t m_profile_uses_equations = 0;

private:
    void FreeAll();
    // The exit direction of the last spiral group built, for a group that starts on its end.
    double m_spiral_exit[2] = {0.0, 0.0};
    // Nesting of side extensions continued below a ground tie.
    int m_ground_tie_depth = 0;
};

// The station index of a road's section files: status -1 none needed (the files share their
// stations), 0 built, 1 failed (index and table cleared).
void BuildSectionStationIndex(RoadDesign* design, int* status, int fileCount);
StationSlots* GetOrCreateStationSlots(int fileCount, double station,
                                      std::map<std::string, StationSlots*>& keys, std::uint8_t* created);
void ClearSectionStationIndex(RoadDesign* design, int keepFiles);

// Small operations on point lists shared by the engine.
AlignmentPoint* NewAlignmentPoint(RoadDesign* design, int* error);
AlignmentPoint* AppendAlignmentPoint(RoadDesign* design, AlignmentPoint** head, AlignmentPoint** tail,
                                     double east, double north, double third, double bulge, int kind,
                                     int atFront);
AlignmentPoint* FreeAlignmentPoints(AlignmentPoint* list);
AlignmentPoint* FreePointList(RoadDesign* design, AlignmentPoint* list);
AlignmentPoint* ReverseAlignmentPoints(RoadDesign* design, AlignmentPoint* list);
void UnitDirection(RoadDesign* design, const double from[2], const double to[2], double result[2]);
void RotateReverseDirection(RoadDesign* design, const double unit[2], double angle, double result[2]);
double SpiralGroupRadius(RoadDesign* design, const CenterlineElement* ts);
AlignmentPoint* ThinAlignmentPoints(RoadDesign* design, AlignmentPoint* list, double threshold);
// Curve smoothing of a polyline: control points (kind 0) placed around every vertex, pulled in
// where they would stray from the polyline, then every group of four points replaced by a cubic
// Bezier curve sampled at the parameter step (kind 1).
void PlaceCornerControlPoints(RoadDesign* design, AlignmentPoint* list, double a);
void BezierSmooth(RoadDesign* design, AlignmentPoint* list, double step);
double AlignmentPointsArea(RoadDesign* design, const AlignmentPoint* list);
// The chain smoothed into a curve (smoothness 0 to 10): control points, Bezier points at steps of
// 1/13, the control points dropped. The new first point.
AlignmentPoint* SmoothPointChain(RoadDesign* design, AlignmentPoint* chain, double smoothness);
double StationAlignmentPoints(RoadDesign* design, AlignmentPoint* list);
// Length of the segment from a to its successor b: the chord, or the arc when a carries a bulge.
double RoadSegmentLength(const AlignmentPoint* a, const AlignmentPoint* b);

// Polyline and segment geometry. DensifyBulgeArcs replaces every arc by 21 chords (then thins the
// polyline with the tolerance when asked): 1 when any point carried a bulge.
int DensifyBulgeArcs(RoadDesign* design, AlignmentPoint* list, double tolerance, int thin);
// Appends base + unit * distance * scale (third value 0); the head.
AlignmentPoint* AppendOffsetPoint(RoadDesign* design, AlignmentPoint* list, const AlignmentPoint* base,
                                  const double unit[2], double distance, double scale);
// A new unlinked point where the line of p and its successor meets the line of q and its
// successor; the third value is the mean of both lines' values there (average) or p's successor's.
AlignmentPoint* IntersectPolylineLines(RoadDesign* design, const AlignmentPoint* p, const AlignmentPoint* q,
                                       int average);
// The first point of the first segment of the list that the line of p and its successor crosses.
AlignmentPoint* FindCrossedSegment(RoadDesign* design, const AlignmentPoint* p, AlignmentPoint* list);
int IntersectPlaneSegments(RoadDesign* design, const AlignmentPoint* a, const AlignmentPoint* b,
                           const AlignmentPoint* c, const AlignmentPoint* d, double intersection[2]);
// Where the segment from a to its successor first meets a segment of the list: 1, else 0.
int IntersectSegmentWithPolyline(RoadDesign* design, const AlignmentPoint* a, const AlignmentPoint* list,
                                 double intersection[2]);
// Moves both ends of an arc by the arc length: outward for a negative turn value (the start angle
// decreases), inward otherwise; the end points follow their angles.
void MoveArcEnds(double first[2], double second[2], const double centre[2], double radius, double* startAngle,
                 double* endAngle, double turn, double arcLength);
// Lengthens a segment by the distance at each end (plan coordinates only).
void ExtendSegment(PointXYZ& first, PointXYZ& second, double distance);
// Where the line from line[0] to line[1] meets a polyline of lines and bulge arcs (the meeting
// nearer to line[0] when a segment gives two): 1, else 0. With m_extend_intersections '1' the
// segment after the first hit may replace it.
int IntersectLineWithPolyline(RoadDesign* design, const PointXYZ line[2], const AlignmentPoint* list,
                              PointXYZ* intersection);
// Length along a chain of lines and bulge arcs from its first point to a point on it; found
// (optional) tells whether the point was met.
double DistanceAlongChain(const AlignmentPoint* chain, const double point[2], bool* found);
int PolylineEndNear(RoadDesign* design, const AlignmentPoint* list, const double point[2], double tolerance);
double PointsDistance3D(RoadDesign* design, const AlignmentPoint* a, const AlignmentPoint* b);

// 1 when the file was rewritten or already began at the new start station, 0 otherwise.
int RestationRoadFile(RoadDesign* design, const String& path, double newStart, int stationFirst);
// 1 when the centerline file was rewritten with every element station shifted, 0 otherwise.
int RestationCenterlineFile(const String& path, double shift);
void ShiftLineStation(std::string& prefix, double shift);

void NewSuperelevationCurve(SuperelevationCurve* curve);
SuperelevationCurve* FreeSuperelevationCurves(SuperelevationCurve* list);

const SectionCodeList* FindSectionCode(const SectionCodeList* codes, const char* code, int* index);
void GetSectionSlotCode(int slot, double left, double right, std::string& text, int standard,
                        const SectionCodeList* codes, const StoredSectionStation* station);
// A new entry: both doubles unset, everything else 0 or none; none when memory runs out.
AlignmentFileEntry* NewAlignmentFileEntry();
// Frees every entry with its texts, its computed points and its profile; none.
AlignmentFileEntry* FreeAlignmentEntries(AlignmentFileEntry* list);
// The profile lists' name for the same freeing.
inline AlignmentFileEntry* FreeProfileEntries(AlignmentFileEntry* list)
{
    return FreeAlignmentEntries(list);
}
// Frees a section's points and empties the head.
void FreeSectionPointList(SectionPoint** head);

// Station equation lists and chord tables.
StationEquation* CopyStationEquations(const StationEquation* list, int count);
int StationEquationsDiffer(const StationEquation* a, const StationEquation* b);
void FreeStationEquations(StationEquation** list);
void FreeChordTable(ChordStationNode** table);
void FreeNodeList(void* ignored, SlopeValueNode** list);
SlopeValueNode* AppendValueNode(RoadDesign* design, SlopeValueNode** head, SlopeValueNode** tail,
                                double value, int duplicates, const void* reference);
// The number a text spells (it begins with a digit or "."), else the width of the step, curb or
// median of the chain that bears the name; 0 when none does.
double GetStepWidthByName(RoadDesign* design, const char* text, const TemplateStep* first);
void RotateAboutPivot(RoadDesign* design, double* offset, double* elevation, double pivotOffset,
                      double pivotElevation, double slope);
void ClearTransitionSlopes(RoadDesign* design, TemplateTransition* transition);
// Marks a candidate station that lies before the first equation.
extern const char kBeforeFirstEquation;

// Station and offset of a point on any point chain: 1 placed (result: distance along, signed
// offset; foot written), 0 not.
int StationOffsetOnPointChain(RoadDesign* design, const AlignmentPoint* chain, const double point[2],
                              int wrap, double maxOffset, double foot[2], double result[2], int chordMode,
                              int leftPositive, const AlignmentPoint** element, int kind, int retry);

// Where a first chain crosses a second: 1 found (point and distance along the first chain), 0 not.
int IntersectPointChains(RoadDesign* design, const AlignmentPoint* first, const AlignmentPoint* second,
                         double* distanceAlong, int* unused, double point[3], double endTolerance,
                         const double* reference, int endMode);

// Spiral point generators (clothoids).
AlignmentPoint* GenerateSpiralFromTangent(RoadDesign* design, const double back[2], const double start[2],
                                          double theta, double radius, double end[2], int generate);
AlignmentPoint* ComputeSpiralEnd(RoadDesign* design, const double start[2], double startDirection,
                                 double length, double sense, double startRadius, double endRadius,
                                 double end[2], double* endDirection, int generate);

// Vertical curve computations.
double CircleCurveTangent(const double back[2], const double vpi[2], const double centre[2], double radius,
                          double tangent[2], int* outside = nullptr);
double UnsymmetricalCurveElevation(const double back[2], const double vpi[2], const double next[2],
                                   double lengthBefore, double lengthAfter, double station,
                                   int* success = nullptr);
// The circle of a radius tangent to the grades P->V and V->N: its centre (station, elevation).
// False when the three points are in line or a tangent reaches a neighbouring point.
bool FitProfileCircle(const double p[2], const double v[2], const double n[2], double radius,
                      double centre[2]);
double CircleCurveElevation(double station, double centreStation, double centreElevation, double radius,
                            double vpiElevation);

int ComposeStationKindCode(int code, int kind);

namespace StationList
{
StationEntry* Insert(RoadDesign* design, StationEntry* head, double station, int kind, double value,
                     int kindIsNumber);
StationEntry* Copy(const StationEntry* source, StationEntry* oldCopy);
StationEntry* Free(StationEntry* list);
// 1 written, 0 not written (the file is replaced whole or left as it was).
int WriteNotes(RoadDesign* design, const String& path, const StationNote* notes);
StationNote* FreeNotes(RoadDesign* design, StationNote* notes);
} // namespace StationList

namespace Centerline
{
int HasCurves(RoadDesign* design, const CenterlineElement* list);
double GetStartStation(const RoadDesign& design, double value);
} // namespace Centerline
