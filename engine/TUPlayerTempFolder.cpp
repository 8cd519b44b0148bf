#include "engine/TUPlayerTempFolder.h"

#include "media/RecordingConverter.h"
#include "platform/FileSystem.h"
#include "platform/PlatformPaths.h"

namespace Tumbra
{
juce::File PlayerTempFolder()
{
    return juce::File(platform::userCacheFolder()).getChildFile("NORB").getChildFile("Tumbra").getChildFile("Temp");
}

juce::Array<juce::File> RecoverPlayerTempFolder(const juce::File& recordings, juce::Array<juce::File>* notRecovered)
{
    juce::Array<juce::File> recovered;
    const auto folder = PlayerTempFolder();
    if (!folder.isDirectory())
        return recovered;
    // The recordings folder is made only when there is a take for it.
    int canRecover = -1;
    for (const auto& left : folder.findChildFiles(juce::File::findFiles, false))
    {
        const auto extension = left.getFileExtension().toLowerCase();
        const bool take = extension == ".pcm" || extension == ".wav" || extension == ".aif" || extension == ".m4a"
                          || extension == ".mp3";
        if (!take || left.getSize() <= 0)
            continue;
        if (canRecover < 0)
            canRecover = recordings.createDirectory().wasOk() ? 1 : 0;
        if (canRecover == 0)
        {
            if (notRecovered != nullptr)
                notRecovered->add(left);
            continue;
        }
        if (extension == ".pcm")
        {
            // Converted as it is: the capture has no header to be wrong.
            const auto outcome =
                TUConvertCapture(left, 0, 0, nullptr, kRecoveredTakeName, recordings, false);
            if (outcome.result != juce::File())
                recovered.add(outcome.result);
        }
        else
        {
            auto target = recordings.getChildFile(juce::String(kRecoveredTakeName) + " - " + left.getFileName());
            for (int n = 1; target.exists(); ++n)
                target = recordings.getChildFile(juce::String(kRecoveredTakeName) + " - "
                                                 + left.getFileNameWithoutExtension() + "-" + juce::String(n)
                                                 + left.getFileExtension());
            if (platform::moveFileWhole(left, target))
                recovered.add(target);
        }
        if (left.existsAsFile() && notRecovered != nullptr)
            notRecovered->add(left);
    }
    return recovered;
}

bool ResetPlayerTempFolder(const juce::Array<juce::File>& keep)
{
    const auto folder = PlayerTempFolder();
    if (keep.isEmpty())
    {
        if (folder.isDirectory() && !folder.deleteRecursively(false))
            return false;
        return folder.createDirectory().wasOk();
    }
    bool emptied = true;
    for (const auto& entry : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        if (!keep.contains(entry))
            emptied = (entry.isDirectory() ? entry.deleteRecursively(false) : entry.deleteFile()) && emptied;
    return emptied;
}
} // namespace Tumbra
