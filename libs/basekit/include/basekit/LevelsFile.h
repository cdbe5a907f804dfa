#pragma once
// The level raw file: the permanent form of a level run, an 8-bit text file with one line per
// raw record, appended to as the user measures and read back to rebuild the run.
//
// Each line is a two-character keyword ("H1", "H2", "BM", "LS", "BS", "FS", "--" for a
// comment), a comma and comma-separated fields; a field is a two-character tag followed
// directly by its value. Fields with other tags are ignored, so fields may come in any order.
// A deleted record is written as "--" followed by its normal line. Numbers are written and
// read in the C locale; zenith angles as packed degrees, minutes and seconds (DDD.MMSSsssss).
//
// Texts are written with the characters that the line structure uses escaped as "%" and two
// hexadecimal digits: the comma, "%" itself and control characters, and the first character
// of a comment whose text would otherwise read as a deleted record. Reading decodes them, so
// any text survives a save and reload; files without escapes read as they always did.
//
// Reading checks every line: an overlong line, an unknown keyword, a record without the
// fields it needs or a value that is not a number is skipped and reported (the error names
// the file and the line); everything else still loads. Writes that replace a file go to a
// temporary file beside it that is moved into place only when every line was written.

#include <basekit/LevelsShot.h>
#include <basekit/String.h>
#include <cstdio>
#include <string>

class LevelList;

class LevelsFile
{
public:
    LevelsFile() = default;
    virtual ~LevelsFile();
    LevelsFile(const LevelsFile&) = delete;
    LevelsFile& operator=(const LevelsFile&) = delete;

    // True when the file can be opened for reading.
    static bool Exists(const String& path);

    // Creates or replaces the file with the two header lines. False (error recorded) when
    // it cannot be written.
    bool Create(const String& path, const String& project, const String& op, const String& loop,
                const String& date, const String& time, const String& pressure, const String& temperature);
    // Reads the texts of the first "H1" and "H2" lines (outputs emptied first). False (error
    // recorded) when the file cannot be opened or a header line is malformed.
    bool LoadHeaders(const String& path, String& project, String& op, String& loop, String& date,
                     String& time, String& pressure, String& temperature);
    // Makes the path the list's output file, replaces the list's records by the file's and
    // computes the run. False (error recorded) when the file cannot be opened, or when lines
    // were malformed; the records that could be read are loaded in that case too.
    bool LoadLL(const String& path, LevelList& list);

    // Opens to replace the whole file (written to a temporary file until Close).
    bool OpenToReplace(const String& path);
    // Opens an existing file to append records at its end.
    bool OpenForAppend(const String& path);
    // Writes the record's line; false when no file is open or the write failed. A record of
    // an unknown kind writes nothing.
    bool WriteRec(const LEVELS_RAWREC& rec);
    // Flushes and closes; a file opened to replace is moved into place. False (error
    // recorded) when a write, the flush or the move failed.
    bool Close();

    // The line of a record in the file (without line end); false for an unknown kind.
    static bool FormatLine(const LEVELS_RAWREC& rec, char* out, unsigned outSize = kLevelLineSize);
    // Parses one line (without line end) into a record. False for a line that is not a
    // record; problem then says why.
    static bool ParseLine(const char* line, LEVELS_RAWREC& rec, String* problem = nullptr);

protected:
    bool openFl(const String& path, const char* mode);
    bool closeFl();
    // Reads the next line into buffer (kLevelLineSize bytes) with its kind. False at the end
    // of the file. A line longer than the buffer is consumed whole and flagged overlong.
    bool readNextRec(char* buffer, LEV_TYPE* type, bool* overlong = nullptr);
    bool writeHeader1(const char* project, const char* op, const char* loop);
    bool writeHeader2(const char* date, const char* time, const char* pressure, const char* temperature);
    static bool fmtOutHeader1(const LEVELS_RAWREC& rec, char* out, unsigned outSize);
    static bool fmtOutHeader2(const LEVELS_RAWREC& rec, char* out, unsigned outSize);
    static bool fmtOutBMRec(const LEVELS_RAWREC& rec, char* out, unsigned outSize);
    static bool fmtOutRodHtRec(const LEVELS_RAWREC& rec, char* out, unsigned outSize);
    static bool fmtOutComment(const LEVELS_RAWREC& rec, char* out, unsigned outSize);
    static bool parseHeader1Rec(const char* line, LEVELS_RAWREC& rec, String* problem);
    static bool parseHeader2Rec(const char* line, LEVELS_RAWREC& rec, String* problem);

private:
    static LEV_TYPE getRecType(const char* line);
    static bool ParseRec(const char* line, LEV_TYPE type, LEVELS_RAWREC& rec, String* problem);
    static bool parseLevelsBMRec(const char* line, LEVELS_RAWREC& rec, String* problem);
    static bool parseLevelsRodHtRec(const char* line, LEVELS_RAWREC& rec, String* problem);
    static bool parseLevelsCommentRec(const char* line, LEVELS_RAWREC& rec, String* problem);
    bool WriteLine(const char* line);
    void Discard();

    FILE* m_file = nullptr;
    String m_path;            // the user's file, for messages
    std::string m_targetPath; // system path the temporary file replaces; empty when appending
    std::string m_tempPath;   // the temporary file being written
    bool m_writeFailed = false;
};
