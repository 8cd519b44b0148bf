/*
 * Serves decoded pictures from one map keyed by the address of their bytes, not their content; a
 * failed decode is not stored, so the next request tries again.
 */
#include "gui/isolation/QXRPictures.h"

#include "foundation/GRVImageDecoder.h"

#include <map>

namespace QXRPictures
{
namespace
{
std::map<const char*, juce::Image>& decoded()
{
    static std::map<const char*, juce::Image> images;
    return images;
}
} // namespace

juce::Image decode(const char* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};
    auto& images = decoded();
    const auto found = images.find(data);
    if (found != images.end())
        return found->second;
    auto image = CGRVImageDecoder::DecodeWhenDrawn(data, static_cast<std::size_t>(size));
    if (image.isValid())
        images.emplace(data, image);
    return image;
}

void releaseUnused()
{
    // A count of one is the map's own reference, so nothing else holds that picture.
    auto& images = decoded();
    for (auto it = images.begin(); it != images.end();)
        it = it->second.getReferenceCount() <= 1 ? images.erase(it) : std::next(it);
}
} // namespace QXRPictures
