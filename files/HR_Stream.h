#pragma once
// Typed byte channels under the serialiser. A stream is binary or text and reads or writes. Binary
// streams move every value in its raw little-endian form; text streams read whitespace-separated
// tokens. Failures only make the stream bad; callers test Good() after a series of calls.

#include "files/HR_File.h"

#include "support/KSW_String.h"

#include <cstring>

// The whitespace that separates text tokens: space, tab, newline, vertical tab, form feed, return.
inline bool hrIsSpace(char c)
{
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

class hrStreamState
{
public:
    virtual bool Eof() const = 0;
    virtual bool Good() const = 0;
    virtual void SetGood(bool good) = 0;
    virtual int LastError() const { return 0; }

    bool Binary() const { return m_binary; }
    bool Input() const { return m_input; }
    explicit operator bool() const { return Good(); }

protected:
    hrStreamState(bool binary, bool input) : m_binary(binary), m_input(input) {}
    ~hrStreamState() = default;

    bool m_binary;
    bool m_input;
};

class hrStream : public hrStreamState
{
public:
    // No bound on a NUL-terminated string's buffer.
    static constexpr int c_unbounded = -1;

    virtual ~hrStream() = default;
    virtual hrStream& Serialise(char& value) = 0;
    virtual hrStream& Serialise(signed char& value) = 0;
    virtual hrStream& Serialise(unsigned char& value) = 0;
    virtual hrStream& Serialise(short& value) = 0;
    virtual hrStream& Serialise(unsigned short& value) = 0;
    virtual hrStream& Serialise(int& value) = 0;
    virtual hrStream& Serialise(unsigned int& value) = 0;
    virtual hrStream& Serialise(long& value) = 0;
    virtual hrStream& Serialise(unsigned long& value) = 0;
    virtual hrStream& Serialise(float& value) = 0;
    virtual hrStream& Serialise(double& value) = 0;
    virtual hrStream& Serialise(bool& value) = 0;
    // size > 0: size raw bytes. size 0: a NUL-terminated string (text input: a word); a read stores
    // at most capacity bytes with the NUL and makes the stream bad when the string is longer.
    virtual hrStream& Serialise(void* data, int size, int capacity = c_unbounded) = 0;
    // Moves to the position from the start.
    virtual hrStream& Seek(int position) = 0;
    virtual int Tell() const = 0;
    // Size in bytes, or -1 when unknown.
    virtual int Size() const { return -1; }
    // The raw transfer every other operation ends in.
    virtual void SerialiseData(void* data, int bytes) = 0;
    virtual void SetPrecision(int first, int second) = 0;
    virtual void GetPrecision(int& first, int& second) const = 0;
    virtual kswString FileName() const { return "***UNKNOWN***"; }

    // The next byte from those a file input stream keeps read ahead in memory, taken and counted
    // without a virtual call: the same as a one-byte read that succeeds. False when none is kept.
    bool TakeBufferedByte(char& c)
    {
        if (m_bufferNext == m_bufferEnd)
            return false;
        c = *m_bufferNext++;
        hrBytesCountAddEach(1);
        return true;
    }
    // Bytes from those kept read ahead, taken and counted as one read of them that succeeds; false
    // with nothing taken when fewer are kept.
    bool TakeBufferedBytes(void* data, int bytes)
    {
        if (m_bufferEnd - m_bufferNext < bytes)
            return false;
        std::memcpy(data, m_bufferNext, static_cast<size_t>(bytes));
        m_bufferNext += bytes;
        hrBytesCountAddOnce(bytes);
        return true;
    }
    // Steps back over the byte TakeBufferedByte just took, as a seek back to before it does.
    void PutBackBufferedByte() { --m_bufferNext; }
    // The next byte kept read ahead, left in place; false when none is kept.
    bool PeekBufferedByte(char& c) const
    {
        if (m_bufferNext == m_bufferEnd)
            return false;
        c = *m_bufferNext;
        return true;
    }
    // The bytes kept read ahead and not yet taken: where they start and how many there are.
    const char* BufferedBytes() const { return m_bufferNext; }
    int BufferedCount() const { return static_cast<int>(m_bufferEnd - m_bufferNext); }
    // Takes bytes of those kept (at most BufferedCount) without counting them: the caller counts
    // what it read.
    void SkipBufferedBytes(int bytes) { m_bufferNext += bytes; }

protected:
    hrStream(bool binary, bool input) : hrStreamState(binary, input) {}

    // Bytes read ahead and not yet taken; only file input streams keep any.
    const char* m_bufferNext = nullptr;
    const char* m_bufferEnd = nullptr;

    friend class hrFileStream;
};

// Streams with their own good flag (true after construction); precision is not used.
class hrInputStream : public hrStream
{
public:
    bool Good() const override { return m_good; }
    void SetGood(bool good) override { m_good = good; }
    void SetPrecision(int, int) override {}
    void GetPrecision(int& first, int& second) const override { first = second = -1; }

protected:
    explicit hrInputStream(bool binary) : hrStream(binary, true) {}

private:
    bool m_good = true;
};

class hrOutputStream : public hrStream
{
public:
    bool Good() const override { return m_good; }
    void SetGood(bool good) override { m_good = good; }
    void SetPrecision(int, int) override {}
    void GetPrecision(int& first, int& second) const override { first = second = -1; }

protected:
    explicit hrOutputStream(bool binary) : hrStream(binary, false) {}

private:
    bool m_good = true;
};

// Little-endian, packed: 1-byte chars and bool (any non-zero byte reads as true), 2-byte shorts,
// 4-byte ints and floats, 8-byte longs and doubles. Every number moves as its raw bytes either way.
template <class Base>
class hrBinaryStreamBase : public Base
{
public:
    using Base::Serialise;
    hrStream& Serialise(char& value) override { return Raw(value); }
    hrStream& Serialise(signed char& value) override { return Raw(value); }
    hrStream& Serialise(unsigned char& value) override { return Raw(value); }
    hrStream& Serialise(short& value) override { return Raw(value); }
    hrStream& Serialise(unsigned short& value) override { return Raw(value); }
    hrStream& Serialise(int& value) override { return Raw(value); }
    hrStream& Serialise(unsigned int& value) override { return Raw(value); }
    hrStream& Serialise(long& value) override { return Raw(value); }
    hrStream& Serialise(unsigned long& value) override { return Raw(value); }
    hrStream& Serialise(float& value) override { return Raw(value); }
    hrStream& Serialise(double& value) override { return Raw(value); }

protected:
    hrBinaryStreamBase() : Base(true) {}

private:
    template <typename T>
    hrStream& Raw(T& value)
    {
        // Bytes a file input stream keeps read ahead are taken in place, without the virtual transfer.
        if (this->m_input && this->TakeBufferedBytes(&value, static_cast<int>(sizeof(T))))
            return *this;
        this->SerialiseData(&value, sizeof(T));
        return *this;
    }
};

class hrBinaryInputStream : public hrBinaryStreamBase<hrInputStream>
{
public:
    using hrBinaryStreamBase<hrInputStream>::Serialise;
    hrStream& Serialise(bool& value) override;
    hrStream& Serialise(void* data, int size, int capacity = c_unbounded) override;

protected:
    hrBinaryInputStream() = default;
};

class hrBinaryOutputStream : public hrBinaryStreamBase<hrOutputStream>
{
public:
    using hrBinaryStreamBase<hrOutputStream>::Serialise;
    hrStream& Serialise(bool& value) override;
    hrStream& Serialise(void* data, int size, int capacity = c_unbounded) override;

protected:
    hrBinaryOutputStream() = default;
};

// Writes what hrTextInputStream reads: numbers as decimal tokens (floats in their shortest form that
// reads back to the same value), bool as "true" or "false" followed by a space (the reader takes the
// byte after the word), a NUL-terminated string as its bytes.
class hrTextOutputStream : public hrOutputStream
{
public:
    // Longest number written.
    static constexpr int c_maxNumber = 32;

    hrStream& Serialise(char& value) override { return Integer(value); }
    hrStream& Serialise(signed char& value) override { return Integer(value); }
    hrStream& Serialise(unsigned char& value) override { return Integer(value); }
    hrStream& Serialise(short& value) override { return Integer(value); }
    hrStream& Serialise(unsigned short& value) override { return Integer(value); }
    hrStream& Serialise(int& value) override { return Integer(value); }
    hrStream& Serialise(unsigned int& value) override { return Integer(value); }
    hrStream& Serialise(long& value) override { return Integer(value); }
    hrStream& Serialise(unsigned long& value) override { return Integer(value); }
    hrStream& Serialise(float& value) override;
    hrStream& Serialise(double& value) override;
    hrStream& Serialise(bool& value) override;
    hrStream& Serialise(void* data, int size, int capacity = c_unbounded) override;

protected:
    hrTextOutputStream() : hrOutputStream(false) {}

private:
    hrStream& Integer(long value);
    hrStream& Integer(unsigned long value);
    template <typename T>
    hrStream& Integer(T value)
    {
        if constexpr (static_cast<T>(-1) < T(0))
            return Integer(static_cast<long>(value));
        else
            return Integer(static_cast<unsigned long>(value));
    }
    hrStream& Text(const char* text, int length);
};

// Numbers are tokens of at most 35 characters converted with base detection (010 is 8, 0x1F is 31)
// and cut to the value's width; bool is "true" or "false". A newline ending a token stays unread.
class hrTextInputStream : public hrInputStream
{
public:
    static constexpr int c_maxNumberLength = 35;
    static constexpr int c_maxBoolLength = 5;

    hrStream& Serialise(char& value) override;
    hrStream& Serialise(signed char& value) override;
    hrStream& Serialise(unsigned char& value) override;
    hrStream& Serialise(short& value) override;
    hrStream& Serialise(unsigned short& value) override;
    hrStream& Serialise(int& value) override;
    hrStream& Serialise(unsigned int& value) override;
    hrStream& Serialise(long& value) override;
    hrStream& Serialise(unsigned long& value) override;
    hrStream& Serialise(float& value) override;
    hrStream& Serialise(double& value) override;
    hrStream& Serialise(bool& value) override;
    hrStream& Serialise(void* data, int size, int capacity = c_unbounded) override;

protected:
    hrTextInputStream() : hrInputStream(false) {}

private:
    bool ReadByte(char& c);
    bool SkipSpace(char& c);
    // The next token with the whitespace before it, when all of it and the whitespace ending it are
    // kept in the buffer and it holds at most maxLength bytes: copied to token with a NUL, and its
    // length returned; otherwise -1 with nothing taken. The whitespace ending it is taken too unless
    // it is a newline; every byte taken is counted.
    int TakeBufferedToken(char* token, int maxLength);
    bool ReadNumber(char (&token)[c_maxNumberLength + 1]);
    long ReadSigned();
    unsigned long ReadUnsigned();
};
