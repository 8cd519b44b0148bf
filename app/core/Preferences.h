#pragma once

#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace Tumbra
{
class PreferencesListener
{
public:
    virtual ~PreferencesListener() = default;
    // Called after every SetAttribute, also when the value did not change,
    // with the store's lock held.
    virtual void attributeChanged(const juce::String& section, const juce::String& parameter,
                                  const juce::String& attribute) = 0;
};
} // namespace Tumbra

// The section and attribute of the default web site.
inline constexpr const char* PrefsWebsiteSection = "DefaultWebsite";
inline constexpr const char* PrefsWebsiteURL = "URL";
// The web search page offered until the user picks another.
inline const juce::URL PrefsWebsiteURLDefault { "https://duckduckgo.com/" };

// The main application's settings: one XML tree addressed by section (a
// child of the root), parameter (a child of the section; an empty name means
// the section itself) and attribute, kept in memory for the whole run and
// written to "Preferences3.xml" in the product's application-data folder.
// The bundle's "PreferencesTemplate" adds every top-level section the file
// lacks; the older "Preferences.xml" is taken over when the new file is
// missing.
//
// Every operation holds the type's recursive lock, and listeners are told
// under it, so a listener may call back into the store.
class Preferences : public CGRVSingleton<Preferences>, public CGRVListenerOwner<Tumbra::PreferencesListener>
{
public:
    ~Preferences() override;

    static constexpr const char* kFileName = "Preferences3.xml";
    static constexpr const char* kOldFileName = "Preferences.xml";

    // Largest settings file read; a real one is a few tens of kilobytes.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // Reads the file (removing what an interrupted save left behind). A file
    // that is there but cannot be read is moved aside (see
    // CGRVXmlFile::MoveAside) and the settings start from the template; they
    // are then written at the end only when something was changed.
    void Load();
    // Stamps the version and writes the whole tree. False, with the system's
    // reason in error, when the write failed; the file is then as it was.
    bool Save(juce::String* error = nullptr);
    // The preferences file the last load could not read and kept aside (the
    // defaults were started instead); none when it read.
    juce::File GetFileKeptAside() const;
    // Removes the attribute from the settings and at once from the files on
    // disk, this generation's and the older one the settings were copied
    // from: for a secret that has moved to a safer place. False when a file
    // that held it could not be written.
    bool ForgetAttribute(const juce::String& section, const juce::String& parameter, const juce::String& attribute);

    // The first child of the root with the tag; created (appended) when
    // missing and create is set. Owned by the tree.
    juce::XmlElement* GetSection(const juce::String& section, bool create);
    // Replaces the section of the same tag in place, or appends it; the store
    // takes the element over. An element that already belongs to the tree
    // is left where it is.
    void ReplaceSection(juce::XmlElement* section);
    juce::XmlElement* GetParam(const juce::String& section, const juce::String& parameter, bool create);

    juce::String GetStringAttribute(const juce::String& section, const juce::String& parameter,
                                    const juce::String& attribute, const juce::String& defaultValue);
    int GetIntAttribute(const juce::String& section, const juce::String& parameter, const juce::String& attribute,
                        int defaultValue);
    double GetDoubleAttribute(const juce::String& section, const juce::String& parameter,
                              const juce::String& attribute, double defaultValue);
    bool GetBoolAttribute(const juce::String& section, const juce::String& parameter,
                          const juce::String& attribute, bool defaultValue);

    void SetAttribute(const juce::String& section, const juce::String& parameter, const juce::String& attribute,
                      const juce::String& value);
    // Bools go in through this form, as "0" or "1".
    void SetAttribute(const juce::String& section, const juce::String& parameter, const juce::String& attribute,
                      int value);
    void SetAttribute(const juce::String& section, const juce::String& parameter, const juce::String& attribute,
                      double value);

    void LoadTemplateFromRes();

    // The program-upgrade layer's checks of an older settings tree, run by
    // Load after the template merge (they may change the tree). None until
    // that layer installs them.
    using DataCompatibilityCheck = void (*)(juce::XmlElement& root);
    static void SetDataCompatibilityCheck(DataCompatibilityCheck check);
    juce::CriticalSection* ObtainCriticalSection() override { return &sm_mCritical; }

    // The file the store reads and writes; set by Load.
    juce::File GetFile() const;
    // The settings tree; null before Load.
    juce::XmlElement* GetRoot() const noexcept { return m_pRoot.get(); }

    bool IsAutoRecStopEnabled();
    void SetAutoRecStopEnabled(bool enabled);
    double getCountingStartThreshold();
    void setCountingStartThreshold(double threshold);
    int getCountingStartCountVolume();
    void setCountingStartCountVolume(int volume);
    int getCountingStartRecTiming();
    void setCountingStartRecTiming(int timing);

private:
    friend class CGRVSingleton<Preferences>;
    Preferences() = default;

    // The parameter element for writing, then the listeners.
    template <typename Value>
    void SetAndNotify(const juce::String& section, const juce::String& parameter, const juce::String& attribute,
                      const Value& value);
    // The attribute's text when the section, parameter and attribute exist.
    std::optional<juce::String> FindAttribute(const juce::String& section, const juce::String& parameter,
                                      const juce::String& attribute);

    std::unique_ptr<juce::XmlElement> m_pRoot;
    std::unique_ptr<juce::XmlElement> m_pTemplate;
    juce::File m_file;
    // The file did not parse and nothing has been saved since.
    bool m_bUnread = false;
    juce::File m_keptAside;
    // The tree as Load left it, to tell whether anything changed since.
    juce::MemoryBlock m_loadedBytes;
};
