#pragma once
// The level loop report: a narrow text file listing a level run set-up by set-up with its
// readings, spreads, computed and adjusted heights, after a summary of loop length, closure
// and precision (closure as a ratio 1:n of the loop length).
//
// Angles are shown in the report's angle unit (degrees-minutes-seconds or gons, one decimal),
// distances as they are stored. The file is written to a temporary file beside the target
// and moved into place when complete.

#include <basekit/LevelsShot.h>
#include <basekit/String.h>
#include <basekit/Units.h>
#include <cstdio>
#include <string>

class LevelList;

class WriteLevelsReport
{
public:
    WriteLevelsReport(LevelList* list, Units::DisplayUnits angleUnit, Units::DisplayUnits distanceUnit);
    virtual ~WriteLevelsReport();
    WriteLevelsReport(const WriteLevelsReport&) = delete;
    WriteLevelsReport& operator=(const WriteLevelsReport&) = delete;

    // True when the report was written; false (error recorded) when the file could not be
    // created or written.
    bool WriteReportFile(const String& path);

protected:
    void WriteIntro();
    void WriteIsEmpty();
    void WriteSummary();
    void WriteHeaderReport1();
    void WriteHeaderReport2();
    void WriteUnits();
    void WriteNewline();
    bool CloseFile();
    void WriteProcess(const LEVELS_RAWREC& rec);
    void WriteBMPlusReport(const LevelsBM& bm);
    void WriteBMMinusReport(const LevelsShot& shot);
    void WriteTPMinusReport(const LevelsShot& shot);
    void WriteSSMinusReport(const LevelsShot& shot);
    void WriteTPPlusReport(const LevelsShot& shot);
    void WriteMinusReport(const LevelsShot& shot);
    void WriteHtZPtDesc(const char* label, double height, double elevation, const char* point,
                        const char* description);
    void WriteDataAndSummary(const char* label1, const char* label2, const char* point, LEV_TYPE type);
    void WriteMeasurement(double distance, double zenith);
    void WriteMeasurementPair(double distance1, double zenith1, double distance2, double zenith2);
    void WriteDigitalLevelMeasurement(double vertical, double horizontal);

private:
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string AngleText(double radians) const;

    LevelList* m_list;
    Units::DisplayUnits m_angleUnit;
    Units::DisplayUnits m_distanceUnit;
    FILE* m_file = nullptr;
    char m_line[kLevelLineSize] = {};
    double m_loopLength = 0.0;
    double m_cumulativeDistance = 0.0;
    bool m_writeFailed = false;
    std::string m_tempPath;
    std::string m_targetPath;
};
