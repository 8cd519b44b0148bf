#include "engine/TUPlayerTempFolder.h"

#include "platform/PlatformPaths.h"

namespace Tumbra
{
juce::File PlayerTempFolder()
{
    return juce::File(platform::userCacheFolder()).getChildFile("NORB").getChildFile("Tumbra").getChildFile("Temp");
}

bool ResetPlayerTempFolder()
{
    const auto folder = PlayerTempFolder();
    if (folder.isDirectory() && !folder.deleteRecursively(false))
        return false;
    return folder.createDirectory().wasOk();
}
} // namespace Tumbra
