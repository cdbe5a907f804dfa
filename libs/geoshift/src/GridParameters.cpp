#include <cmath>
#include <geoshift/GridParameters.h>

GridParameters::GridParameters()
    : m_gridKind(-1), m_dCenterY(0.0), m_dCenterX(0.0), m_dSpacingY(0.0), m_dSpacingX(0.0), m_countY(3),
      m_countX(3), m_horizontalMethod(static_cast<GridInterpMethod>(-1)),
      m_verticalMethod(static_cast<GridInterpMethod>(-1))
{
    for (auto& point : m_gridPoints)
        for (double& value : point)
            value = 0.0;
}

GridParameters::GridParameters(const GridParameters& other) : GridParameters()
{
    GetCopy(other);
}

GridParameters& GridParameters::operator=(const GridParameters& other)
{
    GetCopy(other);
    return *this;
}

GridParameters::~GridParameters() = default;

void GridParameters::GetCopy(const GridParameters& other)
{
    if (this == &other)
        return;
    m_gridKind = other.m_gridKind;
    m_dCenterY = other.m_dCenterY;
    m_dCenterX = other.m_dCenterX;
    m_dSpacingY = other.m_dSpacingY;
    m_dSpacingX = other.m_dSpacingX;
    m_countY = other.m_countY;
    m_countX = other.m_countX;
    m_horizontalMethod = other.m_horizontalMethod;
    m_verticalMethod = other.m_verticalMethod;
    for (int i = 0; i < POINT_COUNT; ++i)
        for (int e = 0; e < 3; ++e)
            m_gridPoints[i][e] = other.m_gridPoints[i][e];
}

bool GridParameters::operator==(const GridParameters& other) const
{
    if (!(m_gridKind == other.m_gridKind && m_dCenterY == other.m_dCenterY &&
          m_dCenterX == other.m_dCenterX && m_dSpacingY == other.m_dSpacingY &&
          m_dSpacingX == other.m_dSpacingX && m_countY == other.m_countY && m_countX == other.m_countX &&
          m_horizontalMethod == other.m_horizontalMethod && m_verticalMethod == other.m_verticalMethod))
        return false;
    for (int i = 0; i < POINT_COUNT; ++i)
        for (int e = 0; e < 3; ++e)
            if (m_gridPoints[i][e] != other.m_gridPoints[i][e])
                return false;
    return true;
}

bool GridParameters::GridUsed(GridPointElement element) const
{
    const int e = static_cast<int>(element);
    if (e < 0 || e > 2)
        return false;
    for (const auto& point : m_gridPoints)
        if (point[e] != 0.0)
            return true;
    return false;
}

void GridParameters::SetExtentsFromCorner(double cornerX, double cornerY, double spacingX, double spacingY,
                                          int countX, int countY)
{
    m_dSpacingX = spacingX;
    m_dSpacingY = spacingY;
    m_countX = countX;
    m_countY = countY;
    m_dCenterX = cornerX + 0.5 * countX * spacingX;
    m_dCenterY = cornerY + 0.5 * countY * spacingY;
}

bool GridParameters::Contains(double centerX, double centerY, double spacingX, double spacingY, int countX,
                              int countY) const
{
    const double halfX = 0.5 * m_countX * m_dSpacingX;
    const double halfY = 0.5 * m_countY * m_dSpacingY;
    const double otherHalfX = 0.5 * countX * spacingX;
    const double otherHalfY = 0.5 * countY * spacingY;
    return halfX - otherHalfX - std::fabs(centerX - m_dCenterX) + 1e-11 >= 0.0 &&
           halfY - otherHalfY - std::fabs(centerY - m_dCenterY) + 1e-11 >= 0.0;
}
