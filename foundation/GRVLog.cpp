/*
 * Appends each text to one file that is opened anew for each write; path changes and writes take
 * the same lock, so neither can happen in the middle of a write.
 */
#include "foundation/GRVLog.h"

#include "foundation/GRVXmlFile.h"

void CGRVLog::SetPath(const juce::String& path)
{
    const juce::ScopedLock lock(sm_mCritical);
    m_sPath = path;
}

juce::String CGRVLog::GetPath() const
{
    const juce::ScopedLock lock(sm_mCritical);
    return m_sPath;
}

void CGRVLog::Write(const juce::String& text)
{
    const juce::ScopedLock lock(sm_mCritical);
    // juce::File expects an absolute path, so a relative one writes nothing.
    if (m_sPath.isEmpty() || !juce::File::isAbsolutePath(m_sPath))
        return;

    const juce::File file(m_sPath);
    if (!file.existsAsFile() && file.create().failed())
        return;

    const auto bytes = CGRVXmlFile::WithCrLfLineEnds(text.toRawUTF8(), text.getNumBytesAsUTF8());
    juce::FileOutputStream out(file); // opens at the end of the file
    if (out.openedOk())
        out.write(bytes.getData(), bytes.getSize());
}
