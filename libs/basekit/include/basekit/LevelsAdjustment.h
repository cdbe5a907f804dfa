#pragma once
// Distribution of the misclosure of a level loop over its sights.
//
// Walking the records in order, every loop sight adds its horizontal distance to a
// cumulative distance, and each computed height of instrument and elevation receives
// closure * cumulative / total distance. Without any sight distances the share is
// closure * loop sights passed / loop sights. The closing foresight thus receives the whole
// closure and lands on the closing benchmark's elevation; side shots take the correction
// reached at their place in the run.

class LevelList;
struct LEVELS_RAWREC;

class LevelsAdjustment
{
public:
    explicit LevelsAdjustment(LevelList* list) : m_list(list) {}
    virtual ~LevelsAdjustment() = default;

    // True when the adjustment accounted for the whole loop length; false without a list,
    // records, a closing benchmark or loop sights.
    bool PerformAdjustment();

protected:
    bool ProcessRecord(const LEVELS_RAWREC* rec);
    bool SetAdjustment(const char* point, int type);

private:
    LevelList* m_list;
    double m_closure = 0.0;
    double m_totalDistance = 0.0;
    double m_cumulativeDistance = 0.0;
    int m_inLoopCount = 0;
    int m_numTurns = 0;
};
