#pragma once

// CKFilter: a discrete linear Kalman filter with a control input: n states,
// m measurements; one predict-and-update step per Filter call.

#include "tiltwise/SZMatrix.h"

class CKFilter
{
public:
    CKFilter() = default;
    virtual ~CKFilter() = default;

    void SetMatrixOrder(int n, int m);
    int SetSystemMatrix(CSZMatrix A, CSZMatrix B, CSZMatrix G, CSZMatrix H, CSZMatrix D);
    // V: measurement noise (m x m), W: process noise (m x m, fed through G).
    int SetNoise(CSZMatrix V, CSZMatrix W);
    int SetInitialData(CSZMatrix X0, CSZMatrix P0);
    // v: the n variances of the initial state, the diagonal of its covariance.
    int SetInitialVariance(CSZMatrix v);
    // One step with measurement Z (m x 1) and control U (n x 1); the new state.
    // A shape error or a singular innovation covariance shows "Filter
    // Failure!", changes nothing and returns a copy of Z.
    CSZMatrix Filter(CSZMatrix Z, CSZMatrix U, int unused = 0);

    const CSZMatrix& State() const { return m_X; }
    const CSZMatrix& Covariance() const { return m_P; }

private:
    int m_stateOrder = 0;
    int m_measureOrder = 0;
    CSZMatrix m_A, m_B, m_H, m_D, m_G, m_V, m_W, m_X, m_P;
};
