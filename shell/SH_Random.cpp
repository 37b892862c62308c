#include "shell/SH_Random.h"

shRandom* shRandom::s_instance = nullptr;

shRandom::shRandom() : m_generator(new shRandomGenerator(c_seed))
{
    s_instance = this;
    // Drawn z first, then y, then x: the order fixes the sequence every later draw continues.
    for (mlVector3D& vector : m_vectors)
    {
        float z = GetFloat(-1.0f, 1.0f);
        float y = GetFloat(-1.0f, 1.0f);
        float x = GetFloat(-1.0f, 1.0f);
        vector = mlVector3D(x, y, z);
    }
    for (float& value : m_floats)
        value = GetFloat(0.0f, 1.0f);
}

shRandom::~shRandom()
{
    delete m_generator;
    if (s_instance == this)
        s_instance = nullptr;
}
