// library: orv_tools_particles
// Writes a creature's surface particle set files: surface_particles BASE [--order I,J,...]
// NODE[:PARENT]=MESH.obj:COUNT[:nonormals][:PICTURE.png] ... samples COUNT points on each mesh's faces
// (with face normals unless told; white, or the picture's texel at the point's texture coordinates)
// in the node's space, hangs the sets under their parents (the first node is the root; MESH may be
// "-" for a set without points) and writes BASE.spb and BASE.spt.

#include "tools/OV_SurfaceParticleWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: surface_particles BASE [--order I,J,...] "
                             "NODE[:PARENT]=MESH.obj:COUNT[:nonormals][:PICTURE.png] ...\n");
        return 2;
    }
    std::vector<ovSurfaceParticleWriter::Node> nodes;
    // The nodes point into it: a list never moves its elements.
    std::list<ovSurfaceParticleWriter::Picture> pictures;
    std::vector<int32_t> order;
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--order" && i + 1 < argc)
        {
            std::stringstream list(argv[++i]);
            std::string entry;
            while (std::getline(list, entry, ','))
                order.push_back(static_cast<int32_t>(std::strtol(entry.c_str(), nullptr, 10)));
            continue;
        }
        const size_t equals = argument.find('=');
        const size_t colon = argument.find(':', equals == std::string::npos ? 0 : equals);
        if (equals == std::string::npos || colon == std::string::npos || equals == 0)
        {
            std::fprintf(stderr, "surface_particles: \"%s\" is not NODE[:PARENT]=MESH.obj:COUNT\n", argv[i]);
            return 2;
        }
        ovSurfaceParticleWriter::Node node;
        const std::string names = argument.substr(0, equals);
        const size_t parentColon = names.find(':');
        node.m_name = names.substr(0, parentColon).c_str();
        if (parentColon != std::string::npos)
            node.m_parent = names.substr(parentColon + 1).c_str();
        const std::string mesh = argument.substr(equals + 1, colon - equals - 1);
        std::stringstream fields(argument.substr(colon + 1));
        std::string field;
        std::getline(fields, field, ':');
        node.m_points = static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10));
        while (std::getline(fields, field, ':'))
        {
            if (field == "nonormals")
            {
                node.m_normals = false;
                continue;
            }
            if (field.size() <= 4 || field.compare(field.size() - 4, 4, ".png") != 0)
            {
                std::fprintf(stderr, "surface_particles: \"%s\" is neither nonormals nor a PNG picture\n",
                             field.c_str());
                return 2;
            }
            kswString error;
            pictures.emplace_back();
            if (!ovSurfaceParticleWriter::ReadPicture(field.c_str(), pictures.back(), error))
            {
                std::fprintf(stderr, "surface_particles: %s\n", error.c_str());
                return 1;
            }
            node.m_picture = &pictures.back();
        }
        if (mesh != "-")
        {
            std::ifstream file(mesh, std::ios::binary);
            if (!file)
            {
                std::fprintf(stderr, "surface_particles: cannot read \"%s\"\n", mesh.c_str());
                return 1;
            }
            std::stringstream text;
            text << file.rdbuf();
            node.m_objText = text.str();
        }
        nodes.push_back(node);
    }
    ovSurfaceParticleSet root;
    kswString error;
    if (!ovSurfaceParticleWriter::Build(nodes, order, root, error))
    {
        std::fprintf(stderr, "surface_particles: %s\n", error.c_str());
        return 1;
    }
    if (!ovSurfaceParticleWriter::WriteFiles(root, argv[1]))
    {
        std::fprintf(stderr, "surface_particles: cannot write \"%s\"\n", argv[1]);
        return 1;
    }
    return 0;
}
