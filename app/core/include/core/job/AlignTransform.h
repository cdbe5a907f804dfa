#pragma once

// Point-pair transformation fit: a plane similarity (four-parameter) or rigid (rotation and shift)
// fit of source to target positions from the pairs used horizontally, and an inclined height plane
// from the pairs used vertically. The similarity fit is the closed least-squares solution; the
// rigid fit refines its rotation with one Gauss-Newton step; the plane is the best of the
// weighted planes through every triple of vertical points, polished by a pattern search.

#include <cstdint>
#include <memory>
#include <vector>

// One localization pair: a measured grid position and its control (local) position.
struct LocalizationPoint
{
    LocalizationPoint() = default;
    LocalizationPoint(const LocalizationPoint&) = delete;
    LocalizationPoint& operator=(const LocalizationPoint&) = delete;
    ~LocalizationPoint();

    double latitude = 0.0;
    double longitude = 0.0;
    double ellipsoid_height = 0.0;
    double geoid_separation = 0.0;
    double grid_x = 0.0;
    double grid_y = 0.0;
    double grid_z = 0.0;
    double local_x = 0.0;
    double local_y = 0.0;
    double local_z = 0.0;
    double hrms = 0.0;
    double vrms = 0.0;
    char use_horizontal = 'N';
    char use_vertical = 'N';
    char code1 = '1';
    char code2 = '1';
    char* description = nullptr;
    char* second_text = nullptr;
    char flag = 'Y';
    int32_t reserved = 0;

    bool IsActive() const { return flag == 'Y'; }
    bool UsedHorizontally() const { return IsActive() && use_horizontal == 'Y'; }
    bool UsedVertically() const { return IsActive() && use_vertical == 'Y'; }
};

class AlignTransform
{
public:
    // Failure codes of Solve.
    enum : int
    {
        kNoError = 0,
        kCannotForm = 1,
        kEmptySlot = 2,
        kRotateOnlyNeedsTwo = 3,
        kDegenerate = 4,
        kInvalidMode = 5,
    };

    explicit AlignTransform(int mode);
    virtual ~AlignTransform();

    // Takes ownership of the pair; returns Solve's result.
    int AddPoint(LocalizationPoint* pair, int rotateOnly, int* error);
    int RemovePoint(int index, int rotateOnly, int* error);
    int SetMode(int mode, int rotateOnly, int* error);
    int Solve(int rotateOnly, int* error);
    int Apply(double* x, double* y, double* z) const;
    void GetPointResiduals(int index, double* horizontal, double* vertical) const;
    int GetSummary(double* meanHorizontal, double* meanVertical, double* scale, int rotateOnly) const;
    LocalizationPoint* GetPoint(int index) const;
    int CountActive(int* scanned = nullptr) const;
    bool HasPoints() const;
    bool HasTwoHorizontalPoints() const;
    void RefreshTwoPointFlag() { twoPointFlag_ = HasTwoHorizontalPoints() ? 1 : 0; }
    void ResetParameters();
    void ClearPoints(int reinitialise);
    void FreePointArray() { points_.clear(); }
    void Release(int freeArray, int reinitialise);

    bool IsSolved() const { return solved_ != 0; }
    int GetMode() const { return mode_; }
    double GetRotation() const { return rotation_; }
    double GetA() const { return a_; }
    double GetB() const { return b_; }
    double GetShiftX() const { return shiftX_; }
    double GetShiftY() const { return shiftY_; }
    // The height plane A·x + B·y + C·dz + D = 0; C 0 means no height adjustment.
    void GetPlane(double* a, double* b, double* c, double* d) const
    {
        *a = plane_.a;
        *b = plane_.b;
        *c = plane_.c;
        *d = plane_.d;
    }

private:
    struct Plane
    {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        double d = 0.0;
    };
    void TransformPlan(double x, double y, double* outX, double* outY) const;
    bool FitPlane(int* error);

    double rotation_ = 0.0;
    double shiftX_ = 0.0;
    double shiftY_ = 0.0;
    double a_ = 0.0;
    double b_ = 0.0;
    Plane plane_;
    double sinTheta_ = 0.0;
    double cosTheta_ = 1.0;
    std::vector<std::unique_ptr<LocalizationPoint>> points_;
    int mode_ = -1;
    int twoPointFlag_ = 0;
    int solved_ = 0;
};
