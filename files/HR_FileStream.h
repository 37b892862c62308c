#pragma once
// Streams that read a file through hrFile: binary (mode "rb") and text (mode "r").

#include "files/HR_File.h"
#include "files/HR_Stream.h"

// The file half of a file stream; Close closes the file.
class hrFileStream
{
public:
    virtual ~hrFileStream() = default;
    // Opens the file; false (and a bad stream) for an empty name or a file that does not open.
    virtual bool Open(const kswString& name) = 0;
    void Close() { m_file.Close(); }

protected:
    hrFile m_file;
};

class hrBinaryFileInputStream : public hrBinaryInputStream, public hrFileStream
{
public:
    // A closed stream.
    hrBinaryFileInputStream() = default;
    // Opens at once; test Good().
    explicit hrBinaryFileInputStream(const kswString& name) { Open(name); }

    bool Open(const kswString& name) override;
    // Goes bad unless all bytes were read.
    void SerialiseData(void* data, int bytes) override;
    hrStream& Seek(int position) override;
    int Tell() const override { return m_file.Tell(); }
    int Size() const override { return m_file.Size(); }
    bool Eof() const override { return m_file.Eof(); }
    int LastError() const override { return m_file.LastError(); }
    kswString FileName() const override { return m_file.Name(); }
};

class hrTextFileInputStream : public hrTextInputStream, public hrFileStream
{
public:
    hrTextFileInputStream() = default;
    explicit hrTextFileInputStream(const kswString& name) { Open(name); }

    bool Open(const kswString& name) override;
    void SerialiseData(void* data, int bytes) override;
    hrStream& Seek(int position) override;
    int Tell() const override { return m_file.Tell(); }
    int Size() const override { return m_file.Size(); }
    bool Eof() const override { return m_file.Eof(); }
    int LastError() const override { return m_file.LastError(); }
    kswString FileName() const override { return m_file.Name(); }
};
