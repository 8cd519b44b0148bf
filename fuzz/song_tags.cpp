// A song's tag and cover as the library and the player read them from a
// user's file: every input is tried as an MP3's ID3v2 tag (texts, links,
// lyrics, cover), as an MP4's item list, as a FLAC file's picture and as a
// JPEG or PNG cover, whichever of them it opens as.

#include "fuzz/FuzzSupport.h"
#include "media/ID3v2Read.h"
#include "media/ImageFileRead.h"
#include "media/ItunesMP4MetadataRead.h"
#include "media/MetadataTag.h"
#include "media/TarnbyFileUtil.h"

#include <memory>
#include <vector>

namespace
{
juce::File songFile(const char* name)
{
    return tumbra::fuzz::privateHome().getChildFile(name);
}

void readID3v2(const juce::File& file)
{
    std::unique_ptr<CID3v2Read> reader(TarnbyFileUtil::CreateID3v2ReadObject(file.getFullPathName().toWideCharPointer(), 0));
    if (reader == nullptr)
        return;
    MetadataTag tag;
    tag.ImportID3v2TextFrames(*reader);
    tag.ImportID3v2URLLinkFrames(*reader);
    tag.FillEmptyTextsFromID3v2(*reader, true);
    for (int key = 0; key < MetadataTag::NumTexts; ++key)
        tag.GetMetadataText(static_cast<MetadataTag::MetadataText>(key));

    // The lyrics and the cover: the size first, then a buffer that holds it,
    // as the song's information panel asks.
    if (const auto lyrics = reader->ReadLyrics(nullptr, 0); lyrics > 0 && lyrics < (1u << 24))
    {
        std::vector<wchar_t> text(lyrics + 1);
        if (reader->ReadLyrics(text.data(), static_cast<unsigned>(text.size())) >= text.size())
            tumbra::fuzz::fail("the lyrics overran their buffer");
    }
    if (const auto size = reader->ReadImageFrontCover(nullptr, 0); size > 0 && size <= CImageFileReadBase::kMaxImageSize)
    {
        std::vector<unsigned char> picture(size);
        if (reader->ReadImageFrontCover(picture.data(), size) > size)
            tumbra::fuzz::fail("the cover overran its buffer");
    }
}

void readMP4(const juce::File& file)
{
    ItunesMP4MetadataRead reader;
    if (!reader.OpenFile(file.getFullPathName().toWideCharPointer()))
        return;
    std::string text;
    reader.GetTitle(&text);
    reader.GetAlbum(&text);
    reader.GetArtist(&text);
    reader.GetYear(&text);
    reader.GetLyrics(&text);
    reader.GetGenre(&text);
    reader.GetComposer(&text);
    reader.GetTrkNum(&text);
    reader.GetDiscNum(&text);
    ItunesMP4MetadataRead::Picture picture;
    reader.GetPicture(picture);
    if (picture.type == 0 && !picture.data.empty())
        tumbra::fuzz::fail("an MP4 cover without a picture type");
    reader.CloseFile();
}

void readCover(const juce::File& file)
{
    std::unique_ptr<CImageFileReadBase> reader(
        TarnbyFileUtil::CreateImageFileReadObject(file.getFullPathName().toWideCharPointer()));
    if (reader == nullptr)
        return;
    reader->GetImageSize();
    const auto loaded = reader->LoadImage();
    if (loaded > CImageFileReadBase::kMaxImageSize || (loaded > 0 && reader->GetImagePtr() == nullptr))
        tumbra::fuzz::fail("a cover loaded beyond the limit or nowhere");
    reader->CloseFile();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tumbra::fuzz::privateHome();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const char* name : { "song.mp3", "song.m4a", "song.flac", "cover.jpg", "cover.png" })
        songFile(name).replaceWithData(data, size);
    readID3v2(songFile("song.mp3"));
    readMP4(songFile("song.m4a"));
    readCover(songFile("song.flac"));
    readCover(songFile("cover.jpg"));
    readCover(songFile("cover.png"));
    return 0;
}
