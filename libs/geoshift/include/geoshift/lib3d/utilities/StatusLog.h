#pragma once

// StatusLog: the record of what a grid load or save did. Any thread may post;
// each message is kept with the time it was posted, in posting order.
//
// MessageTranslator: the process-wide hook through which every fixed status
// and exception text passes before use, so that the English texts can be
// replaced. With no child translators every text passes unchanged.

#include <cstdint>
#include <geoshift/lib3d/utilities/GrowArray.h>
#include <geoshift/lib3d/utilities/ObservableValue.h>
#include <geoshift/lib3d/utilities/ThreadLock.h>
#include <geoshift/lib3d/utilities/WideText.h>

namespace Korvane::Lib3D::Utilities
{

struct StatusMessage
{
    WideText text;
    int64_t postedAt = 0; // seconds since 1970
    uint8_t level = 0;
    uint8_t urgent = 0;
};

// What receives status messages.
class StatusReceiver
{
public:
    virtual ~StatusReceiver() = default;
    // Tells the listeners that a message arrived; the answer of all of them.
    virtual int NotifyListeners() = 0;
    virtual int Post(const char* text) = 0;
    // Tells the listeners that posting ended.
    virtual void NotifyListenersDone() = 0;
};

class StatusLog : public StatusReceiver
{
public:
    explicit StatusLog(int64_t startedAt);
    ~StatusLog() override;
    StatusLog(const StatusLog&) = delete;
    StatusLog& operator=(const StatusLog&) = delete;

    int NotifyListeners() override { return 0; }
    // Widens the text (one byte per character) and posts it; null posts an
    // empty message.
    int Post(const char* text) override;
    void NotifyListenersDone() override {}

    // Appends the text, stamped with the current time; returns 0.
    int Post(const WideText& text);

    int64_t StartedAt() const noexcept { return startedAt; }
    // A copy of the messages posted so far, taken under the lock.
    GrowArray<StatusMessage> GetHistory();
    int32_t MessageCount();

private:
    int64_t startedAt;
    ThreadLock lock;
    GrowArray<StatusMessage> history{10};
    GrowArray<void*> listeners;
};

// A source of translations. Each operation takes a domain, the source text
// and the text to fill, and says whether it translated.
class TextTranslator
{
public:
    virtual ~TextTranslator() = default;
    virtual bool TranslateText(const WideText& domain, const WideText& source, WideText& out);
    virtual bool TranslateLabel(const WideText& domain, const WideText& source, WideText& out);
    virtual bool TranslateHint(const WideText& domain, const WideText& source, WideText& out);
};

class MessageTranslator : public TextTranslator
{
public:
    MessageTranslator() = default;
    // Deletes the child translators.
    ~MessageTranslator() override;
    MessageTranslator(const MessageTranslator&) = delete;
    MessageTranslator& operator=(const MessageTranslator&) = delete;

    // An empty source gives an empty text (translated); otherwise the first
    // child that knows the text answers.
    bool TranslateText(const WideText& domain, const WideText& source, WideText& out) override;
    bool TranslateLabel(const WideText& domain, const WideText& source, WideText& out) override;
    bool TranslateHint(const WideText& domain, const WideText& source, WideText& out) override;

    // The translation of source, or a copy of it.
    WideText Translate(const WideText& source);

private:
    ObservableText domain;
    GrowArray<TextTranslator*> translators;
};

// The process-wide translator, in place before the library's first use.
MessageTranslator& GetMessageTranslator();

} // namespace Korvane::Lib3D::Utilities
