#pragma once
// The repeated readings of one levelling sight and their reduction to one mean vertical
// component and one mean horizontal distance.
//
// A trigonometric reading (zenith angle and slope distance from a total station) gives the
// vertical component s * cos(z), positive upward from the instrument to the target; a zenith
// above pi is a face-two pointing, reduced to face one as 2*pi - z. A digital-level reading
// gives the staff reading v (positive downward from the line of sight), whose vertical
// component is -v. A face-one and a following face-two pointing are averaged (mean zenith,
// mean slope distance) into one sample; the spread figures take one term per face.
// -999999.0 marks a missing value.

#include <basekit/LevelsShot.h>

class ReadingList;

class Reading
{
public:
    explicit Reading(int deleted = 0) : m_deleted(deleted != 0 ? 1 : 0) {}
    virtual ~Reading() = default;
    // A new reading of the same class and values, not linked into a list.
    virtual Reading* NewCopy() const = 0;
    virtual LevelShotType ShotType() const = 0;
    virtual bool IsTrigShotType() const { return ShotType() == LEVEL_SHOT_TRIG; }
    virtual bool IsDigitalLevelShotType() const { return ShotType() == LEVEL_SHOT_DIGITAL_LEVEL; }

    void SetAsDeleted() { m_deleted = 1; }
    void SetAsNotDeleted() { m_deleted = 0; }
    bool IsDeleted() const { return m_deleted != 0; }

protected:
    Reading(const Reading& other) : m_deleted(other.m_deleted) {}
    Reading& operator=(const Reading&) = delete;

    int m_deleted;
    Reading* m_next = nullptr;
    Reading* m_prev = nullptr;

    friend class ReadingList;
};

class TrigReading : public Reading
{
public:
    TrigReading();
    TrigReading(double zenith, double slopeDistance, double horizontalAngle, int deleted);
    Reading* NewCopy() const override;
    LevelShotType ShotType() const override { return LEVEL_SHOT_TRIG; }

    double GetZa() const { return m_zenith; }
    double GetSd() const { return m_slopeDistance; }
    double GetHa() const { return m_horizontalAngle; }
    bool SetTrigData(double zenith, double slopeDistance, double horizontalAngle);

private:
    double m_zenith;
    double m_slopeDistance;
    double m_horizontalAngle;
};

class LevelReading : public Reading
{
public:
    LevelReading();
    LevelReading(double vertical, double horizontal, int deleted);
    Reading* NewCopy() const override;
    LevelShotType ShotType() const override { return LEVEL_SHOT_DIGITAL_LEVEL; }

    double GetVd() const { return m_vertical; }
    double GetHd() const { return m_horizontal; }
    bool SetDigitalLevelData(double vertical, double horizontal);

private:
    double m_vertical;
    double m_horizontal;
};

class ReadingList
{
public:
    ReadingList() = default;
    virtual ~ReadingList();
    ReadingList(const ReadingList&) = delete;
    ReadingList& operator=(const ReadingList&) = delete;

    // Appends and takes ownership; 0 for none, else 1.
    int Add(Reading* reading);
    // Appends a reading made from the shot; 0 when there is no shot or no reading.
    int Add(const LevelsShot* shot);
    // Note the order: slope distance first.
    int AddTrigReading(double slopeDistance, double zenith, double horizontalAngle, int deleted);
    int AddDigitalLevelReading(double vertical, double horizontal, int deleted);

    unsigned Count() const { return m_count; }
    unsigned UndeletedCount() const;
    // The reading at a 0-based index, or null.
    Reading* GetPointer(unsigned index) const;
    void Clear();
    // Replaces the readings by copies of the other list's.
    void Copy(const ReadingList& other);

    // Vertical component of the reading at index, deleted or not. A trigonometric reading
    // without slope distance takes the nearest earlier valid one; false when there is none
    // or no reading at index.
    bool VDiffAtIndex(unsigned index, double& vertical) const;
    // The last undeleted reading: for a trigonometric one isTrig 1, the last valid slope
    // distance and zenith and their vertical component (horizontal untouched); for a
    // digital-level one the staff reading itself and its distance. False when none.
    bool GetLastReadingInfo(double& slopeDistance, double& zenith, double& vertical, double& horizontal,
                            int& isTrig) const;
    // Mean vertical component and horizontal distance of the undeleted readings, the
    // largest and smallest vertical term and the standard deviation; 1 when at least one
    // sample was formed, else 0 with all outputs 0.
    int GetStatistics(double& meanVertical, double& meanHorizontal, double& maxVertical, double& minVertical,
                      double& standardDeviation) const;

    // foresight: base + vertical - rodHeight; otherwise base - vertical + rodHeight.
    static double CalcElevation(double base, double vertical, double rodHeight, int foresight);

protected:
    double PrevValidSd(const Reading* from) const;
    double LastValidSd() const;
    double LastValidZa() const;

private:
    Reading* m_first = nullptr;
    Reading* m_last = nullptr;
    unsigned m_count = 0;
};
