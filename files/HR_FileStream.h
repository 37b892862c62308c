#pragma once
// Streams that read a file through hrFile: binary (mode "rb") and text (mode "r"). Both read the
// file ahead into a buffer of their own and hand the bytes on from there; positions, the end and
// every counted byte are those of the file read one request at a time.

#include "files/HR_File.h"
#include "files/HR_Stream.h"

// The file half of a file stream; Close closes the file.
class hrFileStream
{
public:
    static constexpr int c_bufferBytes = 4096;

    virtual ~hrFileStream();
    hrFileStream(const hrFileStream&) = delete;
    hrFileStream& operator=(const hrFileStream&) = delete;
    // Opens the file; false (and a bad stream) for an empty name or a file that does not open.
    virtual bool Open(const kswString& name) = 0;
    void Close();

protected:
    // The stream whose buffered bytes this half keeps.
    explicit hrFileStream(hrStream* stream) : m_stream(stream) {}

    bool OpenFile(const kswString& name, const char* mode);
    // The file's Read(data, bytes, 1) == 1, served from the buffer.
    bool ReadBuffered(void* data, int bytes);
    bool SeekBuffered(int position);
    int TellBuffered() const;
    bool EofBuffered() const;

    hrFile m_file;

private:
    void Drop();
    bool Fill();

    hrStream* m_stream;
    char m_buffer[c_bufferBytes];
    int m_bufferBytes = 0;      // bytes in the buffer; 0 when it holds nothing
    int m_bufferStart = 0;      // file position of the first byte
    int* m_positions = nullptr; // file position after each byte, when the file skips bytes (text "\r")
    bool m_linear = true;       // positions run on one per byte
};

class hrBinaryFileInputStream : public hrBinaryInputStream, public hrFileStream
{
public:
    // A closed stream.
    hrBinaryFileInputStream() : hrFileStream(this) {}
    // Opens at once; test Good().
    explicit hrBinaryFileInputStream(const kswString& name) : hrFileStream(this) { Open(name); }

    bool Open(const kswString& name) override;
    // Goes bad unless all bytes were read.
    void SerialiseData(void* data, int bytes) override;
    hrStream& Seek(int position) override;
    int Tell() const override { return TellBuffered(); }
    int Size() const override { return m_file.Size(); }
    bool Eof() const override { return EofBuffered(); }
    int LastError() const override { return m_file.LastError(); }
    kswString FileName() const override { return m_file.Name(); }
};

class hrTextFileInputStream : public hrTextInputStream, public hrFileStream
{
public:
    // Longest line of a text file; a file with a longer one is refused.
    static constexpr int c_maxLineBytes = 65536;

    hrTextFileInputStream() : hrFileStream(this) {}
    explicit hrTextFileInputStream(const kswString& name) : hrFileStream(this) { Open(name); }

    // Opens the file; false (and a bad stream) as the file half says, and for a file holding a line
    // longer than c_maxLineBytes, which one line on the debug output names ("text file: file "<path>"
    // has a line longer than 65536 bytes (line N), not read").
    bool Open(const kswString& name) override;
    void SerialiseData(void* data, int bytes) override;
    hrStream& Seek(int position) override;
    int Tell() const override { return TellBuffered(); }
    int Size() const override { return m_file.Size(); }
    bool Eof() const override { return EofBuffered(); }
    int LastError() const override { return m_file.LastError(); }
    kswString FileName() const override { return m_file.Name(); }
};
