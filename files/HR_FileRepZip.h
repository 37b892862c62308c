#pragma once
// The repository of a zip-archive entry: the whole entry is decompressed into memory at open, so
// reads and seeks cost no device access.

#include "files/HR_File.h"

#include <cstdint>

class hrFileRepZip : public hrFileRep
{
public:
    hrFileRepZip() = default;
    ~hrFileRepZip() override;
    hrFileRepZip(const hrFileRepZip&) = delete;
    hrFileRepZip& operator=(const hrFileRepZip&) = delete;

    // Modes "r", "rt", "rb". The name (behind the current directory when the zip directory's
    // use-current-path switch is on) is looked up in the open archives. False with LastError 6 for
    // any other mode (a two-letter mode not starting with 'r' leaves no code), 8 when the name is in
    // no archive, 10 when its entry cannot be decompressed.
    bool Open(const kswString& name, const kswString& mode) override;
    bool Close() override;
    // Binary: a plain copy. Text: CR LF becomes LF, a lone CR stays.
    int Read(void* buffer, int size, int count) override;
    int Getc() override;
    int Getwc() override;
    kswString Gets() override;
    bool Seek(int offset, hrSeekType type) override;
    int Tell() const override;
    int Size() const override;
    bool Eof() const override;
    int LastError() const override;

    // The entry is read-only: Write returns 0, Putc and Putwc -1.
    virtual int Write(const void* buffer, int size, int count);
    virtual int Putc(int c);
    virtual int Putwc(int c);

private:
    struct State
    {
        uint8_t* data = nullptr;
        uint8_t* cursor = nullptr;
        uint8_t* end = nullptr;
        bool binary = false;
        int lastError = hrFileError_None;
    };

    State m_state;
};
