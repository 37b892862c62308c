/*
 * Forwards typed values, raw transfers, seeks and state queries through a bare pointer, so the
 * decorator and the wrapped stream share one position and one good flag. The wrapped stream
 * therefore has to outlive the decorator. Calls that return a stream return the decorator, so a
 * chain of calls keeps going through it and through whatever a derived class overrides.
 */
#pragma once
// A stream that passes every operation to another stream it does not own (the serialiser's base).
// Only Size is its own: -1.

#include "files/HR_Stream.h"

class hrStreamDecorator : public hrStream
{
public:
    // The stream must not be null: its binary and input flags are copied here, because Binary()
    // and Input() are not virtual and read the decorator's own members. The inherited read-ahead
    // pointers start null, so a buffered take finds nothing here and reads go on to the wrapped
    // stream.
    explicit hrStreamDecorator(hrStream* stream)
        : hrStream(stream->Binary(), stream->Input()), m_stream(stream)
    {
    }

    bool Eof() const override { return m_stream->Eof(); }
    bool Good() const override { return m_stream->Good(); }
    void SetGood(bool good) override { m_stream->SetGood(good); }
    int LastError() const override { return m_stream->LastError(); }

    hrStream& Serialise(char& value) override { return Pass(value); }
    hrStream& Serialise(signed char& value) override { return Pass(value); }
    hrStream& Serialise(unsigned char& value) override { return Pass(value); }
    hrStream& Serialise(short& value) override { return Pass(value); }
    hrStream& Serialise(unsigned short& value) override { return Pass(value); }
    hrStream& Serialise(int& value) override { return Pass(value); }
    hrStream& Serialise(unsigned int& value) override { return Pass(value); }
    hrStream& Serialise(long& value) override { return Pass(value); }
    hrStream& Serialise(unsigned long& value) override { return Pass(value); }
    hrStream& Serialise(float& value) override { return Pass(value); }
    hrStream& Serialise(double& value) override { return Pass(value); }
    hrStream& Serialise(bool& value) override { return Pass(value); }
    hrStream& Serialise(void* data, int size, int capacity = c_unbounded) override
    {
        m_stream->Serialise(data, size, capacity);
        return *this;
    }
    hrStream& Seek(int position) override
    {
        m_stream->Seek(position);
        return *this;
    }
    int Tell() const override { return m_stream->Tell(); }
    void SerialiseData(void* data, int bytes) override { m_stream->SerialiseData(data, bytes); }
    void SetPrecision(int first, int second) override { m_stream->SetPrecision(first, second); }
    void GetPrecision(int& first, int& second) const override { m_stream->GetPrecision(first, second); }
    kswString FileName() const override { return m_stream->FileName(); }

    hrStream* GetStream() const { return m_stream; }

protected:
    hrStream* m_stream;

private:
    // T picks the wrapped stream's overload at compile time, so a short still moves as a short and
    // is not widened on the way.
    template <typename T>
    hrStream& Pass(T& value)
    {
        m_stream->Serialise(value);
        return *this;
    }
};
