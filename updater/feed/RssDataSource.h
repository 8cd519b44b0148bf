#pragma once

#include "foundation/GRVSingleton.h"
#include "updater/feed/RssParser.h"

#include <juce_core/juce_core.h>

#include <memory>

// A source of numbered rows with named columns.
class CDataSource
{
public:
    virtual ~CDataSource() = default;
    virtual int getNumItems() = 0;
    virtual juce::String getItemContentAt(const juce::String& column, int row) = 0;
};

// The packages of the current feed that this computer can take: items for
// this platform ("Mac") that are newer than what is installed. Rows are the
// visible items in document order; every row starts ticked.
//
// Columns: "title", "description" (in the user's language), "version",
// "size", "url", "date"; any other name gives empty text, as does a row out
// of range. No lock: the feed is set on the message thread before any window
// shows, and the download worker only reads while the modal progress window
// keeps the ticks from changing.
class CRssDataSource : public CGRVSingleton<CRssDataSource>, public CDataSource
{
public:
    ~CRssDataSource() override;

    // Replaces the current feed (and with it every tick) by a copy of root
    // and hides what is not to be offered.
    void setDataSource(const juce::XmlElement* root);

    int getNumItems() override;
    juce::String getItemContentAt(const juce::String& column, int row) override;

    // "visible" or "ticked" of a row as "0" or "1"; empty for other names.
    juce::String getItemAttributeAt(const juce::String& name, int row);

    // Only "ticked": the row is ticked when the value's leading integer is
    // not 0.
    void setAdditionalItemAttribute(int row, const juce::String& name, const juce::String& value);

    static constexpr const char* kPlatformCategory = "Mac";

private:
    friend class CGRVSingleton<CRssDataSource>;
    CRssDataSource() = default;

    // The item index of a visible row, or -1.
    int itemIndexOfRow(int row) const;

    std::unique_ptr<CNRURssParser> m_pParser;
};
