#pragma once

#include "dsp/framework/ModuleCommands.h"
#include "library/TULibData.h"

#include <juce_core/juce_core.h>

#include <cstddef>


// Small helpers the manager's source files share: the module command
// protocol, and the playing-list and new-item steps that guitar and QXR
// programs have in common. Inside the manager library only.
namespace Tumbra::manager
{
// The module commands, by name, for every manager source.
using namespace ModuleCommands;

// The momentary foot-switch targets, the models they belong to and the parameter
// each one drives.
constexpr int kFlangerModel = 3;   // modulation "CLASSIC FLANGER"
constexpr int kRotaryModel = 7;    // modulation "ROTARY"
constexpr int kHoldDelayModel = 9; // delay "HOLD DELAY": foot switch 0 holds it
constexpr int kFlangerTriggerParam = 6;
constexpr int kRotarySpeedParam = 4;
constexpr int kHoldDelayHoldParam = 4;
constexpr int kTargetFlangerTrigger = 13;
constexpr int kTargetRotarySpeed = 14;
constexpr int kTargetHoldDelayHold = 15;

// A module's text answer as the manager keeps texts.
inline juce::String toText(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

// Under the singleton's lock: takes a different list object (retained, the
// old one released) unless onlyIfSameList and the OriginalIDs differ. True
// when the held list changed.
bool swapSourceList(CTUListData*& held, CTUListData* list, bool onlyIfSameList);
// The next (previous) item of one of the types after the working item in
// the held list, skipping auto-change items and wrapping; null without a list.
CTUItemData* walkSourceList(CTUListData* const& held, const CTULibData* working, const juce::StringArray& types,
                            bool forward);
// "Place" is "Online": a program previewed from the online exchange.
bool isPreviewing(const CTULibData* item);
// The attributes from info onto target; a missing one becomes empty text.
void copyInfo(juce::XmlElement& target, const juce::XmlElement& info, const char* const* names, std::size_t count);
// A new item for saving: with newID one fresh identifier as ID and
// OriginalID; "TumbraVersion" the application's version.
void stampNewItem(CTULibData& item, bool newID);

// Guitar and QXR programs alike: a copy of item becomes the working program
// held (the old one released) once prepare (the copy) accepts and extracts it;
// false, with held untouched, when the copy is no Item or prepare refuses it.
template <class Item, class Prepare>
bool replaceWithCopy(CTUItemData& item, Item*& held, Prepare&& prepare)
{
    CTULibData* node = CTULibData::CreateCopy(&item, item.GetID());
    auto* working = dynamic_cast<Item*>(node);
    if (working == nullptr || !prepare(*working))
    {
        if (node != nullptr)
            node->Release();
        return false;
    }
    if (held != nullptr)
        held->Release();
    held = working;
    return true;
}

// A new item for saving made from the (synchronised) working program's XML and
// stamped; null where the XML makes no Item.
template <class Item>
Item* copyForSaving(Item& working, bool newID)
{
    juce::XmlElement* xml = working.GetXml();
    CTULibData* node = xml != nullptr ? CTULibData::CreateDataWithXml(*xml) : nullptr;
    auto* item = dynamic_cast<Item*>(node);
    if (item == nullptr)
    {
        if (node != nullptr)
            node->Release();
        return nullptr;
    }
    stampNewItem(*item, newID);
    return item;
}
} // namespace Tumbra::manager
