#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CTUListData;
class ListCellNumber;

// Pieces the library tables share: the header built from a "Columns"
// description, the sort a header column asks for, and the plain text cell.
namespace ListTables
{
// Appends a header column for every "Column" with an ID above 0, in
// document order, unless skip says to leave its ID out.
void addColumns(juce::TableHeaderComponent& header, const juce::XmlElement* columns,
                const std::function<bool(int)>& skip = {});

// Sorts the list as a column with that attribute and value type asks: by
// stored order for "Status", as numbers for "Int", "Float" and "Time", as
// text otherwise; nothing without an attribute.
void sortList(CTUListData& list, const juce::String& attribute, const juce::String& valueType, bool forwards);

// The text of a plain cell (white, one line with an ellipsis) and the
// separator line on the cell's bottom row.
void paintText(juce::Graphics& g, const juce::Font& font, const juce::String& text, int width, int height);
void paintSeparator(juce::Graphics& g, int width, int height);
// The status cell of a row, the existing one when it is one (anything else
// is deleted), with its mark and number set, its animation restarted and
// repainted. The owner is the table whose focus the cell follows.
ListCellNumber* numberCell(juce::Component* existing, juce::Component& owner, int status, int number, bool selected);
} // namespace ListTables
