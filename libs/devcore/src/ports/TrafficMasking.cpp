#include <cctype>
#include <devcore/ports/TrafficMasking.h>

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
