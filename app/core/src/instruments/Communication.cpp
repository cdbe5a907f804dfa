#include <basekit/Thread.h>
#include <core/instruments/Communication.h>

Communication::~Communication() = default;

uint32_t Communication::Now()
{
    return static_cast<uint32_t>(Uclock());
}

bool Communication::NeedsGuarantee()
{
    if (!m_failed || m_needs_check)
        return !HasCommunication();
    return false;
}

void Communication::Reset()
{
    m_needs_check = true;
    m_failed = false;
    m_has_communication = false;
    m_last_result = 0;
}

void Communication::SetEstablished(ErrorID result)
{
    m_failed = false;
    m_has_communication = true;
    m_needs_check = false;
    m_last_change_time = Now();
    m_last_result = result;
}

void Communication::SetFailed()
{
    m_failed = true;
    m_has_communication = false;
    m_needs_check = false;
    m_last_change_time = Now();
    m_last_result = 0;
}
