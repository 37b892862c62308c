#pragma once
// A fixed-capacity array over storage its caller owns (usually the stack): appending to a full array
// is ignored, so a producer can fill it without checking and the excess is simply dropped.

template <typename T>
class utPreallocatedArray
{
public:
    utPreallocatedArray(T* storage, int capacity, int count = 0)
        : m_data(storage), m_count(count < 0 ? 0 : (count > capacity ? capacity : count)), m_capacity(capacity)
    {
    }

    utPreallocatedArray(const utPreallocatedArray&) = delete;
    utPreallocatedArray& operator=(const utPreallocatedArray&) = delete;

    // Copies the element in while there is room; nothing when full.
    void push_back(const T& element)
    {
        if (m_count < m_capacity)
            m_data[m_count++] = element;
    }
    utPreallocatedArray& operator+=(const T& element)
    {
        push_back(element);
        return *this;
    }
    void Clear() { m_count = 0; }

    T& operator[](int i) { return m_data[i]; }
    const T& operator[](int i) const { return m_data[i]; }
    int ElementCount() const { return m_count; }
    int size() const { return m_count; }
    int ElementCountMax() const { return m_capacity; }
    bool IsFull() const { return m_count >= m_capacity; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

private:
    T* m_data;
    int m_count;
    int m_capacity;
};
