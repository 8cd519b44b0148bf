#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads an answer of the online exchange service. Only the body counts: the
// per-operation elements "auth" and "post" carry a status and a message, and
// "search"/"results"/"items" holds the found items. The root's name does not
// matter.
class CTUTumbraNetAPIParser
{
public:
    enum TumbraNetAPIStatusCodes
    {
        NoPostStatus = 0,
        Uploaded = 201,
        Accepted = 202,
        BadRequest = 400,
        Unauthorized = 401,
        ConnectionProblem = 403
    };

    // A reader over its own copy of the answer; the caller keeps its element.
    // With no answer every status reads 403 and every message is empty.
    explicit CTUTumbraNetAPIParser(const juce::XmlElement* answer);
    // A reader that takes the answer over instead of copying it.
    explicit CTUTumbraNetAPIParser(std::unique_ptr<juce::XmlElement> answer);
    virtual ~CTUTumbraNetAPIParser();

    // The root's "version"; empty when absent.
    virtual juce::String apiVersion();
    // The "status" of the root's first child with the tag: 403 when there is
    // no such child, 0 when the attribute is missing or no decimal integer.
    virtual int getStatus(const juce::String& tag);
    // The "message" of the same child; empty when either is missing.
    virtual juce::String getMessage(const juce::String& tag);

    // root/search/results/items, owned by the reader; null when a step is
    // missing.
    juce::XmlElement* searchResults();
    int postStatus();
    int authStatus();
    juce::String postMessage();
    juce::String authMessage();

private:
    std::unique_ptr<juce::XmlElement> m_pRoot;

    JUCE_DECLARE_NON_COPYABLE(CTUTumbraNetAPIParser)
};
