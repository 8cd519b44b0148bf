#pragma once

#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <map>
#include <memory>

class CGRVResource;

// The cache of the artwork that comes in numbered groups: effect panels
// (groups 0 to 7), chain-module pictures (8 to 15), amp-and-cabinet
// combination pictures (16) and the knob, slider and switch strips (17 to
// 19). The bundle resource "Images" lists the groups in order (its root's
// children; element names are not read) and in each the "Name" of every PNG.
// A group whose "IsLoadOnlyOne" is false is read whole at its first
// request; a group without that attribute, or with a true value, is never
// loaded. Construction warms the cache with the panels and module pictures.
// Only the files and their headers are read then: each picture's pixels are
// decoded when it is first drawn, so that start-up does not wait for them.
//
// Failures are silent: a missing "Images" leaves no groups, a missing or
// undecodable file is absent from its group, which still counts as loaded, so
// it is not retried. Message thread only; the static lock guards creation
// and release of the singleton.
class CTUImageManager : public CGRVSingleton<CTUImageManager>, public juce::Thread
{
public:
    static constexpr int kNumGroups = 20;
    // The first read of an image goes into a buffer of this size; a larger
    // file is read again into one of its exact size.
    static constexpr int kFirstReadBytes = 65536;

    ~CTUImageManager() override;

    // A copy (sharing the pixels) of the cached image, or a null image.
    juce::Image GetImage(int group, const juce::String& name);
    // True when this call loaded the group.
    bool LoadImageGroup(int group);
    // Bytes read; the decoded image is cached (an image already cached under
    // the name stays).
    int LoadImage(int group, const juce::String& name, const juce::String& type);

    static int GetGroupModule(int slot);
    static int GetGroupFxBody(int slot);

    // The warm-up; the constructor runs it on the constructing thread.
    void run() override;

    bool IsGroupLoaded(int group) const;
    int GetNumCachedImages(int group) const;

private:
    friend class CGRVSingleton<CTUImageManager>;
    CTUImageManager();

    // The group's element when the group is served, else null.
    const juce::XmlElement* GroupElement(int group) const;

    CGRVResource* m_pResource = nullptr;
    std::unique_ptr<juce::XmlElement> m_pImages;
    std::array<std::map<juce::String, juce::Image>, kNumGroups> m_caches;
    std::array<bool, kNumGroups> m_groupLoaded {};
};
