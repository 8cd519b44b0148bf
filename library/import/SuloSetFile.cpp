#include "library/import/SuloSetFile.h"

#include "engine/TUSeqPlayer.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"

namespace Tumbra::SuloSetFile
{
namespace
{
// A set file holds one song and at most a hundred small program items.
constexpr std::size_t kMaxSetBytes = 32 * 1024 * 1024;
} // namespace

bool write(const juce::XmlElement& song, const juce::File& file, juce::String* error)
{
    return CGRVXmlFile::Write(song, file, error);
}

juce::String legalFileName(const juce::String& name, int reservedBytes)
{
    // Separators go first: a name like "AC/DC" must stay one name inside the
    // set folder, never a path into another one.
    return CGRVPath::FileNameInFolder(juce::File::createLegalFileName(name.removeCharacters("/\\")).trim(),
                                      "Untitled", reservedBytes);
}

CTUItemData* open(const juce::File& file)
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (library == nullptr)
        return nullptr;
    auto song = CGRVXmlFile::Read(file, kMaxSetBytes);
    if (song == nullptr || !song->hasTagName("Item") || song->getStringAttribute("Type") != "Music")
        return nullptr;

    if (const auto* seq = song->getChildByName("Seq"))
        for (const auto& program : CTUSeqPlayer::GetEmbeddedPrograms(*seq, *library))
        {
            // The marker names the program by the identifier it is looked up
            // by; the copy takes that identifier, whatever its own element said.
            juce::XmlElement copy(*program.element);
            for (auto* data : seq->getChildWithTagNameIterator("Data"))
                if (data->getFirstChildElement() == program.element)
                {
                    const auto named = data->getStringAttribute(program.qxr ? "GRemID" : "EffectID");
                    copy.setAttribute("ID", named);
                    if (copy.getStringAttribute("OriginalID").isEmpty())
                        copy.setAttribute("OriginalID", named);
                }
            library->AddItem(copy, nullptr, true, true);
        }

    const auto id = IdentifierToText(CTUGuidManager::NewID());
    song->setAttribute("ID", id);
    song->setAttribute("OriginalID", id);
    return dynamic_cast<CTUItemData*>(library->AddItem(*song, nullptr, true, false));
}
} // namespace Tumbra::SuloSetFile
