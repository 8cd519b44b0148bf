/*
 * Serves pictures by group number and name from a cache that is filled from the bundle. An XML
 * table lists the groups, and a group's number is the position of its element there. The
 * constructor reads the table and then warms up the groups of the first screens; later requests
 * may load a whole group first, and are then answered from the cache alone.
 */
#include "gui/toolkit/TUImageManager.h"

#include "foundation/GRVImageDecoder.h"
#include "foundation/GRVResource.h"

#include <vector>

namespace
{
struct WarmUp
{
    int group;
    const char* name;
};

// One picture of each group the first screens show; the cabinet panels
// (group 3) and the control strips (17 to 19) wait for their first request.
constexpr WarmUp kWarmUp[] = {
    { 0, "PanelDynamicsGain" },
    { 1, "PanelDynamicsComp" },
    { 2, "PanelAmpNORBKT12" },
    { 4, "PanelDynamicsNoiseReduction" },
    { 5, "PanelModClassicChorus" },
    { 6, "PanelDelayEchoPlus" },
    { 7, "PanelReverbSlap" },
    { 8, "ModuleDynamicsGain" },
    { 9, "ModuleDynamicsComp" },
    { 10, "ModuleAmpNORBKT12" },
    { 11, "ModuleCabTweed1x8" },
    { 12, "ModuleDynamicsNoiseReduction" },
    { 13, "ModuleModClassicChorus" },
    { 14, "ModuleDelayEchoPlus" },
    { 15, "ModuleReverbSlap" },
    { 16, "ModuleCombiNORBKT12" },
};

// Chain slot -> image group of its panel; the module pictures follow eight
// groups later.
constexpr int kFxBodyGroupOfSlot[] = { 0, 1, 1, 2, 3, 4, 5, 6, 7 };
// Taken from the table, so a slot added there widens the range check in GetGroupFxBody as well.
constexpr int kNumSlots = static_cast<int>(std::size(kFxBodyGroupOfSlot));
constexpr int kFirstModuleGroup = 8;
} // namespace

CTUImageManager::CTUImageManager()
    : juce::Thread("ImageManager")
    , m_pResource(CGRVResource::CreateInstance())
{
    m_pImages.reset(m_pResource->LoadXml("Images", "xml"));
    // Called directly instead of through startThread(), so the warm-up runs on the constructing
    // thread and is finished when the constructor returns. The table must be read before it, since
    // GetImage finds no group without it.
    run();
}

CTUImageManager::~CTUImageManager()
{
    for (auto& cache : m_caches)
        cache.clear();
    m_pImages.reset();
    CGRVResource::DestroyInstance();
}

void CTUImageManager::run()
{
    for (const auto& image : kWarmUp)
        GetImage(image.group, image.name);
}

const juce::XmlElement* CTUImageManager::GroupElement(int group) const
{
    // The table may hold fewer elements than kNumGroups, or be absent; both give null here, and
    // GetImage then returns an invalid image.
    if (m_pImages == nullptr || group < 0 || group >= kNumGroups || group >= m_pImages->getNumChildElements())
        return nullptr;
    return m_pImages->getChildElement(group);
}

juce::Image CTUImageManager::GetImage(int group, const juce::String& name)
{
    const auto* element = GroupElement(group);
    if (element == nullptr)
        return {};

    // Only a group whose attribute is present and false is loaded whole here. For the others the
    // lookup below finds just what LoadImage or LoadImageGroup has already cached.
    if (element->hasAttribute("IsLoadOnlyOne") && !element->getBoolAttribute("IsLoadOnlyOne")
        && !m_groupLoaded[static_cast<std::size_t>(group)])
        LoadImageGroup(group);

    const auto& cache = m_caches[static_cast<std::size_t>(group)];
    const auto found = cache.find(name);
    return found != cache.end() ? found->second : juce::Image();
}

bool CTUImageManager::LoadImageGroup(int group)
{
    const auto* element = GroupElement(group);
    if (element == nullptr || m_groupLoaded[static_cast<std::size_t>(group)])
        return false;

    for (const auto* image : element->getChildIterator())
        if (image->hasAttribute("Name"))
            LoadImage(group, image->getStringAttribute("Name"), "png");

    // Set even when some pictures failed to load, so a missing file is not tried again at each
    // request.
    m_groupLoaded[static_cast<std::size_t>(group)] = true;
    return true;
}

int CTUImageManager::LoadImage(int group, const juce::String& name, const juce::String& type)
{
    if (group < 0 || group >= kNumGroups)
        return 0;

    // A buffer of the call's own: the resource service's shared one may be in
    // use by whoever asked for the image.
    std::vector<char> buffer(static_cast<std::size_t>(kFirstReadBytes));
    int size = -1;
    int read = m_pResource->Load(name, type, buffer.data(), kFirstReadBytes, &size);
    // The first buffer was too small for the picture, so it is read again into one of its full
    // size.
    if (size > kFirstReadBytes)
    {
        buffer.assign(static_cast<std::size_t>(size), 0);
        read = m_pResource->Load(name, type, buffer.data(), size, &size);
    }

    if (read > 0)
    {
        // Through our decoder: a damaged file in the bundle is then no image
        // rather than the end of the program.
        auto image = CGRVImageDecoder::DecodeWhenDrawn(buffer.data(), static_cast<std::size_t>(read));
        if (image.isValid())
            m_caches[static_cast<std::size_t>(group)].emplace(name, image);
    }
    // This is the result of the read, not of the decoding: it can be positive although nothing was
    // cached.
    return read;
}

int CTUImageManager::GetGroupModule(int slot)
{
    // Slot 3 has panel group 2 and so module group 10. Slots 1 and 2 share panel group 1, hence
    // also module group 9.
    return GetGroupFxBody(slot) + kFirstModuleGroup;
}

int CTUImageManager::GetGroupFxBody(int slot)
{
    // A slot out of range gets group 0, the same as slot 0, so the result does not show that the
    // slot was invalid.
    return slot >= 0 && slot < kNumSlots ? kFxBodyGroupOfSlot[slot] : 0;
}

bool CTUImageManager::IsGroupLoaded(int group) const
{
    return group >= 0 && group < kNumGroups && m_groupLoaded[static_cast<std::size_t>(group)];
}

int CTUImageManager::GetNumCachedImages(int group) const
{
    return group >= 0 && group < kNumGroups ? static_cast<int>(m_caches[static_cast<std::size_t>(group)].size()) : 0;
}
