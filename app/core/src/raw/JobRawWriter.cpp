// The job's raw file writer: every raw record of the program is appended here.

#include <basekit/DebugLog.h>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace
{
constexpr ErrorID kErrRawFileWrite = 92;

void NowTexts(std::string& date, std::string& time)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char d[32];
    char t[32];
    std::snprintf(d, sizeof d, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    date = d;
    time = t;
}

std::string Text(unsigned id, const char* fallback)
{
    String text = String::FromResource(id);
    return text.IsEmpty() ? std::string(fallback) : std::string(text.c_char_str());
}

std::string Number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

ErrorID Job::WriteRawRecord(int recordsOnly)
{
    std::string& buffer = RawRecordBuffer();
    if (buffer.empty())
        return ERR_OK;
    RawWriterMemory& m = m_raw_writer;

    const bool gnss = m.m_InstrumentMode == 0 || m.m_InstrumentMode == 1 || m.m_InstrumentMode == 4 ||
                      m.m_InstrumentMode == 5;
    double scale = (gnss || m.m_Hybrid) ? project_scale_gps : project_scale_ts;
    if (m.m_Hybrid)
        scale = gnss ? project_scale_gps : project_scale_ts;

    const std::string path = GetRawFilePath();
    if (path.empty())
        return ErrorString(kErrRawFileWrite, L"Job::WriteRawRecord: the job has no raw file");

    const std::string version = "--" + RawVersionNoteText();
    bool exists = false;
    bool versionFound = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in)
        {
            exists = true;
            if (m.m_JobOpened && !recordsOnly)
            {
                std::string line;
                while (std::getline(in, line))
                    if (line.compare(0, version.size(), version) == 0)
                    {
                        versionFound = true;
                        break;
                    }
            }
        }
    }

    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
    {
        // The record must not vanish unnoticed: the caller learns that it was not written.
        LogAndOutputDebugString("Job::WriteRawRecord: cannot open the raw file");
        return ErrorString(kErrRawFileWrite, String(path.c_str()));
    }

    std::string date;
    std::string time;
    NowTexts(date, time);
    std::string out;
    if (!exists)
    {
        const char* name = GetJobName();
        out += "JB,NM" + std::string(name && *name ? RawFieldText(name) : "$noname$") + ",DT" + date + ",TM" +
               time;
        char mode[160];
        std::snprintf(mode, sizeof mode, "%sMO,AD%d,UN%d,SF%.8f,EC%d,EO0.0,AU0",
                      uWriteMOAsNoteInRW5 ? "\n--" : "\n", is_north_azi ? 0 : 1, 2 - is_metric, scale,
                      static_cast<int>(c_and_r));
        out += mode;
        out += "\n" + version;
        out += GetCrdFormatKind(GetCoordinateFilePath()) == 0 ? "\n--CRD: Numeric" : "\n--CRD: Alphanumeric";
    }
    if (!recordsOnly)
    {
        if (m.m_JobOpened && exists)
        {
            if (!versionFound)
                out += "\n" + version;
            out += "\n--DT" + date + "\n--TM" + time;
        }
        if (!(scale == m.m_ScaleFactorNoted))
        {
            // Processing reads these notes back by label: the GNSS factor under the GNSS label,
            // the total-station factor under "TS Scale:", so neither is taken for the other.
            const std::string gnssLabel = Text(2390, "GPS Scale:");
            const std::string tsLabel = "TS Scale:";
            if (m.m_Hybrid)
                out += "\n--" + tsLabel + " " + Number("%.8f", project_scale_ts) + "\n--" + gnssLabel + " " +
                       Number("%.8f", project_scale_gps);
            else
                out += "\n--" + (gnss ? gnssLabel : tsLabel) + " " + Number("%.8f", scale);
            m.m_ScaleFactorNoted = scale;
        }
        if (isEnv3D != m.m_Env3DNoted)
        {
            out += std::string("\n--Elevation: ") + (isEnv3D ? "3D" : "2D");
            m.m_Env3DNoted = isEnv3D;
            m.m_LastInstrumentHeight = -98765432.1;
            m.m_LastRodHeight = -98765432.1;
        }
        m.m_JobOpened = false;
    }
    out += buffer;

    const bool ok = WriteAll(fd, out);
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed)
    {
        LogAndOutputDebugString("Job::WriteRawRecord: the raw file could not be written");
        return ErrorString(kErrRawFileWrite, String(path.c_str()));
    }
    buffer.clear();
    return ERR_OK;
}
