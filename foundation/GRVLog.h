#pragma once

#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

// A minimal text log: appends texts to one file, as they are. Nothing is
// added (no time stamp, no prefix, no line end after the text), and every
// line end inside a text is written as CR LF. Failures are not reported.
class CGRVLog : public CGRVSingleton<CGRVLog>
{
public:
    // The file the texts go to; empty (nothing is written) until it is set.
    void SetPath(const juce::String& path);
    juce::String GetPath() const;

    // Appends the text as UTF-8 without a byte-order mark, creating the file
    // and its missing folders first.
    void Write(const juce::String& text);

private:
    friend class CGRVSingleton<CGRVLog>;
    CGRVLog() = default;

    juce::String m_sPath;
};
