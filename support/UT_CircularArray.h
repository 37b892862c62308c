#pragma once
// A ring of at most capacity - 1 copies: adding to a full ring drops the oldest. The storage is made
// once, when the ring is built; a capacity below 2 gives an empty ring with no storage.

#include <cstdint>

template <typename T>
class utCircularArray
{
public:
    explicit utCircularArray(int32_t capacity)
    {
        if (capacity >= 2)
        {
            m_begin = new T[capacity];
            m_end = m_begin + capacity;
        }
        m_oldest = m_next = m_begin;
    }
    ~utCircularArray() { delete[] m_begin; }

    utCircularArray(const utCircularArray&) = delete;
    utCircularArray& operator=(const utCircularArray&) = delete;

    // Copies the value into the next slot; a full ring drops its oldest. Nothing without storage.
    void Add(const T& value)
    {
        if (m_begin == nullptr)
            return;
        *m_next = value;
        m_next = Advance(m_next);
        if (m_next == m_oldest)
            m_oldest = Advance(m_oldest);
    }
    void Clear() { m_oldest = m_next = m_begin; }

    int32_t GetCount() const
    {
        const auto d = static_cast<int32_t>(m_next - m_oldest);
        return d >= 0 ? d : d + GetCapacity();
    }
    int32_t GetCapacity() const { return static_cast<int32_t>(m_end - m_begin); }
    // The i-th value from the oldest (0) to the newest (GetCount() - 1).
    const T& operator[](int32_t i) const
    {
        const T* p = m_oldest + i;
        return p < m_end ? *p : *(p - GetCapacity());
    }
    T& operator[](int32_t i)
    {
        T* p = m_oldest + i;
        return p < m_end ? *p : *(p - GetCapacity());
    }

private:
    T* Advance(T* p) const { return p + 1 == m_end ? m_begin : p + 1; }

    T* m_begin = nullptr;
    T* m_oldest = nullptr;
    T* m_next = nullptr;
    T* m_end = nullptr;
};
