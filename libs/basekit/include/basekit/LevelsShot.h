#pragma once
// The raw records of a differential levelling run (a level loop): two header records,
// benchmarks, rod-height changes, backsight and foresight readings and comments.
//
// A run is kept as an ordered list of these records (LevelList); every computed value is
// derived from them. Throughout levelling the value -999999.0 (kLevelUnknown) means unknown
// or not applicable, and it is compared exactly, never with a tolerance.
//
// Texts are 8-bit and held in fixed fields: a point name holds at most 10 characters, a
// benchmark description 52, a shot description 52 (50 for shots made from measurements), a
// header text 50 (25 for the second header) and a comment 159. Longer texts are cut.

#include <cstdint>

class Reading;

// The value that marks an unknown value in levelling.
constexpr double kLevelUnknown = -999999.0;

// Size of the buffers that hold one display line or one line of the level file.
constexpr unsigned kLevelLineSize = 1024;

// Kind of a raw record.
enum LEV_TYPE : int32_t
{
    LEV_UNKNOWN = -1, // an unrecognised line, never stored
    LEV_HEADER1 = 0,  // project, operator, loop ("H1")
    LEV_HEADER2 = 1,  // date, time, pressure, temperature ("H2")
    LEV_BM = 2,       // benchmark ("BM")
    LEV_RODHT = 3,    // rod height ("LS")
    LEV_BS = 4,       // backsight, plus sight ("BS")
    LEV_FS = 5,       // foresight, minus sight ("FS")
    LEV_COMMENT = 6   // comment ("--")
};

// How a backsight or foresight was measured.
enum LevelShotType : int32_t
{
    LEVEL_SHOT_TRIG = 0,         // zenith angle and slope distance from a total station
    LEVEL_SHOT_DIGITAL_LEVEL = 1 // staff reading and horizontal distance from a digital level
};

constexpr unsigned kLevelPointSize = 11;
constexpr unsigned kLevelDescSize = 53;
constexpr unsigned kLevelMeasDescChars = 50;
constexpr unsigned kLevelHeader1Size = 51;
constexpr unsigned kLevelHeader2Size = 26;
constexpr unsigned kLevelCommentSize = 160;

struct LevelsHeader1
{
    char project[kLevelHeader1Size];
    char op[kLevelHeader1Size];
    char loop[kLevelHeader1Size];
};

struct LevelsHeader2
{
    char date[kLevelHeader2Size];
    char time[kLevelHeader2Size];
    char pressure[kLevelHeader2Size];
    char temperature[kLevelHeader2Size];
};

struct LevelsBM
{
    char pt[kLevelPointSize];
    char desc[kLevelDescSize];
    double elev;     // the known elevation
    double compElev; // kLevelUnknown on an opening benchmark; the run's computed elevation on a closing one
    double rodHt;    // the rod height in force
};

struct LevelsRodHt
{
    double rodHt;
};

struct LevelsComment
{
    char text[kLevelCommentSize];
};

// A backsight or foresight reading. The results of a run of repeated readings on one point
// (vertical difference, horizontal distance, elevation, adjusted elevation, in-loop flag) are
// kept on the run's last record.
struct LevelsShot
{
    char pt[kLevelPointSize];
    char desc[kLevelDescSize];
    double rodHt;     // rod (target) height in force when the run was computed
    double vertDiff;  // mean vertical difference instrument to rod zero point of the run
    double horizDist; // mean horizontal distance of the run
    double elev;      // backsight: height of instrument; foresight: the point's elevation
    double adjElev;   // elevation plus its share of the misclosure
    uint8_t inLoop;   // 1 when the sight is one of the sights forming the loop
    double zenith;    // radians (trigonometric shots)
    double slopeDist; // trigonometric shots
    double levelVd;   // staff reading of a digital level
    double levelHd;   // horizontal distance of a digital level
    LevelShotType shotType;

    // Empties the texts, rod height 0, every other value unknown, not in the loop.
    void Init(LevelShotType type);
    LevelShotType ShotType() const { return shotType; }
    bool IsTrigShotType() const { return shotType == LEVEL_SHOT_TRIG; }
    bool IsDigitalLevelShotType() const { return shotType == LEVEL_SHOT_DIGITAL_LEVEL; }

    // False, touching nothing, unless the shot is of that kind.
    bool GetTrigData(double& zenithAngle, double& slopeDistance) const;
    bool SetTrigData(double zenithAngle, double slopeDistance);
    bool GetDigitalLevelData(double& vertical, double& horizontal) const;
    bool SetDigitalLevelData(double vertical, double horizontal);

    // Takes the kind and the measured pair of a reading; the pair of the other kind becomes
    // unknown. A reading of any other kind changes nothing but the kind.
    void Copy(const Reading& reading);
    // A new reading (not deleted) with the measured pair, owned by the caller; null for a
    // shot of an unknown kind.
    Reading* NewReadingCopy() const;

    // One display line: " label Pt:... VD:... HD:... Desc:..." or " label Pt:... ZE:... SD:...
    // Desc:...", the zenith written as in the level file. Cut to outSize.
    void FormatShot(const char* label, char* out, unsigned outSize = kLevelLineSize) const;

    // The line of this shot in the level file ("BS" for kind LEV_BS, "FS" otherwise).
    bool fmtOut(char* out, LEV_TYPE type, unsigned outSize = kLevelLineSize) const;
    // Reads a backsight or foresight line of the level file. False for a line shorter than
    // two characters and for a line that is not a complete shot (a missing point, zenith,
    // slope distance or level distance, or a value that is not a number).
    bool parse(const char* line);
};

// One raw record: its kind, the active flag (0 for a deleted record, which stays in the list
// and the file) and the payload of the kind.
struct LEVELS_RAWREC
{
    LEV_TYPE type;
    uint8_t active;
    union
    {
        LevelsHeader1 hdr1;
        LevelsHeader2 hdr2;
        LevelsBM bm;
        LevelsRodHt rodHt;
        LevelsShot shot;
        LevelsComment comment;
    };

    // An active comment with an empty text.
    LEVELS_RAWREC();
};
