#pragma once
// The program-wide values that the measuring screens set and the main view's
// store reads: what kind of GNSS or total-station reading is being stored,
// the state of the checks and the note that goes with the point. They live
// for the whole run and are touched on the user-interface thread only.
#include <cstdint>
#include <string>

// 1 single reading, 2 offset point, 4 averaged reading, 5 stored by
// interval; 6 and 8 are set by the hybrid and robotic screens.
extern int32_t GNSSStoreKind;
// 0 traverse shot, 1 side shot, 3 stored from computed coordinates, 10 angle
// only; 2, 6, 7 and 9 further kinds.
extern int32_t TSShotKind;
// Set when writing a point to the coordinate file failed during store by
// interval; the next start of the routine clears it.
extern int32_t PointWriteFailed;
// The hybrid cross-check: 0 not run, 1 stored despite a mismatch, 2 passed.
extern int32_t HybridState;
// 1 while a traverse shot runs, 2 when the set-up after a new occupation was
// not accepted.
extern int32_t TraverseState;
// ReadingState and SpecialStoreMode live with the measurement hub (Data.h).
// Set by a failed coordinate-file write; refuses store by interval.
extern int32_t StoreFailureLatch;
// The class of the current routine (GetRoutineClass).
extern int32_t RoutineClass;
// The raw note that the measuring screens prepare for the stored point.
extern std::string ReceiverNote;

// 1 store routines, 2 stake routines, 31 the set-up and observation
// routines, 8 the level routines, the routine's own id for the screens that
// are routines of their own, 0 otherwise. Sets RoutineClass.
int32_t GetRoutineClass(int32_t routine);

// Puts the note into the pending raw record with the point id in place of its
// one "%s"; nothing else of the note is read as a format. False, with nothing
// put, when note and id together do not stay below 499 characters.
bool FormatPendingNoteWithPointId(const char* note, const char* id);
// The pending note as a store writes it: one "%s" takes the id, two or more
// are copied as they stand (at most 499 characters), none copies the note.
// Answers whether a record is pending.
bool PreparePendingNote(const char* note, const char* id);
