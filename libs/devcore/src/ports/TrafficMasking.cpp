#include <cctype>
#include <cstring>
#include <devcore/ports/TrafficMasking.h>
#include <iterator>

namespace
{
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Replaces, after every occurrence of key in the lower-case copy, the text up to
// the first of stops (or the end) with mask. Both copies are kept in step.
void MaskAfter(std::string& out, std::string& lower, std::string_view key, const char* stops,
               std::string_view mask)
{
    for (size_t at = lower.find(key); at != std::string::npos; at = lower.find(key, at + 1))
    {
        const size_t start = at + key.size();
        size_t end = out.find_first_of(stops, start);
        if (end == std::string::npos)
            end = out.size();
        out.replace(start, end - start, mask);
        lower.replace(start, end - start, mask);
    }
}
} // namespace

namespace
{
// What follows each key, up to the first of its stops, is a secret.
struct SecretRule
{
    std::string_view key;
    const char* stops;
    std::string_view mask;
};
constexpr SecretRule kRules[] = {
    {"authorization:", "\r\n", " ****"}, {"$gpuid,", "*\r\n", "****,****"},  {"at+cpin=", "\r\n", "****"},
    {"at+cpwd=", "\r\n", "****"},        {"at+clck=", "\r\n", "****"},       {"at+btkey=", "\r\n", "****"},
    {"at+pswd=", "\r\n", "****"},        {"set bt auth * ", "\r\n", "****"},
};
constexpr size_t kLongestKey = 16;
} // namespace

std::string TrafficSecretMasker::Mask(std::string_view piece)
{
    std::string out;
    out.reserve(piece.size());
    for (const char c : piece)
    {
        if (m_rule >= 0)
        {
            if (std::strchr(kRules[m_rule].stops, c) == nullptr || c == '\0')
                continue;
            m_rule = -1;
        }
        out += c;
        if (c == '\r' || c == '\n')
        {
            m_line.clear();
            continue;
        }
        m_line += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (m_line.size() > kLongestKey)
            m_line.erase(0, m_line.size() - kLongestKey);
        for (size_t i = 0; i < std::size(kRules); ++i)
        {
            const std::string_view key = kRules[i].key;
            if (m_line.size() >= key.size() &&
                m_line.compare(m_line.size() - key.size(), key.size(), key) == 0)
            {
                out += kRules[i].mask;
                m_rule = static_cast<int>(i);
                m_line.clear();
                break;
            }
        }
    }
    return out;
}

std::string MaskTrafficSecrets(std::string_view traffic)
{
    std::string out(traffic);
    std::string lower = Lower(traffic);
    MaskAfter(out, lower, "authorization:", "\r\n", " ****");
    MaskAfter(out, lower, "$gpuid,", "*\r\n", "****,****");
    for (std::string_view command :
         {"at+cpin=", "at+cpwd=", "at+clck=", "at+btkey=", "at+pswd=", "set bt auth * "})
        MaskAfter(out, lower, command, "\r\n", "****");
    return out;
}
