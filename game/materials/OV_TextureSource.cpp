/*
 * Caches textures by name and storage in hash buckets, so that the archive is asked once for each
 * pair. The constructor publishes the instance, then sends the common textures through the same
 * cache and keeps the loaded ones in a table by index. Textures are handed out as plain pointers
 * and are not deleted here.
 */
#include "game/materials/OV_TextureSource.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "files/HR_Directory.h"

ovTextureSource* ovTextureSource::s_instance = nullptr;

const ovTextureDefinition& ovGetCommonTextureDefinition(ovTexture texture)
{
    // The enumeration value indexes this table directly, so the entries must stay in the order of
    // ovTexture.
    static const ovTextureDefinition s_definitions[ovTexture_Count] = {
        {"swirl", ovTextureStorage_Effects},           {"particle", ovTextureStorage_Effects},
        {"laserburn", ovTextureStorage_Effects},       {"circles8", ovTextureStorage_Effects},
        {"subtleclouds", ovTextureStorage_Effects},    {"gloopsplat_128", ovTextureStorage_Effects},
        {"gloopstrand", ovTextureStorage_Effects},     {"gloopfootstep", ovTextureStorage_Effects},
        {"shattered_glass", ovTextureStorage_Effects}, {"small_fracture", ovTextureStorage_Effects},
    };
    static const ovTextureDefinition s_none = {"", ovTextureStorage_Effects};
    return texture >= 0 && texture < ovTexture_Count ? s_definitions[texture] : s_none;
}

const char* ovTextureStorageFolder(ovTextureStorage storage)
{
    switch (storage)
    {
    case ovTextureStorage_Effects:
        return "/FXTxtr/";
    case ovTextureStorage_Material:
        return "/Material/Txtr/";
    case ovTextureStorage_Root:
        return "/";
    default:
        return nullptr;
    }
}

ovTextureSource::ovTextureSource()
{
    s_instance = this;
    for (std::vector<Record>& bucket : m_buckets)
        bucket.reserve(c_bucketReserve);
    for (int32_t i = 0; i < ovTexture_Count; ++i)
    {
        const ovTextureDefinition& definition = ovGetCommonTextureDefinition(static_cast<ovTexture>(i));
        spTexture* texture = GetTexture(definition.m_name, definition.m_storage);
        // A texture that was found but did not load is null in this table, while its record in the
        // bucket keeps the pointer for lookups by name.
        m_commonTextures[i] = texture != nullptr && texture->IsLoaded() ? texture : nullptr;
    }
}

ovTextureSource::~ovTextureSource()
{
    if (s_instance == this)
        s_instance = nullptr;
}

int32_t ovTextureSource::Bucket(const kswString& name)
{
    uint32_t hash = 0;
    const size_t length = name.size() < 8 ? name.size() : 8;
    for (size_t i = 0; i < length; ++i)
    {
        // Going through signed char gives the same sum whether plain char is signed or not.
        const auto character = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
        // The shift lifts odd places clear of the low 5 bits, so only characters 0, 2, 4 and 6
        // choose the bucket. For "swirl" these are s, i and l: 115 + 105 + 108 = 328, and 328 & 31
        // = 8.
        hash += character << ((i & 1) != 0 ? 16 : 0);
    }
    // The mask works as a remainder only while the bucket count is a power of two.
    return static_cast<int32_t>(hash & (c_bucketCount - 1));
}

spTexture* ovTextureSource::GetTexture(const kswString& name, ovTextureStorage storage)
{
    const char* folder = ovTextureStorageFolder(storage);
    if (folder == nullptr)
        return nullptr;
    std::vector<Record>& bucket = m_buckets[Bucket(name)];
    // The storage is compared too, because the same name may be asked for in several folders, each
    // with its own record.
    for (const Record& record : bucket)
        if (record.m_storage == storage && kswStringCompareNoCase(record.m_name, name) == 0)
            return record.m_texture;

    spTexture* texture = nullptr;
    if (spTextureArchive* archive = spTextureArchive::GetInstance())
    {
        // The archive gets the bare name, so the folder is pushed for the call and popped straight
        // after.
        hrDirectory::Push(folder);
        texture = archive->GetTexture(name.c_str());
        hrDirectory::Pop();
    }
    // Null is recorded even when there was no archive to ask, and is then returned for good. The
    // archive must therefore exist before the first request, the constructor's included.
    bucket.push_back(Record{storage, name, texture});
    return texture;
}

spTexture* ovTextureSource::GetTexture(ovTexture texture) const
{
    return texture >= 0 && texture < ovTexture_Count ? m_commonTextures[texture] : nullptr;
}

int32_t ovTextureSource::GetRecordCount() const
{
    size_t count = 0;
    for (const std::vector<Record>& bucket : m_buckets)
        count += bucket.size();
    return static_cast<int32_t>(count);
}

kswString ovGetTextureFormatString(const spTexture& texture)
{
    kswString text = kswFormatString("%ix%i ", texture.GetWidth(), texture.GetHeight());
    if (texture.GetPaletteCount() != 0)
        return text + "Palettized";
    const spPixelFormat& format = texture.GetPixelFormat();
    // The bit counts follow each other without separators: a 256 by 128 texture with 8 bits in
    // each channel gives "256x128 8888".
    return text + kswFormatString("%i%i%i%i", format.m_alphaBits, format.m_redBits, format.m_greenBits,
                                  format.m_blueBits);
}
