#pragma once
// The 3D view's shaders, written once in GLSL 3.30 that GLSL ES 3.00 also takes (see gl.h): the meshes
// with their materials (the fragment program built with PLAIN is the low quality's), their depth as
// the sun sees them, and the sky with its clouds.

namespace engine::shaders {

/// Per vertex: position (0), normal (1), offset in metres (11), paint (12); per instance: the model
/// matrix (2..5), the normal matrix (6..8), colour (9), material (10).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
/// PLAIN takes one sample of the clouds instead of two.
extern const char* const kSkyFragment;

}  // namespace engine::shaders
