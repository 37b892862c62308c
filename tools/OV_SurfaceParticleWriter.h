#pragma once
// Surface particle set files made from OBJ meshes: each mesh stands for one scene node of a creature
// model, points are sampled on its faces (uniformly by area, from a fixed seed), each with its face's
// normal and a colour (white, or the texel of a picture at the point's texture coordinates). The sets
// form a tree by the parent names given; sets with points are numbered in pre-order for the
// iterators. The files are written in binary (".spb") and text (".spt") form.

#include "game/particles/OV_SurfaceParticleSet.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <string>
#include <vector>

class ovSurfaceParticleWriter
{
public:
    // A picture the texel colours come from: rows from the top, 0xAARRGGBB.
    struct Picture
    {
        int m_width = 0;
        int m_height = 0;
        std::vector<uint32_t> m_texels;
    };

    struct Node
    {
        kswString m_name;
        kswString m_parent;      // empty: the root (the first node must be it)
        std::string m_objText;   // the mesh; empty: a set without points
        int32_t m_points = 0;    // points sampled
        bool m_normals = true;
        const Picture* m_picture = nullptr; // null: white points
    };

    // A PNG picture of any colour type, at most 1024 x 1024, as texel colours; false with the reason
    // (naming the file) in error.
    static bool ReadPicture(const char* path, Picture& picture, kswString& error);
    // Builds the tree into root (empty); false with the reason in error.
    static bool Build(const std::vector<Node>& nodes, const std::vector<int32_t>& order, ovSurfaceParticleSet& root,
                      kswString& error);
    // The bytes of the set's file in either form.
    static std::string Write(ovSurfaceParticleSet& root, bool binary);
    // Writes base + ".spb" and base + ".spt"; false when either cannot be written.
    static bool WriteFiles(ovSurfaceParticleSet& root, const std::string& base);
};
