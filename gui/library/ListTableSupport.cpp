/*
 * Stateless helpers the library tables call to build a header from XML, sort a list by a column
 * and draw or renew cells. The description's attributes become JUCE header flags, sorting is
 * handed to the list's own sort methods, and painting uses the cell's local coordinates. For
 * component cells the JUCE table convention applies: the callee either reuses the component it is
 * given or deletes it.
 */
#include "gui/library/ListTableSupport.h"

#include "app/core/TUUtilities.h"
#include "gui/library/ListCellsOnline.h"
#include "library/TULibData.h"

namespace
{
constexpr juce::uint32 kSeparatorColour = 0xFF3C3C3C;
}

void ListTables::addColumns(juce::TableHeaderComponent& header, const juce::XmlElement* columns,
                            const std::function<bool(int)>& skip)
{
    if (columns == nullptr)
        return;
    static const std::pair<const char*, int> kFlags[] = {
        { "Visible", juce::TableHeaderComponent::visible },
        { "Resizable", juce::TableHeaderComponent::resizable },
        { "Draggable", juce::TableHeaderComponent::draggable },
        { "ColumnMenu", juce::TableHeaderComponent::appearsOnColumnMenu },
        { "Sortable", juce::TableHeaderComponent::sortable },
        { "SortedForwards", juce::TableHeaderComponent::sortedForwards },
        { "SortedBackwards", juce::TableHeaderComponent::sortedBackwards },
    };
    for (auto* column : columns->getChildWithTagNameIterator("Column"))
    {
        const int id = column->getIntAttribute("ID", -1);
        // A missing ID reads as -1 and JUCE does not allow 0 as a column ID, so both are dropped
        // before skip is asked.
        if (id <= 0 || (skip && skip(id)))
            continue;
        // A missing attribute counts as off: a column without "Visible" is added hidden.
        int flags = 0;
        for (const auto& [name, flag] : kFlags)
            if (column->getBoolAttribute(name, false))
                flags |= flag;
        header.addColumn(CTUUtilities::GetLocalizedName(*column, "LocalizedKey", "Name"), id,
                         column->getIntAttribute("Width", 100), column->getIntAttribute("MinWidth", 16),
                         column->getIntAttribute("MaxWidth", 500), flags);
    }
}

void ListTables::sortList(CTUListData& list, const juce::String& attribute, const juce::String& valueType,
                          bool forwards)
{
    // Tested before the value type, so a "Status" column declared as "Int" still sorts by order
    // number. ListSortSteps repeats this choice; the two have to change together.
    if (attribute == "Status")
        list.SortByOrder(forwards);
    else if (valueType == "Int" || valueType == "Float" || valueType == "Time")
        list.SortByNumber(attribute, forwards);
    else if (attribute.isNotEmpty())
        list.Sort(attribute, forwards);
}

void ListTables::paintText(juce::Graphics& g, const juce::Font& font, const juce::String& text, int width, int height)
{
    g.setFont(font);
    g.setColour(juce::Colours::white);
    g.drawText(text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void ListTables::paintSeparator(juce::Graphics& g, int width, int height)
{
    // A line on the cell's bottom pixel row, 3 pixels in from either side:
    // one row of whole pixels, far cheaper to fill than an outline.
    g.setColour(juce::Colour(kSeparatorColour));
    g.fillRect(3, height - 1, width - 6, 1);
}

ListCellNumber* ListTables::numberCell(juce::Component* existing, juce::Component& owner, int status, int number,
                                       bool selected)
{
    auto* cell = dynamic_cast<ListCellNumber*>(existing);
    // The cast also gives null when there was no component, and deleting null does nothing.
    // Afterwards only the returned pointer may be used, as the one passed in may be gone.
    if (cell == nullptr)
    {
        delete existing;
        cell = new ListCellNumber(owner);
    }
    cell->m_iStatus = status;
    cell->m_iNumber = number;
    cell->m_iAnimationFrame = 0;
    cell->m_iAnimationCounter = 0;
    cell->m_bSelected = selected;
    cell->repaint();
    return cell;
}
