/*
 * Builds a small library list through the same XML factory for the list and its items, giving each
 * a fresh ID, and gives it up again on destruction.
 */
#pragma once

#include "library/TULibData.h"

#include <utility>
#include <vector>

// A source list whose items are made from (Type, AutoChange) pairs; the
// nodes are owned by the list.
struct SourceList
{
    explicit SourceList(std::vector<std::pair<const char*, bool>> items)
    {
        juce::XmlElement xml("Library");
        xml.setAttribute("ID", juce::Uuid().toString());
        list = dynamic_cast<CTUListData*>(CTULibData::CreateDataWithXml(xml));
        for (const auto& [type, autoChange] : items)
        {
            juce::XmlElement element("Item");
            element.setAttribute("ID", juce::Uuid().toString());
            element.setAttribute("Type", type);
            element.setAttribute("AutoChange", autoChange ? "true" : "false");
            auto* node = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(element));
            list->AddChild(node);
            nodes.push_back(node);
        }
    }
    // Ends the use of the pointers in nodes as well, so they must not be kept longer than this
    // object.
    ~SourceList() { list->Release(); }

    CTUListData* list = nullptr;
    // In the order of the pairs: nodes[i] was made from items[i].
    std::vector<CTUItemData*> nodes;
};
