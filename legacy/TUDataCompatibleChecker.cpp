/*
 * Brings library items stored in earlier forms up to the current one, changing their XML in place,
 * and mends known mistakes in factory presets. ConvertItemIfNeeded picks the path by the item's
 * type. An effect program goes through steps A to D in order, the first three guarded by the
 * version it was stored with, so each step may rely on what the earlier ones left. A QXR program
 * is converted in one go. The helpers in Tumbra::upgrade read attributes as numbers and supply
 * model data, from the instance info if one was set.
 */
#include "legacy/TUDataCompatibleChecker.h"

#include "legacy/TUEffectInstanceInfo.h"
#include "legacy/TUUpgradeSupport.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"
#include "foundation/GRVNumberText.h"
#include "library/TULibData.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <tuple>

const char* const CTUDataCompatibleChecker::kAuthorlessFactoryPreset = "Midnight Highway Riff";

namespace
{
// Not owned here. While it is null, instance versions read 0 and parameter counts come from the
// static table.
std::atomic<CTUEffectInstanceInfo*> effectInstanceInfo { nullptr };

// The upgrade names models outside any working program.
class NoWorkingProgram : public CTUCurrentProgram
{
public:
    const CTUGuitarProgram* GetCurrentGuitarProgram() const override { return nullptr; }
};

const CTUEffectAttributes& attributes()
{
    // Declared before the table so that it exists when the table is built and is destroyed after
    // it.
    static const NoWorkingProgram none;
    static const CTUEffectAttributes table(none);
    return table;
}

// A program's version as the upgrade reads it: the digits at text positions
// 0, 2 and 4 ("1.2.1"); anything else there reads 0, so "3.05.0" is 3.0.0.
using ProgramVersion = std::tuple<int, int, int>;

ProgramVersion readProgramVersion(const juce::String& text)
{
    const auto digitAt = [&text](int position) {
        // A position past the end reads 0: "1.11" is 1.1.0, and an empty text is 0.0.0, older than
        // every step's limit.
        const auto c = position < text.length() ? text[position] : juce::juce_wchar(0);
        return c >= '0' && c <= '9' ? static_cast<int>(c - '0') : 0;
    };
    // Tuples compare from the left, so 1.2.9 is below 1.3.0.
    return { digitAt(0), digitAt(2), digitAt(4) };
}

struct ModuleElement
{
    const char* tag;
    int slot;
};

// Step A: the modules an old program may lack, with the child index each is
// created at and its parameters in the current form.
struct CreatedModule
{
    const char* tag;
    int slot;
    int childIndex;
    // Only the first numParams values are written; the rest are zero filling.
    std::array<int, 7> params;
    int numParams;
};

// Row i belongs to converters[i] in stepA, so the two must be reordered together.
const CreatedModule kCreatedModules[] = {
    { "Pedal1", kTUSlotPedal1, 2, { 19, 54 }, 2 },
    { "Pedal2", kTUSlotPedal2, 3, { 19, 54 }, 2 },
    { "Modulation", kTUSlotModulation, 7, { 34, 58, 0, 0 }, 4 },
    { "Delay", kTUSlotDelay, 8, { 315, 38, 59, 19, 65 }, 5 },
    { "Reverb", kTUSlotReverb, 9, { 53, 37, 54, 0, 46 }, 5 },
    { "Amp", kTUSlotAmp, 4, { 50, 50, 50, 50, 50, 50, 50 }, 7 },
};

// Step B: the modules whose parameter count the current models give.
const ModuleElement kCountedModules[] = {
    { "Pedal1", kTUSlotPedal1 },   { "Pedal2", kTUSlotPedal2 },
    { "Modulation", kTUSlotModulation }, { "Delay", kTUSlotDelay },
    { "Reverb", kTUSlotReverb },   { "Amp", kTUSlotAmp },
    { "Cabinet", kTUSlotCabinet }, { "NoiseReduction", kTUSlotNoiseReduction },
};

// Step B: module names an earlier version stored as the pedal's target, in
// the order they are compared.
const int kNamedTargetSlots[] = { kTUSlotPedal1, kTUSlotModulation, kTUSlotReverb, kTUSlotAmp };

// Step D: modules whose earlier bypass becomes a switched-off module.
const char* const kBypassableModules[] = { "Pedal1",         "Pedal2",     "Amp",   "Cabinet",
                                           "NoiseReduction", "Modulation", "Delay", "Reverb" };

constexpr int kExpPedalChildIndex = 11;
constexpr int kNoiseReductionChildIndex = kTUSlotNoiseReduction + 1;
constexpr int kGainChildIndex = 10;
constexpr int kGainVersion = 0x50000; // the gain module's first and only version
// "PROGRAM LEVEL"'s initial value: the program at the level it was made at.
constexpr int kUnchangedProgramLevel = 50;
constexpr int kNumOrders = 9;

// The caller owns the element until insertChildElement hands it to its parent. It starts switched
// off on model 0. NumParams is left out because stepB, which runs for each program that stepA
// changes, adds it.
juce::XmlElement* newModuleElement(const char* tag, int slot)
{
    auto* module = new juce::XmlElement(tag);
    module->setAttribute("ID", slot);
    module->setAttribute("FxVersion", Tumbra::upgrade::instanceVersion(slot, 0));
    module->setAttribute("IsConnected", 0);
    module->setAttribute("IsBypassed", 0);
    module->setAttribute("Model", 0);
    module->setAttribute("ModelName", Tumbra::upgrade::modelFullName(slot, 0));
    return module;
}

void setNumParams(juce::XmlElement& item, const ModuleElement& module)
{
    // A module the program lacks is skipped; a stored count is overwritten.
    if (auto* element = item.getChildByName(module.tag))
        element->setAttribute("NumParams",
                              Tumbra::upgrade::numUserParams(module.slot, Tumbra::upgrade::intAttribute(*element, "Model")));
}

// Module completion and the old knob scales (programs before 1.3.0).
void stepA(juce::XmlElement& item)
{
    item.setAttribute("TumbraVersion", CTUGetVersion::getVersion(true));

    // Looked up before anything is inserted, so a module created below is never taken for an old
    // one and converted.
    juce::XmlElement* existing[std::size(kCreatedModules)];
    for (std::size_t i = 0; i < std::size(kCreatedModules); ++i)
        existing[i] = item.getChildByName(kCreatedModules[i].tag);
    auto* noiseReduction = item.getChildByName("NoiseReduction");
    auto* expPedal = item.getChildByName("ExpPedal");

    std::unique_ptr<juce::XmlElement> newExpPedal;
    // The converters take the pedal as their second argument, so it must exist before them. It is
    // inserted only after the modules, so that its index counts them too, and the unique_ptr owns
    // it until then.
    if (expPedal == nullptr)
    {
        newExpPedal = std::make_unique<juce::XmlElement>("ExpPedal");
        newExpPedal->setAttribute("TargetModule", -1);
        newExpPedal->setAttribute("TargetParam", -1);
        newExpPedal->setAttribute("Min", 0);
        newExpPedal->setAttribute("Max", 100);
        expPedal = newExpPedal.get();
    }

    using Convert = void (*)(juce::XmlElement*, juce::XmlElement*);
    const Convert converters[] = {
        CTUDataCompatibleChecker::convertPedal,  CTUDataCompatibleChecker::convertPedal,
        CTUDataCompatibleChecker::convertMod,    CTUDataCompatibleChecker::convertDelay,
        CTUDataCompatibleChecker::convertReverb, CTUDataCompatibleChecker::convertAmp,
    };
    for (std::size_t i = 0; i < std::size(kCreatedModules); ++i)
    {
        if (existing[i] != nullptr)
        {
            // Only stored modules hold old scales; the values in the table are already in the
            // current form.
            converters[i](existing[i], expPedal);
            continue;
        }
        const auto& created = kCreatedModules[i];
        auto* module = newModuleElement(created.tag, created.slot);
        // Attribute names count from 1: a created Reverb gets Param1 = 53 up to Param5 = 46.
        for (int p = 0; p < created.numParams; ++p)
            module->setAttribute("Param" + juce::String(p + 1), created.params[static_cast<std::size_t>(p)]);
        item.insertChildElement(module, created.childIndex);
    }

    if (newExpPedal != nullptr)
        item.insertChildElement(newExpPedal.release(), kExpPedalChildIndex);

    if (noiseReduction != nullptr)
    {
        // The old 0-10 scale becomes 0-50.
        const double level = Tumbra::upgrade::realAttribute(*noiseReduction, "Param1");
        // toStoredInt cuts the fraction off, so the added half makes it round: 4.5 gives 22.5,
        // plus 0.5 is 23.
        noiseReduction->setAttribute("Param1", Tumbra::upgrade::toStoredInt(level * 10.0 * 0.5 + 0.5));
        noiseReduction->removeAttribute("Param2");
    }
    else
    {
        auto* module = newModuleElement("NoiseReduction", kTUSlotNoiseReduction);
        // The middle of the new 0-50 scale.
        module->setAttribute("Param1", 25);
        item.insertChildElement(module, kNoiseReductionChildIndex);
    }
}

// The pedal's target as a slot number, and every module's parameter count
// (programs before 1.4.0).
void stepB(juce::XmlElement& item)
{
    item.setAttribute("TumbraVersion", CTUGetVersion::getVersion(true));

    if (auto* expPedal = item.getChildByName("ExpPedal"))
    {
        if (Tumbra::upgrade::intAttribute(*expPedal, "TargetModule") == -1)
            expPedal->setAttribute("TargetParam", -1);
        // A copy of the text, so writing the slot number inside the loop does not change what is
        // compared.
        const auto target = expPedal->getStringAttribute("TargetModule");
        for (const int slot : kNamedTargetSlots)
            if (target == Tumbra::upgrade::moduleFullName(slot))
            {
                expPedal->setAttribute("TargetModule", slot);
                break;
            }
        // Only a missing attribute falls back to the delay; a text that matched no name stays as
        // it was.
        if (!expPedal->hasAttribute("TargetModule"))
            expPedal->setAttribute("TargetModule", kTUSlotDelay);
    }

    // Comes after stepA, so modules created there get their count as well.
    for (const auto& module : kCountedModules)
        setNumParams(item, module);
}

// The pedals' parameter counts (programs before 1.5.0).
void stepC(juce::XmlElement& item)
{
    // Relies on the two pedals being the first rows of the table.
    setNumParams(item, kCountedModules[0]);
    setNumParams(item, kCountedModules[1]);
}

// The current form: a gain module in front, the chain order without the
// old empty place, no tuner, a bypass that switches the module off.
void stepD(juce::XmlElement& item)
{
    // convertEffectItemIfNeeded calls this step without looking at the type, so the test has to be
    // here.
    const auto type = item.getStringAttribute("Type");
    if (type != "Effect" && type != "EffectEx")
        return;

    if (auto* routing = item.getChildByName("Routing"))
    {
        if (Tumbra::upgrade::intAttribute(*routing, "Module") == 0)
        {
            // Number and name describe the same module and are changed together.
            routing->setAttribute("Module", kTUSlotPedal1);
            routing->setAttribute("ModuleName", "Pedal1");
        }
        const auto order = [](int position) { return "Order" + juce::String(position); };
        // Closes the first empty place by moving the later ones up: 1 2 0 3 4 5 6 7 8 becomes 1 2
        // 3 4 5 6 7 8 0. The search stops at Order8, since a zero in Order9 is already at the end.
        for (int k = 1; k < kNumOrders; ++k)
            if (Tumbra::upgrade::intAttribute(*routing, order(k)) == 0)
            {
                for (int later = k; later < kNumOrders; ++later)
                    routing->setAttribute(order(later), Tumbra::upgrade::intAttribute(*routing, order(later + 1)));
                routing->setAttribute(order(kNumOrders), 0);
                break;
            }
    }

    item.deleteAllChildElementsWithTagName("Tuner");

    // A program that somehow holds a gain module already keeps it: a
    // second one would shadow nothing and confuse every reader.
    if (item.getChildByName("Gain") == nullptr)
    {
        auto* gain = new juce::XmlElement("Gain");
        gain->setAttribute("ID", kTUSlotGain);
        // Unlike the modules stepA creates, the gain is switched on, as it carries the program's
        // level from now on.
        gain->setAttribute("IsConnected", 1);
        gain->setAttribute("IsBypassed", 0);
        gain->setAttribute("Model", 0);
        gain->setAttribute("ModelName", "Gain");
        // Only read here; the ProgramLevel element stays in the item.
        const auto* level = item.getChildByName("ProgramLevel");
        // Without a stored level the program keeps its own: level 0 would
        // silence it.
        gain->setAttribute("Param1", level != nullptr && level->hasAttribute("Param")
                                         ? Tumbra::upgrade::intAttribute(*level, "Param")
                                         : kUnchangedProgramLevel);
        gain->setAttribute("NumParams", 1);
        gain->setAttribute("FxVersion", kGainVersion);
        gain->setAttribute("QXRVersion", kGainVersion);
        item.insertChildElement(gain, kGainChildIndex);
    }

    item.setAttribute("Type", Tumbra::LibItemAttrTypeEffect300);

    // The stored bypass is cleared as the module is switched off, so the two states are never both
    // set by this step. A module that is not bypassed keeps its connection.
    for (const char* tag : kBypassableModules)
        if (auto* module = item.getChildByName(tag); module != nullptr && Tumbra::upgrade::intAttribute(*module, "IsBypassed") == 1)
        {
            module->setAttribute("IsBypassed", 0);
            module->setAttribute("IsConnected", 0);
        }
}

// QXR programs: the instrument a name's keyword tells, searched in this order.
struct InstrumentKeyword
{
    const char* keyword;
    int instrument;
};

// The first row found wins, so the order matters: "Bass Solo" gives 7, not 1.
const InstrumentKeyword kInstrumentKeywords[] = {
    { "VOCAL", 8 }, { "BASS", 7 }, { "ACOUSTIC GUITAR", 6 }, { "SOLO", 1 }, { "BACKING", 4 },
};

// The name's bytes upper-cased as the C locale does: a-z only.
std::string upperCaseAscii(const juce::String& text)
{
    // The bytes are UTF-8. Those of other letters lie outside a-z and pass unchanged, and the
    // user's locale has no say.
    std::string bytes = text.toStdString();
    for (auto& c : bytes)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return bytes;
}

int keywordInstrument(const juce::String& name)
{
    const auto upper = upperCaseAscii(name);
    // A keyword counts anywhere in the name, even inside a longer word.
    for (const auto& row : kInstrumentKeywords)
        if (upper.find(row.keyword) != std::string::npos)
            return row.instrument;
    return -1;
}
} // namespace

namespace Tumbra::upgrade
{
int toStoredInt(double value)
{
    // Converting NaN or a value beyond int's range would be undefined behaviour, so NaN becomes 0
    // and the rest is held to the limits: 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(juce::jlimit(lo, hi, std::trunc(value)));
}

int intAttribute(const juce::XmlElement& element, const juce::String& name)
{
    return CGRVNumberText::ReadInteger(element.getStringAttribute(name));
}

double realAttribute(const juce::XmlElement& element, const juce::String& name)
{
    const auto text = element.getStringAttribute(name);
    if (const auto value = CGRVNumberText::ReadReal(text))
        return *value;
    // Not finite: an infinity or NaN as the C library reads it, which the
    // conversions to stored integers then hold to their range.
    return std::strtod(text.trimStart().toRawUTF8(), nullptr);
}

int clampModel(int slot, int model)
{
    // The inner jmax keeps the range valid if a slot's highest model is negative. With a highest
    // model of 12, model 40 reads as 12 and -3 as 0.
    return juce::jlimit(0, juce::jmax(0, CTUEffectAttributes::GetHighestModel(slot)), model);
}

int instanceVersion(int slot, int model)
{
    // Loaded once, so the null test and the call see the same pointer even if it is replaced in
    // between.
    auto* info = effectInstanceInfo.load();
    return info != nullptr ? info->GetVersion(0, slot, clampModel(slot, model)) : 0;
}

int numUserParams(int slot, int model)
{
    model = clampModel(slot, model);
    auto* info = effectInstanceInfo.load();
    // With no instance info the static table answers, so a count is available either way.
    return info != nullptr ? info->GetNumUserParams(0, slot, model) : attributes().GetNumVstParams(slot, model);
}

int numVstParams(int slot, int model)
{
    // Reads the table even when an instance info is set, unlike numUserParams.
    return attributes().GetNumVstParams(slot, clampModel(slot, model));
}

juce::String modelFullName(int slot, int model)
{
    return attributes().GetModelFullName(slot, clampModel(slot, model));
}

juce::String moduleFullName(int slot)
{
    return attributes().GetModuleFullName(slot);
}
} // namespace Tumbra::upgrade

void CTUDataCompatibleChecker::SetEffectInstanceInfo(CTUEffectInstanceInfo* info)
{
    // Only the pointer is kept: the object must outlive its use here, or be replaced by null
    // first.
    effectInstanceInfo = info;
}

void CTUDataCompatibleChecker::ConvertItemIfNeeded(juce::XmlElement* item)
{
    if (item == nullptr)
        return;
    const auto type = item->getStringAttribute("Type");
    if (type == "Music")
        return;
    // The types that stepD and the QXR conversion write are meant to mark finished items, so the
    // choice is made on the stored type, before anything is changed.
    if (type == "Effect" || type == "EffectEx")
        convertEffectItemIfNeeded(item);
    else if (type == "QXR" || type == "QXR_200")
        convertQXRItemIfNeeded(item);
    else
        convertWrongItemIfNeeded(item);
}

void CTUDataCompatibleChecker::convertEffectItemIfNeeded(juce::XmlElement* item)
{
    if (item == nullptr)
        return;
    // Read once, before stepA and stepB overwrite the attribute; read again later, it would make
    // the following steps be skipped. A 1.2.1 program runs A, B, C and D, a 1.4.2 one only C and
    // D.
    const auto version = readProgramVersion(item->getStringAttribute("TumbraVersion"));
    if (version < ProgramVersion { 1, 3, 0 })
        stepA(*item);
    if (version < ProgramVersion { 1, 4, 0 })
        stepB(*item);
    if (version < ProgramVersion { 1, 5, 0 })
        stepC(*item);
    // Has no version limit: it depends on the item's type alone.
    stepD(*item);
}

void CTUDataCompatibleChecker::convertQXRItemIfNeeded(juce::XmlElement* item)
{
    // An item already in the current form is left alone, so its position and instrument are not
    // reset.
    if (item == nullptr || item->getStringAttribute("Type") == Tumbra::LibItemAttrTypeQXR300)
        return;
    item->setAttribute("Type", Tumbra::LibItemAttrTypeQXR300);

    // The old band selector (Param3) gives the position, and the instrument
    // when the name has no keyword.
    int position = 1;
    // These defaults stand when Param3 is missing, in which case the name is not searched either,
    // and for band 1 or an unlisted one.
    int instrument = 8;
    if (item->hasAttribute("Param3"))
    {
        // The selector may be stored as a real number; its fraction is dropped before the switch.
        const int band = Tumbra::upgrade::toStoredInt(Tumbra::upgrade::realAttribute(*item, "Param3"));
        switch (band)
        {
        case 2: position = 0; instrument = 4; break;
        case 3: position = 2; instrument = 1; break;
        case 0:
        case 4: position = 3; instrument = 4; break;
        default: break;
        }
        // The name overrides the band's instrument but not its position: band 3 with "Bass" in the
        // name gives position 2 and instrument 7.
        if (const int named = keywordInstrument(item->getStringAttribute("Name")); named >= 0)
            instrument = named;
    }
    item->setAttribute("Position", position);
    item->setAttribute("Instrument", instrument);
    item->setAttribute("LoHiBoost", "0");
    item->setAttribute("Param9", "0");
}

void CTUDataCompatibleChecker::convertWrongItemIfNeeded(juce::XmlElement* item)
{
    if (item == nullptr)
        return;
    const auto type = item->getStringAttribute("Type");
    // Only the type is mended here; the QXR branch takes the item when ConvertItemIfNeeded is next
    // called on it.
    if (type == "GREM" || type == "GRem")
        item->setAttribute("Type", "QXR");
}

bool CTUDataCompatibleChecker::checkProgramCompatibility(CTUItemData* item)
{
    if (item == nullptr)
        return false;
    // Only effect items can be refused; music and all other types pass.
    const auto type = item->GetType();
    if (type == "Music")
        return true;
    if (item->IsEffect())
        return checkGuitarProgramCompatibility(item, type);
    return true;
}

bool CTUDataCompatibleChecker::checkGuitarProgramCompatibility(CTUItemData*, const juce::String& type)
{
    // One pairing is refused: an "EffectEx" program while getVersion(false) gives exactly "1.11".
    return !(type == "EffectEx" && CTUGetVersion::getVersion(false) == "1.11");
}

void CTUDataCompatibleChecker::convertAudioFormatToWMAForciblyIfNeeded(juce::XmlElement*) {}

void CTUDataCompatibleChecker::convertBufferSizeTo256ForciblyIfNeeded(juce::XmlElement*) {}

void CTUDataCompatibleChecker::installPreferencesChecks()
{
    // The lambda captures nothing, so it stays valid after this function returns.
    Preferences::SetDataCompatibilityCheck([](juce::XmlElement& root) {
        convertAudioFormatToWMAForciblyIfNeeded(&root);
        convertBufferSizeTo256ForciblyIfNeeded(&root);
    });
}

namespace
{
// The first occurrence of a wrong word becomes the right one.
juce::String replaceFirst(const juce::String& text, const juce::String& wrong, const juce::String& right)
{
    const int at = text.indexOf(wrong);
    // Cuts around the match by the wrong word's length, so the two words may differ in length.
    // Without a match the text comes back unchanged.
    return at < 0 ? text : text.substring(0, at) + right + text.substring(at + wrong.length());
}
} // namespace

void CTUDataCompatibleChecker::ConvertWrongEffectPresets(CTUListData* list, const juce::String& libraryVersion,
                                                         const juce::String& currentVersion)
{
    if (list == nullptr || CTUUtilities::compareVersions(libraryVersion, currentVersion))
        return;
    for (int i = 0; i < list->GetNumChildren(); ++i)
    {
        // Children that are not items, or that carry no XML, are passed over.
        auto* item = dynamic_cast<CTUItemData*>(list->GetChild(i));
        auto* xml = item != nullptr ? item->GetXml() : nullptr;
        if (xml == nullptr)
            continue;

        // Older factory presets misspell the pickup in two ways.
        const auto comment = xml->getStringAttribute("Comment");
        // The inner call mends one spelling and the outer one the other. "Humbucker" contains
        // neither, so the first result cannot set off the second replacement.
        const auto mended = replaceFirst(replaceFirst(comment, "Humbacking", "Humbucker"), "Humbacker", "Humbucker");
        // The attribute is written only when a word was replaced, so an item without a comment
        // does not gain an empty one.
        if (mended != comment)
            xml->setAttribute("Comment", mended);

        // The preset's name may have more text around it, and an author already given is kept.
        if (xml->getStringAttribute("Name").contains(kAuthorlessFactoryPreset)
            && xml->getStringAttribute("Author").isEmpty())
            xml->setAttribute("Author", "Norb");
    }
}
