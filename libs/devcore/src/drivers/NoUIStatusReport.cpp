#include <devcore/drivers/NoUIStatusReport.h>

NoUIStatusReport::NoUIStatusReport(std::atomic<bool>* stop_flag) : m_stop_flag(stop_flag) {}

NoUIStatusReport::~NoUIStatusReport() = default;

bool NoUIStatusReport::UserCancelled()
{
    if (m_stop_flag != nullptr && m_stop_flag->load(std::memory_order_acquire))
        return true;
    return m_cancelled.load(std::memory_order_acquire);
}

bool NoUIStatusReport::PulseUserCancelled()
{
    return UserCancelled();
}

bool NoUIStatusReport::ShowProgress(int /*seconds*/)
{
    return UserCancelled();
}

bool NoUIStatusReport::ShowProgress(int /*percent*/, const String& text)
{
    return ShowStatus(text);
}

bool NoUIStatusReport::ShowStatus(const String& text)
{
    {
        CriticalSectionLocker lock(m_text_lock);
        m_text = text;
    }
    return UserCancelled();
}

void NoUIStatusReport::Refresh() {}

void NoUIStatusReport::Cancel()
{
    m_cancelled.store(true, std::memory_order_release);
}

void NoUIStatusReport::ResetUserCancelled()
{
    m_cancelled.store(false, std::memory_order_release);
}

bool NoUIStatusReport::IsCancelFlagSet() const
{
    return m_cancelled.load(std::memory_order_acquire);
}

String NoUIStatusReport::GetText() const
{
    CriticalSectionLocker lock(m_text_lock);
    return m_text;
}

String NoUIStatusReport::TakeText()
{
    CriticalSectionLocker lock(m_text_lock);
    String text = m_text;
    m_text = String();
    return text;
}

void NoUIStatusReport::SetStopFlag()
{
    if (m_stop_flag != nullptr)
        m_stop_flag->store(true, std::memory_order_release);
}
