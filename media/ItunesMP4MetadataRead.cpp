/*
 * Descends through nested MP4 atoms to the item list and copies known texts and a cover into
 * members. OpenFile resets the members and starts the search; SetupMetaData finds the first
 * "moov", and each Read method passes its body length to WalkChildren with a visitor for the next
 * level. All levels share one file position, which WalkChildren sets to the child's end after each
 * visit. A visitor's false travels up through every level and stops the reading.
 */
#include "media/ItunesMP4MetadataRead.h"

#include "app/core/DataUtil.h"
#include "media/BinaryFile64.h"

#include <cstring>

namespace
{
// Four bytes of size and four of type. An atom's size includes them, so body lengths are size - 8.
constexpr long long kHeaderSize = 8;
constexpr unsigned char kTypeText = 1;
constexpr unsigned char kTypeJpeg = 13;
constexpr unsigned char kTypePng = 14;

// Atom types have no terminator, so exactly four bytes are compared.
bool isType(const char* type, const char* wanted) { return std::memcmp(type, wanted, 4) == 0; }
} // namespace

ItunesMP4MetadataRead::ItunesMP4MetadataRead() = default;

ItunesMP4MetadataRead::~ItunesMP4MetadataRead() = default;

// Everything is cleared before the open, so a failed open leaves no texts of the previous file.
bool ItunesMP4MetadataRead::OpenFile(const wchar_t* path)
{
    for (auto* text : { &m_sTitle, &m_sAlbum, &m_sArtist, &m_sYear, &m_sLyrics, &m_sGenre, &m_sTrackNumber,
                        &m_sDiscNumber, &m_sComposer })
        text->clear();
    m_Picture = {};
    m_bFound = false;
    m_pFile = std::make_unique<CBinaryFile64>(false);
    if (m_pFile->Open(path) == -1)
    {
        m_pFile.reset();
        return false;
    }
    // True means "moov" was walked without a malformed atom, even if it held no item; false can go
    // with texts read before the bad atom.
    m_bFound = SetupMetaData();
    return true;
}

// The texts and picture stay available through the getters.
void ItunesMP4MetadataRead::CloseFile()
{
    if (m_pFile != nullptr)
        m_pFile->Close();
}

bool ItunesMP4MetadataRead::ReadAtomHeader(Atom& atom)
{
    unsigned char header[kHeaderSize];
    if (m_pFile->Read(header, kHeaderSize) != kHeaderSize)
        return false;
    atom.size = static_cast<long long>(CDataUtil::BigEndian(header, 4));
    std::memcpy(atom.type, header + 4, 4);
    // An absolute file offset, from which callers compute where the atom ends.
    atom.bodyStart = m_pFile->Tell();
    return true;
}

bool ItunesMP4MetadataRead::SetupMetaData()
{
    if (m_pFile == nullptr || !m_pFile->IsFileOpen())
        return false;
    m_pFile->Seek(0, 0);
    const long long fileSize = m_pFile->GetFileSize();
    Atom atom;
    while (ReadAtomHeader(atom))
    {
        // Extended (1) and to-the-end (0) sizes are not followed.
        if (atom.size < kHeaderSize || atom.size - kHeaderSize > fileSize - atom.bodyStart)
            return false;
        if (isType(atom.type, "moov"))
            return ReadMoov(atom.size - kHeaderSize);
        m_pFile->Seek(atom.bodyStart + atom.size - kHeaderSize, 0);
    }
    return false;
}

// The position must be at the first child's header, with count bytes of the parent left. A
// remainder under 8 bytes cannot hold a header and is ignored: 40 bytes with a child of 36 leave 4
// and end with true.
template <typename Visit>
bool ItunesMP4MetadataRead::WalkChildren(long long count, Visit visit)
{
    const long long fileSize = m_pFile->GetFileSize();
    while (count >= kHeaderSize)
    {
        Atom child;
        // The minimum of 8 makes count shrink on each round, so the loop ends; the other two tests
        // keep the child inside its parent and the file.
        if (!ReadAtomHeader(child) || child.size < kHeaderSize || child.size > count
            || child.size - kHeaderSize > fileSize - child.bodyStart)
            return false;
        if (!visit(child))
            return false;
        // The visitor may have read none, part or all of the body, so the position is set afresh.
        m_pFile->Seek(child.bodyStart + child.size - kHeaderSize, 0);
        count -= child.size;
    }
    return true;
}

bool ItunesMP4MetadataRead::ReadMoov(long long count)
{
    return WalkChildren(count, [this](const Atom& child) {
        // Children of other types give true and are skipped; for "udta" the result is that of the
        // nested walk.
        return !isType(child.type, "udta") || ReadUdta(child.size - kHeaderSize);
    });
}

bool ItunesMP4MetadataRead::ReadUdta(long long count)
{
    return WalkChildren(count, [this](const Atom& child) {
        return !isType(child.type, "meta") || ReadMeta(child.size - kHeaderSize);
    });
}

bool ItunesMP4MetadataRead::ReadMeta(long long count)
{
    if (count < 4)
        return false;
    // These four bytes precede the children and belong to the body, so they come off the count
    // too: 100 leaves 96.
    m_pFile->Jump(4); // version and flags
    return WalkChildren(count - 4, [this](const Atom& child) {
        return !isType(child.type, "ilst") || ReadIlst(child.size - kHeaderSize);
    });
}

bool ItunesMP4MetadataRead::ReadIlst(long long count)
{
    // Pairs an item type with the member that receives its text. The bytes are unsigned because
    // 0xA9 does not fit a signed char in a braced initializer.
    struct Item
    {
        unsigned char type[4];
        std::string ItunesMP4MetadataRead::*text;
    };
    static const Item kItems[] = {
        { { 0xA9, 'n', 'a', 'm' }, &ItunesMP4MetadataRead::m_sTitle },
        { { 0xA9, 'A', 'R', 'T' }, &ItunesMP4MetadataRead::m_sArtist },
        { { 0xA9, 'a', 'l', 'b' }, &ItunesMP4MetadataRead::m_sAlbum },
        { { 0xA9, 'd', 'a', 'y' }, &ItunesMP4MetadataRead::m_sYear },
        { { 0xA9, 'l', 'y', 'r' }, &ItunesMP4MetadataRead::m_sLyrics },
        { { 0xA9, 'w', 'r', 't' }, &ItunesMP4MetadataRead::m_sComposer },
        { { 'g', 'n', 'r', 'e' }, &ItunesMP4MetadataRead::m_sGenre },
        { { 't', 'r', 'k', 'n' }, &ItunesMP4MetadataRead::m_sTrackNumber },
        { { 'd', 'i', 's', 'k' }, &ItunesMP4MetadataRead::m_sDiscNumber },
    };
    return WalkChildren(count, [this](const Atom& item) {
        // Handled apart from the table, since a cover needs its kind stored along with its bytes.
        if (isType(item.type, "covr"))
            return ReadPictureItem(item.size - kHeaderSize);
        for (const auto& known : kItems)
            if (std::memcmp(item.type, known.type, 4) == 0)
                return ReadTextItem(item.size - kHeaderSize, this->*known.text);
        // An unknown item is no error; the walk goes on to the next one.
        return true;
    });
}

// The count must not be negative. It comes from an atom already checked against the file, which
// bounds the allocation; 0 succeeds without reading.
bool ItunesMP4MetadataRead::ReadBytes(long long count, std::vector<unsigned char>& bytes)
{
    bytes.assign(static_cast<size_t>(count), 0);
    return count == 0 || m_pFile->Read(bytes.data(), static_cast<unsigned>(count)) == count;
}

// Sets type only after the bytes were read in full, so callers that start it at 0 can tell whether
// anything was taken.
bool ItunesMP4MetadataRead::ReadFirstData(long long count, bool (*accepts)(unsigned char type),
                                          std::vector<unsigned char>& bytes, unsigned char& type)
{
    bool taken = false;
    return WalkChildren(count, [&](const Atom& child) {
        // 16 is the atom header plus the eight bytes read below; a "data" atom of size 21 thus
        // carries 5 bytes of content. Once one is taken, later children are still checked for
        // their sizes.
        if (taken || !isType(child.type, "data") || child.size < 16)
            return true;
        // Version, a 24-bit type whose low byte tells the kind, and a locale.
        unsigned char typeAndLocale[8];
        if (m_pFile->Read(typeAndLocale, 8) != 8)
            return false;
        // A refused kind does not end the search; a later "data" child may fit.
        if (!accepts(typeAndLocale[3]))
            return true;
        if (!ReadBytes(child.size - 16, bytes))
            return false;
        type = typeAndLocale[3];
        taken = true;
        return true;
    });
}

bool ItunesMP4MetadataRead::ReadTextItem(long long count, std::string& text)
{
    std::vector<unsigned char> bytes;
    unsigned char type = 0;
    const bool wellFormed = ReadFirstData(count, [](unsigned char kind) { return kind == kTypeText; }, bytes, type);
    // Tested apart from wellFormed: a text read before a malformed sibling is kept. Without a text
    // the member stays unchanged, and a repeated item replaces the earlier one.
    if (type == kTypeText)
        text.assign(bytes.begin(), bytes.end());
    return wellFormed;
}

bool ItunesMP4MetadataRead::ReadPictureItem(long long count)
{
    std::vector<unsigned char> bytes;
    unsigned char type = 0;
    const bool wellFormed = ReadFirstData(
        count, [](unsigned char kind) { return kind == kTypeJpeg || kind == kTypePng; }, bytes, type);
    // Accepted kinds are 13 and 14, so 0 means no picture was read and m_Picture keeps its value.
    if (type != 0)
    {
        m_Picture.type = type;
        m_Picture.data = std::move(bytes);
    }
    return wellFormed;
}
