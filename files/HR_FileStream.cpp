#include "files/HR_FileStream.h"

namespace
{

bool OpenStream(hrStream& stream, hrFile& file, const kswString& name, const char* mode)
{
    if (name.empty())
    {
        stream.SetGood(false);
        return false;
    }
    stream.SetGood(true);
    if (!file.Open(name, mode))
    {
        stream.SetGood(false);
        return false;
    }
    return true;
}

} // namespace

bool hrBinaryFileInputStream::Open(const kswString& name)
{
    return OpenStream(*this, m_file, name, "rb");
}

void hrBinaryFileInputStream::SerialiseData(void* data, int bytes)
{
    if (m_file.Read(data, bytes, 1) != 1)
        SetGood(false);
}

hrStream& hrBinaryFileInputStream::Seek(int position)
{
    if (!m_file.Seek(position, hrSeekType_Start))
        SetGood(false);
    return *this;
}

bool hrTextFileInputStream::Open(const kswString& name)
{
    return OpenStream(*this, m_file, name, "r");
}

void hrTextFileInputStream::SerialiseData(void* data, int bytes)
{
    if (m_file.Read(data, bytes, 1) != 1)
        SetGood(false);
}

hrStream& hrTextFileInputStream::Seek(int position)
{
    if (!m_file.Seek(position, hrSeekType_Start))
        SetGood(false);
    return *this;
}
