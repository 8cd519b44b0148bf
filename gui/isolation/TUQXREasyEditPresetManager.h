#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class CTUEffectManager;

// The built-in easy-edit presets: when the user picks an area or an
// instrument, the canceler's detailed settings are set at once from the
// preset of that instrument and position. The presets live in two bundle
// resources of type "xml", "QXREasyEditPresets_Reduce" and
// "QXREasyEditPresets_Extract", read each time they are needed; nothing is
// kept between calls. A missing or unreadable list finds nothing and changes
// no setting.
//
// Message thread only.
class CTUQXREasyEditPresetManager
{
public:
    // The lazily created singleton. Creating it re-applies the preset that
    // the current QXR program matches, if any.
    static CTUQXREasyEditPresetManager* getInstance();
    static CTUQXREasyEditPresetManager* getInstanceWithoutCreating() noexcept { return singletonHolder.get(); }
    static void deleteInstance() { singletonHolder.reset(); }
    static std::unique_ptr<CTUQXREasyEditPresetManager> singletonHolder;

    ~CTUQXREasyEditPresetManager();

    // The Extract list when extract is not 0, else the Reduce list; the
    // caller owns the element. Null when the list is missing or does not parse.
    std::unique_ptr<juce::XmlElement> getInternalPresets(int extract) const;
    // "Param<i+1>" of the preset, 0 when absent or not a finite number.
    static double getPresetParameter(int i, const juce::XmlElement& preset);
    // Sets canceler parameters 1 to n-1 from the preset (parameter 0, the
    // mode, never), the beam direction only when keepDirection is false.
    void editParameters(const juce::XmlElement& preset, bool keepDirection);
    // "InstPart" and "Pan" of the first preset matching the current QXR
    // program, the Reduce list searched first; -1 when none matches.
    int getMatchedInstPart() const;
    int getMatchedPan() const;
    // Applies the Reduce list's preset of the instrument and the pan index's
    // position; false, with nothing changed, when there is none.
    bool loadPreset(int instrument, int panIndex, bool keepDirection);

    // The position (0 L, 1 C, 2 R, 3 L and R) a pan index selects.
    static int positionOfPan(int panIndex) noexcept;

private:
    CTUQXREasyEditPresetManager();
    const juce::XmlElement* findMatch(std::unique_ptr<juce::XmlElement> (&lists)[2]) const;
    int numUserParams() const;

    CTUEffectManager* const m_pManager;
};
