#pragma once
// Makes an actor's animated model file ("<Actor>.zip", what the game's animation manager loads) from a
// glTF 2.0 model (".gltf" text with its ".bin" files, or ".glb"). The zip holds the binary scene
// file "<Actor>.sbin" and its detail levels "<Actor>00.sbin", "<Actor>01.sbin", ... (one unless asked
// otherwise; each the prototype over the whole model again):
//
//   "<Actor>"                         plain node
//     "AnimProto_<Actor>"             animation prototype (not in the detail level: the prototype only)
//       "<Actor>_root"                the model: the glTF scene's root nodes with their names and
//                                     transforms, a node holding a mesh is a mesh surface of that
//                                     name (white vertices, one element per primitive, its texture
//                                     named after the material's base-colour image file), skinned
//                                     meshes are mesh envelopes under "<Actor>_root" whose bones are
//                                     the skin's joints; a node whose "extras" hold "sprites" is an
//                                     effect group of that name with one sprite per entry ("position",
//                                     "radius", optional "color" and "texture")
//     "AnimSourceSet_<Actor>"         source set: one stream per glTF animation under its name, one
//                                     channel per animated node and quantity ("bkAnimationTranslation",
//                                     "bkAnimationRotation", "bkAnimationScale") holding the glTF keys
//                                     relative to the node's rest pose (STEP: Constant, LINEAR:
//                                     Linear, CUBICSPLINE: Cubic splines, glTF's tangents as slopes)
//
// A plain model (what the game's model archive loads, e.g. scenery) holds only "<Name>.sbin": the node
// "<Name>" over the glTF scene's root nodes as above, without prototype, clips or detail level.
//
// A skinned mesh binds at the rest pose of its joints. A URI is read only as a plain name beside the
// glTF: an absolute path, a ".." component, a folder, a scheme or a data URI over 64 MiB is refused
// naming the URI. Counts, indices and ranges are checked before use; keys must be finite and in time
// order; node names must be unique; the nodes must form a tree.

#include "support/KSW_String.h"

#include <string>

namespace bkGltfModel
{

constexpr size_t c_maxDataUriBytes = 64u << 20;
// External files (buffers, images) larger than this are refused.
constexpr size_t c_maxFileBytes = 256u << 20;
constexpr int c_maxNodes = 4096;
constexpr int c_maxKeys = 65536;
constexpr size_t c_maxSprites = 256;
// The game reads at most this many detail levels of a model; their number sets the distance beyond
// which it does not draw the figure (one level: 50, none: always drawn).
constexpr int c_maxDetailLevels = 7;

// The zip of the model in the bytes of a glTF file (binary when it starts with "glTF"), reading the
// files it names from the folder (an empty folder: none can be read); false with a message, nothing
// made, when the model is refused. The clips' source set is named sources, or "AnimSourceSet_<actor>"
// when it is empty. detailLevels (0 to c_maxDetailLevels, else refused) detail files are written
// beside an animated model.
bool Convert(const std::string& bytes, const std::string& folder, const std::string& actor, std::string& zip,
             kswString& error, bool plain = false, const std::string& sources = std::string(),
             int detailLevels = 1);

} // namespace bkGltfModel
