#include <geoshift/lib3d/utilities/FileStatus.h>
#include <geoshift/lib3d/utilities/StatusLog.h>

namespace Korvane::Lib3D::Utilities
{

StatusLog::StatusLog(int64_t startedAt) : startedAt(startedAt) {}

StatusLog::~StatusLog() = default;

int StatusLog::Post(const char* text)
{
    return Post(WideText(text));
}

int StatusLog::Post(const WideText& text)
{
    StatusMessage message;
    message.text = text;
    message.postedAt = CurrentUnixTime();
    ThreadLockGuard guard(&lock);
    history.PushBack(std::move(message));
    return 0;
}

GrowArray<StatusMessage> StatusLog::GetHistory()
{
    ThreadLockGuard guard(&lock);
    return history;
}

int32_t StatusLog::MessageCount()
{
    ThreadLockGuard guard(&lock);
    return history.Count();
}

bool TextTranslator::TranslateText(const WideText&, const WideText&, WideText&)
{
    return false;
}

bool TextTranslator::TranslateLabel(const WideText&, const WideText&, WideText&)
{
    return false;
}

bool TextTranslator::TranslateHint(const WideText&, const WideText&, WideText&)
{
    return false;
}

MessageTranslator::~MessageTranslator()
{
    translators.ClearAndDelete();
}

bool MessageTranslator::TranslateText(const WideText& domainText, const WideText& source, WideText& out)
{
    if (source.IsEmpty())
    {
        out = WideText();
        return true;
    }
    for (int32_t i = 0; i < translators.Count(); ++i)
        if (translators[i] != nullptr && translators[i]->TranslateText(domainText, source, out))
            return true;
    return false;
}

bool MessageTranslator::TranslateLabel(const WideText& domainText, const WideText& source, WideText& out)
{
    for (int32_t i = 0; i < translators.Count(); ++i)
        if (translators[i] != nullptr && translators[i]->TranslateLabel(domainText, source, out))
            return true;
    return false;
}

bool MessageTranslator::TranslateHint(const WideText& domainText, const WideText& source, WideText& out)
{
    for (int32_t i = 0; i < translators.Count(); ++i)
        if (translators[i] != nullptr && translators[i]->TranslateHint(domainText, source, out))
            return true;
    return false;
}

WideText MessageTranslator::Translate(const WideText& source)
{
    WideText out(source);
    TranslateText(domain.Get(), source, out);
    return out;
}

MessageTranslator& GetMessageTranslator()
{
    static MessageTranslator translator;
    return translator;
}

} // namespace Korvane::Lib3D::Utilities
