/*
 * Connects the two program item classes to the library and to single-program files. Reading lets
 * the library build the node from the root element; writing syncs the node first, so the file gets
 * the current program.
 */
#include "effects/items/TUProgramItems.h"

#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "foundation/GRVXmlFile.h"

void Tumbra::RegisterProgramItems()
{
    CTULibData::SetProgramItemCreators(&CTUFXData::Create, &CTUQXRData::Create);
}

CTUItemData* Tumbra::ReadProgramFile(const juce::File& file)
{
    const auto root = CGRVXmlFile::Read(file, kMaxProgramFileBytes);
    if (root == nullptr)
        return nullptr;
    auto* node = CTULibData::CreateDataWithXml(*root);
    if (dynamic_cast<CTUFXData*>(node) == nullptr && dynamic_cast<CTUQXRData*>(node) == nullptr)
    {
        // The node is a library item of another kind, and its reference has to be given back
        // before null is returned.
        if (node != nullptr)
            node->Release();
        return nullptr;
    }
    return static_cast<CTUItemData*>(node);
}

bool Tumbra::WriteProgramFile(CTUItemData& item, const juce::File& file)
{
    if (auto* guitar = dynamic_cast<CTUFXData*>(&item))
        guitar->syncData();
    else if (auto* qxr = dynamic_cast<CTUQXRData*>(&item))
        qxr->SyncData();
    else
        return false;
    const auto* element = item.GetXml();
    return element != nullptr && CGRVXmlFile::Write(*element, file);
}
