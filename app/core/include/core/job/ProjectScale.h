#pragma once

// A combined scale factor: the projection (grid) factor times the elevation (height) factor at a
// scaling point, or a factor entered directly. The value -999999.0 marks a coordinate or a factor
// as unset; tests against it are exact.

#include <cstddef>
#include <cstdint>
#include <string>

class Job;

class ProjectScale
{
public:
    static constexpr double kUnset = -999999.0;

    ProjectScale() = default;
    virtual ~ProjectScale() = default;
    ProjectScale(const ProjectScale&) = default;
    ProjectScale& operator=(const ProjectScale&) = default;

    void SetOwner(Job* owner) { owner_ = owner; }
    void Reset();
    double GetNorth() const { return north; }
    double GetEast() const { return east; }
    double GetGridFactor() const { return grid_factor; }
    double GetHeightFactor() const { return height_factor; }
    double GetGeoidSeparation() const { return geoidSeparation_; }
    void SetCombinedFactor(double value);
    void SetCombinedFactorInverse(double value);
    int SetGridFactor(double value);
    void SetHeightFactor(double value);
    void ResetGridFactor() { grid_factor = 1.0; }
    void ResetHeightFactor();
    void ResetCombinedFactor() { combined = 1.0; }
    void SetPointAndGridFactor(double northValue, double eastValue, double elevValue);
    double ComputeGridFactor(double northValue, double eastValue, double elevValue) const;
    void UpdateFromLocalPoint(double northValue, double eastValue, double elevValue);
    double GetCombinedFactor() const;
    double GetInverseFactor() const;
    void CopyFrom(const ProjectScale& other) { *this = other; }
    // The text behind "key="; 1 when all seven values were read (current or older form).
    int ReadSettingsText(const char* text);
    // The whole settings line "key= edit_combined=..." with its line feed; 0 when the buffer is
    // missing or smaller than the line.
    int WriteSettingsText(const char* key, char* buffer, std::size_t size) const;
    // The text behind "key=" without the line feed.
    std::string WriteSettingsText() const;

    int32_t edit_combined = 4;
    double north = kUnset;
    double east = kUnset;
    double elev = kUnset;
    double grid_factor = 1.0;
    double height_factor = 1.0;
    double combined = 1.0;

private:
    Job* owner_ = nullptr;
    double geoidSeparation_ = 0.0;
};
