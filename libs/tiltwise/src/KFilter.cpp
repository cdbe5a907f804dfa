#include "tiltwise/KFilter.h"

#include "TiltwiseWarning.h"

namespace
{
bool shaped(const CSZMatrix& m, int rows, int cols)
{
    return rows > 0 && cols > 0 && m.GetRow() == static_cast<unsigned>(rows) &&
           m.GetCol() == static_cast<unsigned>(cols);
}
} // namespace

void CKFilter::SetMatrixOrder(int n, int m)
{
    m_stateOrder = n > 0 ? n : 0;
    m_measureOrder = m > 0 ? m : 0;
    const unsigned N = static_cast<unsigned>(m_stateOrder), M = static_cast<unsigned>(m_measureOrder);
    m_A = CSZMatrix(N, N);
    m_B = CSZMatrix(N, N);
    m_P = CSZMatrix(N, N);
    m_G = CSZMatrix(N, M);
    m_H = CSZMatrix(M, N);
    m_D = CSZMatrix(M, N);
    m_V = CSZMatrix(M, M);
    m_W = CSZMatrix(M, M);
    m_X = CSZMatrix(N, 1);
}

int CKFilter::SetSystemMatrix(CSZMatrix A, CSZMatrix B, CSZMatrix G, CSZMatrix H, CSZMatrix D)
{
    const int n = m_stateOrder, m = m_measureOrder;
    if (!shaped(A, n, n) || !shaped(B, n, n) || !shaped(G, n, m) || !shaped(H, m, n) || !shaped(D, m, n))
        return 0;
    m_A = A;
    m_B = B;
    m_G = G;
    m_H = H;
    m_D = D;
    return 1;
}

int CKFilter::SetNoise(CSZMatrix V, CSZMatrix W)
{
    // V is added to the m x m innovation covariance and W is fed through G
    // (n x m): both are m x m.
    if (!shaped(V, m_measureOrder, m_measureOrder) || !shaped(W, m_measureOrder, m_measureOrder))
        return 0;
    m_V = V;
    m_W = W;
    return 1;
}

int CKFilter::SetInitialData(CSZMatrix X0, CSZMatrix P0)
{
    if (!shaped(X0, m_stateOrder, 1) || !shaped(P0, m_stateOrder, m_stateOrder))
        return 0;
    m_X = X0;
    m_P = P0;
    return 1;
}

int CKFilter::SetInitialVariance(CSZMatrix v)
{
    if (!shaped(v, m_stateOrder, 1))
        return 0;
    CSZMatrix P(static_cast<unsigned>(m_stateOrder), static_cast<unsigned>(m_stateOrder));
    P.Zeros();
    for (int i = 0; i < m_stateOrder; ++i)
        P.SetData(static_cast<unsigned>(i), static_cast<unsigned>(i), v.GetData(static_cast<unsigned>(i)));
    m_P = P;
    return 1;
}

CSZMatrix CKFilter::Filter(CSZMatrix Z, CSZMatrix U, int)
{
    const int n = m_stateOrder, m = m_measureOrder;
    if (!shaped(Z, m, 1) || !shaped(U, n, 1) || !shaped(m_X, n, 1) || !shaped(m_P, n, n))
    {
        ShowTiltwiseWarning(L"Filter Failure!");
        return Z;
    }
    CSZMatrix At = m_A.MatTran(), Gt = m_G.MatTran(), Ht = m_H.MatTran();
    CSZMatrix Pm = (m_A * m_P) * At + (m_G * m_W) * Gt;
    CSZMatrix S = (m_H * Pm) * Ht + m_V;
    CSZMatrix Si = S.MatInv();
    if (Si.GetRow() == 0)
    {
        // A singular innovation covariance has no gain: nothing changes.
        ShowTiltwiseWarning(L"Filter Failure!");
        return Z;
    }
    CSZMatrix K = (Pm * Ht) * Si;
    CSZMatrix I(static_cast<unsigned>(n), static_cast<unsigned>(n));
    I.Diagonal(1.0);
    m_P = (I - K * m_H) * Pm;
    CSZMatrix Xm = m_A * m_X + m_B * U;
    m_X = Xm + K * ((Z - m_D * U) - m_H * Xm);
    return m_X;
}
